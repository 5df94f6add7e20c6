// The terminal side of the console: raw keyboard input through termios, and
// a renderer that shows the screen model in the terminal's top-left 80 x 25
// (or 24) with VT100 sequences, sending only the cells that changed since
// the last render. A frame goes out in one write().
#include "console/backend.h"
#include "console/start.h"
#include "platform/platform.h"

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

// Ends the run: the terminal as we found it, no temporary file left behind.
void on_terminating_signal(int) {
  restore_terminal();
  if (tty_output)
    write_all(1, last_row_seq, static_cast<std::size_t>(last_row_len));
  pending_files_remove();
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
    std::vector<std::string> blank(
        static_cast<std::size_t>(screen::cols * s.rows()), " ");
    pen p{{}, col_, row_};
    if (full_) {
      p = {"\x1b[0m\x1b[H\x1b[2J", 1, 1};
      shown_ = blank;
      visible_ = -1;
      full_ = false;
      draw(s, shown_, p);
    } else {
      // A frame that changes much of the screen may cost less drawn afresh
      // on a cleared terminal: send whichever is shorter.
      pen fresh{"\x1b[2J", col_, row_};
      draw(s, blank, fresh);
      std::vector<std::string> diff = shown_;
      draw(s, diff, p);
      if (fresh.out.size() < p.out.size()) {
        p = std::move(fresh);
        diff = std::move(blank);
      }
      shown_ = std::move(diff);
    }
    move_to(s, shown_, p, s.col(), s.row(), no_erase);
    if (visible_ != s.cursor_visible()) {
      visible_ = s.cursor_visible();
      p.out += visible_ ? "\x1b[?25h" : "\x1b[?25l";
    }
    col_ = p.col;
    row_ = p.row;
    version_ = s.version();
    write_all(fd_, p.out.data(), p.out.size());
  }

private:
  // Bytes to send, and where they leave the terminal's cursor (col 0 when
  // not known for sure).
  struct pen {
    std::string out;
    int col = 0, row = 0;
  };
  using cells = std::vector<std::string>;
  static constexpr int no_erase = screen::cols + 1;

  static std::size_t at(int c, int r) {
    return static_cast<std::size_t>((r - 1) * screen::cols + c - 1);
  }

  static bool rest_blank(const screen &s, int c, int r) {
    for (; c <= screen::cols; ++c)
      if (s.cell(c, r) != " ")
        return false;
    return true;
  }

  // Brings every row of `shown` up to the model, each row by the cheaper of
  // two ways.
  static void draw(const screen &s, cells &shown, pen &p) {
    for (int r = 1; r <= s.rows(); ++r) {
      pen by_cells = row_by_cells(s, shown, r, p);
      pen by_erase = row_by_erase(s, shown, r, p);
      pen &best =
          by_erase.out.size() < by_cells.out.size() ? by_erase : by_cells;
      p.out += best.out;
      p.col = best.col;
      p.row = best.row;
      for (int c = 1; c <= screen::cols; ++c)
        shown[at(c, r)] = s.cell(c, r);
    }
  }

  // Sends each changed cell; a blank tail goes with one erase.
  static pen row_by_cells(const screen &s, const cells &shown, int r,
                          const pen &from) {
    pen p{{}, from.col, from.row};
    for (int c = 1; c <= screen::cols; ++c) {
      std::string_view cell = s.cell(c, r);
      if (shown[at(c, r)] == cell)
        continue;
      move_to(s, shown, p, c, r, no_erase);
      if (cell == " " && rest_blank(s, c, r)) {
        p.out += "\x1b[K";
        return p;
      }
      put(p, c, cell);
    }
    return p;
  }

  // Erases the row from its first change on, then sends what is not blank.
  static pen row_by_erase(const screen &s, const cells &shown, int r,
                          const pen &from) {
    pen p{{}, from.col, from.row};
    int first = 1;
    while (first <= screen::cols && shown[at(first, r)] == s.cell(first, r))
      ++first;
    if (first > screen::cols)
      return p;
    move_to(s, shown, p, first, r, no_erase);
    p.out += "\x1b[K";
    for (int c = first; c <= screen::cols; ++c)
      if (s.cell(c, r) != " ") {
        move_to(s, shown, p, c, r, first);
        put(p, c, s.cell(c, r));
      }
    return p;
  }

  static void put(pen &p, int c, std::string_view cell) {
    p.out += cell;
    // After column 80, or after a sequence of unknown width, the terminal's
    // cursor is not known for sure: the next move is absolute.
    p.col = (c == screen::cols || cell.size() > 1) ? 0 : c + 1;
  }

  // Moves the terminal's cursor by the shortest of the VT100 means at hand:
  // an absolute move, or up or down then across (from where it is, or from
  // column 1 after a carriage return or a CR LF), sending again cells it
  // passes over that the terminal already shows where that is shorter. Row r is
  // shown blank from column `erased` on.
  static void move_to(const screen &s, const cells &shown, pen &p, int c, int r,
                      int erased) {
    if (p.col == c && p.row == r)
      return;
    std::string best = "\x1b[" + std::to_string(r) +
                       (c == 1 ? "" : ";" + std::to_string(c)) + "H";
    auto consider = [&best](std::string m) {
      if (m.size() < best.size())
        best = std::move(m);
    };
    if (p.col > 0) {
      std::string down = vertical(r - p.row);
      bool same_row = r == p.row;
      consider(down + across(s, shown, p.col, c, r, same_row, erased));
      consider(down + "\r" + across(s, shown, 1, c, r, same_row, erased));
      if (r == p.row + 1)
        consider("\r\n" + across(s, shown, 1, c, r, false, erased));
    }
    p.out += best;
    p.col = c;
    p.row = r;
  }

  static std::string count_seq(int n, char final) {
    return n == 1 ? std::string("\x1b[") + final
                  : "\x1b[" + std::to_string(n) + final;
  }

  static std::string vertical(int rows) {
    if (rows == 0)
      return {};
    return count_seq(rows > 0 ? rows : -rows, rows > 0 ? 'B' : 'A');
  }

  // From column `from` to column `to` on the cursor's row; cells passed
  // over may be sent again only on a row the cursor is already on.
  static std::string across(const screen &s, const cells &shown, int from,
                            int to, int r, bool same_row, int erased) {
    if (to == from)
      return {};
    if (to < from)
      return from - to <= 3
                 ? std::string(static_cast<std::size_t>(from - to), '\b')
                 : count_seq(from - to, 'D');
    std::string right = count_seq(to - from, 'C');
    if (!same_row || to - from >= static_cast<int>(right.size()))
      return right;
    std::string again;
    for (int i = from; i < to; ++i) {
      std::string_view showing = i >= erased
                                     ? std::string_view(" ")
                                     : std::string_view(shown[at(i, r)]);
      if (showing.size() != 1 || showing != s.cell(i, r))
        return right;
      again += showing;
    }
    return again;
  }

  int fd_;
  cells shown_;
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
