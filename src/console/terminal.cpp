// The terminal side of the console: raw keyboard input through termios, and
// a renderer that shows the screen model in the terminal's top-left 80 x 25
// (or 24) with VT100 sequences, sending only the cells that changed since
// the last render. A frame goes out in one write().
#include "console/backend.h"
#include "console/start.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace tollivan {

namespace {

termios saved_modes;
bool raw_input = false;
bool tty_output = false;
volatile std::sig_atomic_t resized = 0;
char last_row_seq[32]; // moves below the form when a signal ends the run
int last_row_len = 0;

void write_all(int fd, const char *p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w <= 0)
      return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Async-signal-safe: puts the terminal back as we found it.
void restore_terminal() {
  if (raw_input)
    ::tcsetattr(0, TCSANOW, &saved_modes);
  if (tty_output)
    write_all(1, "\x1b[0m\x1b[?25h", 10);
}

void on_terminating_signal(int) {
  restore_terminal();
  if (tty_output)
    write_all(1, last_row_seq, static_cast<std::size_t>(last_row_len));
  ::_exit(130);
}

void on_resize(int) { resized = 1; }

class vt100 : public display {
public:
  explicit vt100(int fd) : fd_(fd) {}
  void reset() override { full_ = true; }

  // Ends on a line of its own, so the shell's prompt does not run into the
  // last text the program left on screen.
  void leave(const screen &s) override {
    show(s);
    if (s.col() != 1)
      write_all(fd_, "\r\n", 2);
  }

  void show(const screen &s) override {
    if (resized) {
      resized = 0;
      full_ = true;
    }
    if (!full_ && s.version() == version_)
      return;
    out_.clear();
    if (full_) {
      out_ += "\x1b[0m\x1b[H\x1b[2J";
      shown_.assign(static_cast<std::size_t>(screen::cols * s.rows()), " ");
      col_ = row_ = 1;
      visible_ = -1;
      full_ = false;
    }
    for (int r = 1; r <= s.rows(); ++r)
      draw_row(s, r);
    move_to(s, s.col(), s.row());
    if (visible_ != s.cursor_visible()) {
      visible_ = s.cursor_visible();
      out_ += visible_ ? "\x1b[?25h" : "\x1b[?25l";
    }
    version_ = s.version();
    write_all(fd_, out_.data(), out_.size());
  }

private:
  std::string &shown(int c, int r) {
    return shown_[static_cast<std::size_t>((r - 1) * screen::cols + c - 1)];
  }

  bool rest_blank(const screen &s, int c, int r) const {
    for (; c <= screen::cols; ++c)
      if (s.cell(c, r) != " ")
        return false;
    return true;
  }

  void draw_row(const screen &s, int r) {
    for (int c = 1; c <= screen::cols; ++c) {
      std::string_view cell = s.cell(c, r);
      if (shown(c, r) == cell)
        continue;
      move_to(s, c, r);
      if (cell == " " && rest_blank(s, c, r)) {
        out_ += "\x1b[K";
        for (; c <= screen::cols; ++c)
          shown(c, r) = " ";
        return;
      }
      out_ += cell;
      shown(c, r) = cell;
      // After column 80, or after a sequence of unknown width, the
      // terminal's cursor is not known for sure: the next move is absolute.
      col_ = (c == screen::cols || cell.size() > 1) ? 0 : c + 1;
    }
  }

  // Moves the terminal's cursor by the shortest means at hand.
  void move_to(const screen &s, int c, int r) {
    if (col_ == c && row_ == r)
      return;
    if (col_ > 0 && row_ == r && c > col_ && c - col_ <= 4 &&
        same_single_bytes(s, col_, c, r)) {
      for (int i = col_; i < c; ++i)
        out_ += shown(i, r);
    } else if (col_ > 0 && row_ == r && c > col_) {
      out_ += "\x1b[" + std::to_string(c - col_) + "C";
    } else if (col_ > 0 && r == row_ + 1 && c == 1) {
      out_ += "\r\n";
    } else {
      out_ += "\x1b[" + std::to_string(r) + ";" + std::to_string(c) + "H";
    }
    col_ = c;
    row_ = r;
  }

  // True when the cells from..to-1 of row r are shown as in the model, one
  // byte each, so writing them again moves the cursor at no risk.
  bool same_single_bytes(const screen &s, int from, int to, int r) {
    for (int i = from; i < to; ++i)
      if (shown(i, r).size() != 1 || shown(i, r) != s.cell(i, r))
        return false;
    return true;
  }

  int fd_;
  std::vector<std::string> shown_;
  std::string out_;
  bool full_ = true;
  int col_ = 0, row_ = 0; // terminal cursor; col_ 0 when unknown
  int visible_ = -1;      // cursor shown (1), hidden (0), unknown (-1)
  std::uint64_t version_ = 0;
};

void install_signals() {
  struct sigaction sa {};
  sa.sa_handler = on_terminating_signal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP})
    ::sigaction(sig, &sa, nullptr);
  sa.sa_handler = on_resize; // no SA_RESTART: a waiting read wakes to redraw
  ::sigaction(SIGWINCH, &sa, nullptr);
}

} // namespace

std::unique_ptr<display> terminal_display(int fd) {
  return std::make_unique<vt100>(fd);
}

void console_start() {
  console_state &c = console_now();
  int rows = 25;
  if (::isatty(1)) {
    winsize ws{};
    if (::ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) {
      if (ws.ws_col < 80 || ws.ws_row < 24) {
        std::fputs("Tollivan needs a terminal of at least 80 columns and 24 "
                   "rows\n",
                   stderr);
        std::exit(4);
      }
      rows = ws.ws_row >= 25 ? 25 : 24;
    }
    tty_output = true;
    last_row_len = std::snprintf(last_row_seq, sizeof last_row_seq,
                                 "\x1b[%d;1H\r\n", rows);
    c.out = terminal_display(1);
  }
  c.scr = std::make_unique<screen>(rows);
  if (::isatty(0) && ::tcgetattr(0, &saved_modes) == 0) {
    termios raw = saved_modes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw_input = ::tcsetattr(0, TCSANOW, &raw) == 0;
    c.keys = terminal_keys(0);
  }
  std::atexit(restore_terminal);
  install_signals();
}

} // namespace tollivan
