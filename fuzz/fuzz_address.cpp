// The addresses of the uplink request, by the one address grammar. The
// first byte chooses: odd, the rest is taken as the own address and the
// hub's (split at the first NUL), arbitrary text; even, four numbers read
// from the rest are written as zone:net/node.point, with or without the
// point, and must come back.
#include "areafix/request.h"
#include "model/address.h"

#include "fuzzing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace tollivan;
using fuzzing::check;

namespace {

// What parsing leaves of a text: one without a point before its domain
// gains ".0" there when its field has room for it; any other stays as it
// was.
template <std::size_t N>
void check_completed(const text<N> &after, std::string_view before) {
  std::string want(text<N>(before).view());
  std::size_t at = std::min(want.find('@'), want.size());
  if (want.substr(0, at).find('.') == std::string::npos &&
      want.size() + 2 <= N - 1)
    want.insert(at, ".0");
  check(after.view() == want);
}

// A header address is the address the text is, by the one grammar, and
// none (all zero) for a text that is no address.
void check_address(const NETADDR &a, std::string_view text) {
  std::optional<fido_address> want = parse_address(text);
  if (!want) {
    check(a.zone == 0 && a.net == 0 && a.node == 0 && a.point == 0);
    return;
  }
  check(a.zone == want->zone && a.net == want->net && a.node == want->node &&
        a.point == want->point);
}

// Parses both texts and checks what is left of them.
XMSG parse(std::string_view own, std::string_view hub) {
  XMSG msg{};
  text<node_s> node(own);
  text<hub_s> up(hub);
  split_address(&msg, node, up);
  check_completed(node, own);
  check_completed(up, hub);
  check_address(msg.orig, node);
  check_address(msg.dest, up);
  return msg;
}

std::uint16_t number(const std::uint8_t *p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  if (size == 0)
    return 0;
  std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
  if (data[0] & 1) {
    std::size_t cut = rest.find('\0');
    std::string_view own = rest.substr(0, cut);
    std::string_view hub = cut == std::string_view::npos ? std::string_view()
                                                         : rest.substr(cut + 1);
    parse(own, hub);
    return 0;
  }
  if (size < 9)
    return 0;
  std::uint16_t zone = number(data + 1), net = number(data + 3),
                node = number(data + 5), point = number(data + 7);
  std::string text = std::to_string(zone) + ":" + std::to_string(net) + "/" +
                     std::to_string(node);
  if (data[0] & 2)
    text += "." + std::to_string(point);
  XMSG msg = parse(text, text);
  std::uint16_t want_point = data[0] & 2 ? point : 0;
  for (const NETADDR &a : {msg.orig, msg.dest})
    check(a.zone == zone && a.net == net && a.node == node &&
          a.point == want_point);
  return 0;
}
