// FidoNet addresses: zone:net/node[.point][@domain], each number 0 to
// 65535. The one grammar of every address the program reads: the answers
// of setup, TOLLIVAN.CFG, a Husky configuration and the request's header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tollivan {

struct fido_address {
  std::uint16_t zone = 0, net = 0, node = 0, point = 0;
  std::string domain; // after "@", without it; empty when none was given
};

// The address the whole text is; nothing when it is none: a number
// missing, out of range or followed by anything but its separator, an "@"
// with no domain after it.
std::optional<fido_address> parse_address(std::string_view text);

// A node as the tossers' area lines name it, the parts it leaves out taken
// from `last`, the one named before it: zone:net/node[.point], net/node,
// node (each with a point or without one, which is then 0) or .point.
// Nothing when the text is none of those.
std::optional<fido_address> parse_after(std::string_view text,
                                        const fido_address &last);

// True when the text is written as an address but a number of it is past
// 65535: what a reader that takes other texts as they are must refuse.
bool address_out_of_range(std::string_view text);

// zone:net/node.point, the point written also when it is 0 and the domain
// left out: the form in which fidoconfig compares addresses.
std::string four_d(const fido_address &a);

} // namespace tollivan
