// The request's header fields that come from the address entry and the
// clock.
#include "areafix/request.h"

#include "model/address.h"
#include "platform/platform.h"

#include <algorithm>
#include <optional>
#include <string>

namespace tollivan {

std::tm (*message_clock)() = local_now;

namespace {

// The header address of an address text, which a request reads only when
// it is an address; a text without a point is completed with ".0" (before
// its domain) where its field has room for it.
NETADDR header_address(text<node_s> &address) {
  std::string text = address.str();
  std::size_t at = std::min(text.find('@'), text.size());
  if (text.substr(0, at).find('.') == std::string::npos &&
      text.size() + 2 <= address.capacity)
    address = text.insert(at, ".0");
  std::optional<fido_address> a = parse_address(address);
  if (!a)
    return {};
  return {a->zone, a->net, a->node, a->point};
}

} // namespace

void split_address(XMSG *pmsg, text<node_s> &naddress, text<hub_s> &haddress) {
  pmsg->orig = header_address(naddress);
  pmsg->dest = header_address(haddress);
}

std::uint32_t msgid_serial(const std::tm &t) {
  // Days from the civil date (the proleptic Gregorian calendar), as
  // Howard Hinnant's days_from_civil counts them.
  std::int64_t y = t.tm_year + 1900, m = t.tm_mon + 1;
  y -= m <= 2;
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + t.tm_mday - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  std::int64_t days = era * 146097 + doe - 719468;
  return static_cast<std::uint32_t>(days * 86400 + t.tm_hour * 3600 +
                                    t.tm_min * 60 + t.tm_sec);
}

std::string msgid_text(std::string_view address, std::uint32_t serial) {
  std::optional<fido_address> a = parse_address(address);
  std::string out;
  if (a) {
    out = std::to_string(a->zone) + ":" + std::to_string(a->net) + "/" +
          std::to_string(a->node);
    if (a->point != 0)
      out += "." + std::to_string(a->point);
    if (!a->domain.empty())
      out += "@" + a->domain;
  } else {
    out = address;
  }
  static constexpr char hex[] = "0123456789abcdef";
  out += ' ';
  for (int shift = 28; shift >= 0; shift -= 4)
    out += hex[serial >> shift & 0xf];
  return out;
}

void set_message_time(XMSG *pMsg, const fidonet &entry) {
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
  if (has_letter(entry.flags, 'C'))
    pMsg->attr |= MSGCRASH;
  if (has_letter(entry.flags, 'H'))
    pMsg->attr |= MSGHOLD;
  if (has_letter(entry.flags, 'K'))
    pMsg->attr |= MSGKILL;
}

} // namespace tollivan
