// The terminal side of the console: the renderer's terminal, and the choice
// of backends for a real run. Raw keys, the terminal's size and the ways out
// that put it back are the platform's (termios and signals on POSIX, the
// console API on Windows).
#include "console/backend.h"
#include "console/start.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace tollivan {

namespace {

// Shows the cursor and resets the colours; and, after a signal, moves below
// the last row the form uses.
void say_farewell(int bottom_row) {
  terminal_farewell("\x1b[0m\x1b[?25h",
                    "\x1b[" + std::to_string(bottom_row) + ";1H\r\n");
}

class tty_out : public terminal_out {
public:
  explicit tty_out(int fd) : fd_(fd) {}
  bool write(std::string_view data) override { return write_all(fd_, data); }
  term_size size() override {
    std::optional<terminal_size> s = size_of_terminal(fd_);
    if (!s)
      return {screen::cols, screen::rows};
    say_farewell(std::min(s->rows, screen::rows));
    return *s;
  }
  bool bare_line_feed() override { return tollivan::bare_line_feed(fd_); }

private:
  int fd_;
};

bool dumb_terminal() {
  const char *term = std::getenv("TERM");
  return term && std::strcmp(term, "dumb") == 0;
}

} // namespace

std::unique_ptr<terminal_out> terminal_on(int fd) {
  return std::make_unique<tty_out>(fd);
}

void console_start() {
  guard_terminal();
  console_state &c = console_now();
  bool draw = is_terminal(1) && !dumb_terminal();
  std::unique_ptr<terminal_out> term = terminal_on(1);
  if (draw && !big_enough(term->size())) {
    std::fputs(too_small, stderr);
    std::fputs("\n", stderr);
    std::exit(4);
  }
  terminal_set set = terminal_modes(is_terminal(0), draw);
  if (set.keys)
    c.keys = terminal_keys(0);
  if (set.no_vt)
    std::fputs("This console cannot draw the form (it has no VT100 "
               "sequences before Windows 10): plain text follows\n",
               stderr);
  if (set.vt100)
    c.out = terminal_display(std::move(term));
}

} // namespace tollivan
