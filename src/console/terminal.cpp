// The terminal side of the console: the renderer's terminal, and the choice
// of backends for a real run. Raw keys, the terminal's size and the ways out
// that put it back are the platform's (termios and signals on POSIX, the
// console API on Windows).
#include "console/backend.h"
#include "console/start.h"
#include "platform/platform.h"

#include <memory>
#include <string>
#include <utility>

namespace tollivan {

namespace {

class tty_out : public terminal_out {
public:
  explicit tty_out(int fd) : fd_(fd) {}
  bool write(std::string_view data) override {
    return !write_all(fd_, for_terminal(data));
  }
  term_size size() override {
    return size_of_terminal(fd_).value_or(
        terminal_size{screen::form_cols, screen::form_rows});
  }
  // Shows the cursor and resets the colours; and, after a signal, which may
  // have cut a frame short, scrolls the whole screen again and moves below
  // the last row the form uses.
  void farewell_below(int bottom_row) override {
    terminal_farewell("\x1b[m\x1b[?25h",
                      "\x1b[r\x1b[" + std::to_string(bottom_row) + ";1H\r\n");
  }
  bool bare_line_feed() override { return tollivan::bare_line_feed(fd_); }

private:
  int fd_;
};

bool dumb_terminal() { return environment("TERM") == "dumb"; }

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
    write_all(2, std::string(too_small) + "\n");
    exit_program(4);
  }
  terminal_set set = terminal_modes(is_terminal(0), draw);
  if (set.keys)
    c.keys = terminal_keys(0);
  if (set.no_vt)
    write_all(2, "This console cannot draw the form (it has no VT100 "
                 "sequences before Windows 10): plain text follows\n");
  if (set.vt100)
    c.out = terminal_display(std::move(term));
}

} // namespace tollivan
