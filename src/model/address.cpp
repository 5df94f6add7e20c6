#include "model/address.h"

#include "model/text.h"

namespace tollivan {

namespace {

// The largest number of an address.
constexpr std::int64_t largest = 65535;

// The number of an address at the start of `s`, which then keeps what
// follows it; nothing when there is none up to `max`.
std::optional<std::int64_t> take_number(std::string_view &s, std::int64_t max) {
  number_read r = read_number(s, 0, max);
  if (r.why)
    return std::nullopt;
  s.remove_prefix(r.length);
  return r.value;
}

// Takes `sep` from the start of s; false when it does not stand there.
bool take(std::string_view &s, char sep) {
  if (s.empty() || s[0] != sep)
    return false;
  s.remove_prefix(1);
  return true;
}

// The address the text is, with each number up to `max`.
std::optional<fido_address> parse_within(std::string_view text,
                                         std::int64_t max) {
  fido_address a;
  std::size_t at = text.find('@');
  if (at != std::string_view::npos) {
    a.domain = std::string(text.substr(at + 1));
    if (a.domain.empty())
      return std::nullopt;
    text = text.substr(0, at);
  }
  std::optional<std::int64_t> zone, net, node, point = 0;
  zone = take_number(text, max);
  if (!zone || !take(text, ':') || !(net = take_number(text, max)) ||
      !take(text, '/') || !(node = take_number(text, max)))
    return std::nullopt;
  if (take(text, '.'))
    point = take_number(text, max);
  if (!point || !text.empty())
    return std::nullopt;
  auto word = [](std::int64_t n) { return static_cast<std::uint16_t>(n); };
  a.zone = word(*zone);
  a.net = word(*net);
  a.node = word(*node);
  a.point = word(*point);
  return a;
}

} // namespace

std::optional<fido_address> parse_address(std::string_view text) {
  return parse_within(text, largest);
}

std::optional<fido_address> parse_after(std::string_view text,
                                        const fido_address &last) {
  if (std::optional<fido_address> whole = parse_address(text))
    return whole;
  fido_address a = last;
  a.domain.clear();
  std::optional<std::int64_t> point = 0;
  if (!take(text, '.')) {
    std::optional<std::int64_t> first = take_number(text, largest);
    if (!first)
      return std::nullopt;
    std::optional<std::int64_t> node = first;
    if (take(text, '/')) {
      a.net = static_cast<std::uint16_t>(*first);
      node = take_number(text, largest);
    }
    if (!node || (take(text, '.') && !(point = take_number(text, largest))))
      return std::nullopt;
    a.node = static_cast<std::uint16_t>(*node);
  } else if (!(point = take_number(text, largest))) {
    return std::nullopt;
  }
  if (!text.empty())
    return std::nullopt;
  a.point = static_cast<std::uint16_t>(*point);
  return a;
}

bool address_out_of_range(std::string_view text) {
  // Any number of digits, held at this: far past every address number.
  constexpr std::int64_t any = 1'000'000'000'000;
  return !parse_address(text) && parse_within(text, any);
}

std::string four_d(const fido_address &a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" +
         std::to_string(a.node) + "." + std::to_string(a.point);
}

} // namespace tollivan
