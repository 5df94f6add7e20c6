#include "model/text.h"

#include <algorithm>

namespace tollivan {

namespace {

// The value of a digit in `base` (10 or 16, in either letter case); -1 for
// a byte that is none.
int digit_of(char c, int base) {
  int d = c >= '0' && c <= '9'   ? c - '0'
          : c >= 'a' && c <= 'f' ? c - 'a' + 10
          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                 : -1;
  return d < base ? d : -1;
}

// The magnitude of an int64_t, which for the most negative one is 2^63.
std::uint64_t magnitude(std::int64_t v) {
  return v < 0 ? 0 - static_cast<std::uint64_t>(v)
               : static_cast<std::uint64_t>(v);
}

} // namespace

number_read read_number(std::string_view s, std::int64_t min, std::int64_t max,
                        int base) {
  number_read r;
  std::size_t i = 0;
  bool minus = false;
  if (min < 0 && !s.empty() && (s[0] == '-' || s[0] == '+')) {
    minus = s[0] == '-';
    i = 1;
  }
  // Past this the magnitude stops growing: it is out of range already.
  const std::uint64_t stop = std::max(magnitude(max), magnitude(min)) + 1;
  const auto b = static_cast<std::uint64_t>(base);
  std::uint64_t n = 0;
  std::size_t digits = i;
  for (int d; i < s.size() && (d = digit_of(s[i], base)) >= 0; ++i) {
    auto u = static_cast<std::uint64_t>(d);
    n = u >= stop || n > (stop - u) / b ? stop : n * b + u;
  }
  if (i == digits) {
    r.why = "is not a number";
    return r;
  }
  r.length = i;
  if (!minus && (max < 0 || n > magnitude(max))) {
    r.why = "is too large";
    r.value = max;
  } else if (minus && (min >= 0 || n > magnitude(min))) {
    r.why = "is too small";
    r.value = min;
  } else {
    r.value =
        minus ? static_cast<std::int64_t>(0 - n) : static_cast<std::int64_t>(n);
    if (r.value < min) {
      r.why = "is too small";
      r.value = min;
    } else if (r.value > max) {
      r.why = "is too large";
      r.value = max;
    }
  }
  return r;
}

std::optional<std::int64_t> to_number(std::string_view s, std::int64_t min,
                                      std::int64_t max, std::string *why,
                                      int base) {
  number_read r = read_number(s, min, max, base);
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
