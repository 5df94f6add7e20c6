#include "model/text.h"

#include <algorithm>

namespace tollivan {

number_read read_number(std::string_view s, std::int64_t min,
                        std::int64_t max) {
  number_read r;
  std::size_t i = 0;
  bool minus = false;
  if (min < 0 && !s.empty() && (s[0] == '-' || s[0] == '+')) {
    minus = s[0] == '-';
    i = 1;
  }
  // Past this the magnitude stops growing: it is out of range already.
  const std::int64_t stop = std::max(max, -min) + 1;
  std::int64_t n = 0;
  std::size_t digits = i;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    n = std::min(n * 10 + (s[i] - '0'), stop);
  if (i == digits) {
    r.why = "is not a number";
    return r;
  }
  r.length = i;
  std::int64_t v = minus ? -n : n;
  if (v < min)
    r.why = "is too small";
  else if (v > max)
    r.why = "is too large";
  r.value = std::clamp(v, min, max);
  return r;
}

std::optional<std::int64_t> to_number(std::string_view s, std::int64_t min,
                                      std::int64_t max, std::string *why) {
  number_read r = read_number(s, min, max);
  if (!r.why && r.length != s.size())
    r.why = "is not a number";
  if (!r.why)
    return r.value;
  if (why)
    *why = r.why;
  return std::nullopt;
}

int leading_number(std::string_view s) {
  s.remove_prefix(std::min(s.find_first_not_of(blanks), s.size()));
  return static_cast<int>(read_number(s, -1000000, 1000000).value);
}

std::string grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0)
      out += ',';
    out += digits[i];
  }
  return out;
}

} // namespace tollivan
