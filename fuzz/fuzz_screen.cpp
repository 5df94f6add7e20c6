// The screen model and the terminal renderer: a stream of writes, moves and
// clears, each followed now and then by a render to /dev/null. The model must
// keep its cursor inside the grid, and the renderer must cope with whatever
// the cells hold (partial UTF-8 sequences, control bytes, wraps, scrolls).
#include "console/backend.h"
#include "console/screen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

using namespace tollivan;

namespace {

int null_fd() {
  static int fd = ::open("/dev/null", O_WRONLY);
  return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  screen s(size > 0 && (data[0] & 1) ? 24 : 25);
  auto out = terminal_display(null_fd());
  std::size_t i = 1;
  while (i + 1 < size) {
    std::uint8_t op = data[i++];
    std::uint8_t arg = data[i++];
    switch (op % 6) {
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
    default:
      if (arg % 4 == 0)
        out->reset();
      out->show(s);
    }
    if (s.col() < 1 || s.col() > screen::cols || s.row() < 1 ||
        s.row() > s.rows())
      std::abort();
  }
  out->show(s);
  return 0;
}
