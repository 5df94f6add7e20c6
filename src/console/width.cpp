// Character widths from a table generated from the C library's wcwidth.
//
// The table serves every platform rather than wcwidth itself: the screen
// model then gives a character the same cells wherever the program runs and
// whatever the locale (the program sets none), and the Windows C library has
// no wcwidth at all. The width test checks the table against wcwidth for
// every code point.
#include "console/width.h"

#include <algorithm>
#include <iterator>

namespace tollivan {

namespace {

struct width_range {
  char32_t first, last;
  int cells;
};

constexpr width_range widths[] = {
#include "console/width_table.inc"
};

} // namespace

int char_width(char32_t c) {
  auto it = std::upper_bound(
      std::begin(widths), std::end(widths), c,
      [](char32_t v, const width_range &r) { return v < r.first; });
  if (it == std::begin(widths))
    return 1;
  --it;
  return c <= it->last ? it->cells : 1;
}

} // namespace tollivan
