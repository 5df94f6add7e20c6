// The request's header fields that come from the address entry and the
// clock.
#include "areafix/request.h"

#include "platform/platform.h"

#include <string_view>

namespace tollivan {

std::tm (*message_clock)() = local_now;

namespace {

// A piece of an address as a decimal number: an optional sign, then the
// digits up to the first other character, kept modulo 65536 as its 16-bit
// field keeps it (leading_number saturates instead, which would change the
// stored value of a long piece).
std::uint16_t address_number(std::string_view s) {
  std::size_t i = 0;
  bool minus = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '-' || s[0] == '+'))
    i = 1;
  std::uint16_t n = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    n = static_cast<std::uint16_t>(n * 10 + (s[i] - '0'));
  return minus ? static_cast<std::uint16_t>(-n) : n;
}

// The text up to the first `sep` of s, which then keeps what follows it
// (nothing when there is no `sep`).
std::string_view cut_at(std::string_view &s, char sep) {
  std::size_t at = s.find(sep);
  std::string_view piece = s.substr(0, at);
  s = at == std::string_view::npos ? std::string_view() : s.substr(at + 1);
  return piece;
}

// zone:net/node.point, read piece after piece; a text without a point is
// completed with ".0" where its field has room for it.
NETADDR parse_address(text<node_s> &address) {
  if (address.view().find('.') == std::string_view::npos &&
      address.size() + 2 <= address.capacity)
    address.append(".0");
  std::string_view rest = address.view();
  NETADDR a{};
  a.zone = address_number(cut_at(rest, ':'));
  a.net = address_number(cut_at(rest, '/'));
  a.node = address_number(cut_at(rest, '.'));
  a.point = address_number(rest);
  return a;
}

} // namespace

void split_address(XMSG *pmsg, text<node_s> &naddress, text<hub_s> &haddress) {
  pmsg->orig = parse_address(naddress);
  pmsg->dest = parse_address(haddress);
}

void set_message_time(XMSG *pMsg) {
  std::tm t = message_clock();
  _stamp &s = pMsg->date_written;
  s.date.da = static_cast<std::uint16_t>(t.tm_mday);
  s.date.mo = static_cast<std::uint16_t>(t.tm_mon + 1);
  s.date.yr = static_cast<std::uint16_t>(t.tm_year - 80);
  s.time.hh = static_cast<std::uint16_t>(t.tm_hour);
  s.time.mm = static_cast<std::uint16_t>(t.tm_min);
  s.time.ss = static_cast<std::uint16_t>(t.tm_sec / 2);

  pMsg->attr |= MSGLOCAL;
  pMsg->attr |= MSGPRIVATE;
  if (const fidonet *entry = origin_entry()) {
    if (has_letter(entry->flags, 'C'))
      pMsg->attr |= MSGCRASH;
    if (has_letter(entry->flags, 'H'))
      pMsg->attr |= MSGHOLD;
    if (has_letter(entry->flags, 'K'))
      pMsg->attr |= MSGKILL;
  }
}

} // namespace tollivan
