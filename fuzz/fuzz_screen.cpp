// The screen model and the terminal renderer: a stream of writes, moves and
// clears, each followed now and then by a render, on a terminal of 80 x 25,
// 80 x 24 or taller, that may change size or translate line feeds. What the
// renderer sends is played on a small VT100 terminal, which must then show
// exactly what the model holds, cursor included: whatever shortcuts the
// renderer takes (relative moves, cells sent again, erases, scrolls, a fresh
// clear), the terminal ends up right.
#include "console/screen.h"
#include "console/vt100_model.h"

#include "fuzzing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tollivan;
using fuzzing::check;

namespace {

// Terminal sizes to draw on: the usual, the 24-row one, a taller one, and
// one too small, which shows a single line until it grows again.
constexpr term_size sizes[] = {{80, 25}, {80, 24}, {100, 30}, {60, 20}};

void show(test_wire &w, const screen &s) {
  w.show(s);
  check(w.played());
  check(w.mismatch(s).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  screen s;
  test_wire w(sizes[size > 0 ? data[0] % 3 : 0]);
  if (size > 0 && (data[0] & 0x80))
    w.translate_line_feeds();
  std::size_t i = 1;
  while (i + 1 < size) {
    std::uint8_t op = data[i++];
    std::uint8_t arg = data[i++];
    switch (op % 7) {
    case 0: { // write up to arg bytes of what follows
      std::size_t n = std::min<std::size_t>(arg % 64, size - i);
      s.write(std::string_view(reinterpret_cast<const char *>(data) + i, n));
      i += n;
      break;
    }
    case 1:
      s.move(arg % 90 - 5, (arg / 3) % 30 - 2);
      break;
    case 2:
      s.clear_eol();
      break;
    case 3:
      if (arg % 8 == 0)
        s.clear();
      break;
    case 4:
      s.set_cursor_visible(arg & 1);
      break;
    case 5:
      if (arg % 4 == 0)
        w.resize(sizes[arg / 4 % 4]);
      else if (arg % 4 == 1)
        w.reset();
      break;
    default:
      show(w, s);
    }
    check(s.col() >= 1 && s.col() <= screen::form_cols && s.row() >= 1 &&
          s.row() <= screen::form_rows);
  }
  show(w, s);
  return 0;
}
