// Character widths from a table generated from the C library's wcwidth.
//
// The table serves every platform rather than wcwidth itself: the screen
// model then gives a character the same cells wherever the program runs and
// whatever the locale (the program sets none), and the Windows C library has
// no wcwidth at all. The width test checks the table against wcwidth for
// every code point.
#include "console/width.h"

#include "model/text.h"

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

namespace tollivan {

char32_t decode_utf8(std::string_view seq) {
  static constexpr unsigned char lead_bits[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t c = static_cast<unsigned char>(seq[0]) & lead_bits[seq.size()];
  for (std::size_t i = 1; i < seq.size(); ++i)
    c = (c << 6) | (static_cast<unsigned char>(seq[i]) & 0x3F);
  return c;
}

std::string_view fit_cells(std::string_view s, int cells) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t len = utf8_sequence_length(s.substr(i));
    int width = 1; // an ASCII byte, a byte that is no UTF-8, a '?'
    if (len > 1) {
      int w = char_width(decode_utf8(s.substr(i, len)));
      width = w == 0 ? 0 : w == 2 ? 2 : 1;
    } else {
      len = 1;
    }
    if (width > cells)
      break;
    cells -= width;
    i += len;
  }
  return s.substr(0, i);
}

} // namespace tollivan
