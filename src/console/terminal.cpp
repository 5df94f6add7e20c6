// The terminal side of the console: the renderer's terminal, and the choice
// of backends for a real run. Raw keys, the terminal's size and the ways out
// that put it back are the platform's (termios and signals on POSIX, the
// console API on Windows).
#include "console/backend.h"
#include "console/start.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    say_farewell(s->rows >= screen::rows ? screen::rows : s->rows);
    return {s->cols, s->rows};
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
  if (draw) {
    term_size size = terminal_on(1)->size();
    if (size.cols < screen::cols || size.rows < 24) {
      std::fputs("Tollivan needs a terminal of at least 80 columns and 24 "
                 "rows\n",
                 stderr);
      std::exit(4);
    }
  }
  terminal_set set = terminal_modes(is_terminal(0), draw);
  if (set.keys)
    c.keys = terminal_keys(0);
  if (set.no_vt)
    std::fputs("This console cannot draw the form (it has no VT100 "
               "sequences before Windows 10): plain text follows\n",
               stderr);
  if (set.vt100)
    c.out = terminal_display(terminal_on(1));
}

} // namespace tollivan
