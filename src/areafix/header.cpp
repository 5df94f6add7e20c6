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
