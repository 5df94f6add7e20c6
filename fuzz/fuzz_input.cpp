// Line, number and key input over the scripted console. The first byte picks
// terminal (Backspace edits, escape sequences dropped) or byte-stream keys;
// the rest are the keys, read by a mix of questions until input ends.
#include "console/console.h"
#include "console/script.h"
#include "model/model.h"

#include "fuzzing.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace tollivan;
using fuzzing::check;

namespace {

// Widths the forms ask with, so every kind of cut is exercised.
constexpr std::size_t widths[] = {1, 2, 4, 5, 17, 31, 52, 71, 80};

void ask_until_end(scripted_console &con) {
  for (unsigned turn = 0;; ++turn) {
    switch (turn % 4) {
    case 0:
    case 1: {
      std::size_t n = widths[turn % std::size(widths)];
      std::string line = console_line(n);
      check(line.size() <= n - 1);
      break;
    }
    case 2: {
      int v = console_number();
      check(v >= SHRT_MIN && v <= SHRT_MAX);
      break;
    }
    default:
      console_single_key(turn % 8 == 3);
    }
    check(con.col() >= 1 && con.col() <= 80);
    check(con.row() >= 1 && con.row() <= 25);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  if (size == 0)
    return 0;
  reset_state();
  bool terminal = data[0] & 1;
  scripted_console con(
      std::string(reinterpret_cast<const char *>(data) + 1, size - 1),
      terminal);
  int status = run_to_exit([&] { ask_until_end(con); });
  // Every question runs until input ends, which ends the program with 3.
  check(status == 3);
  check(con.keys_left() == 0);
  return 0;
}
