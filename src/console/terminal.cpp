// The terminal side of the console on POSIX: raw keyboard input through
// termios, the terminal's size, and the signals that stop, resume, resize
// and end the program. The terminal is put back as it was on every way out
// and while the program is stopped (Ctrl-Z).
#include "console/backend.h"
#include "console/start.h"
#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace tollivan {

namespace {

// The terminal's state, global for the signal handlers: the modes found at
// start, the modes the program runs in, and which of them are in force.
termios saved_input, saved_output;         // as found
termios raw_input, run_output;             // as set while the program runs
volatile std::sig_atomic_t input_set = 0;  // stdin's modes were changed
volatile std::sig_atomic_t output_set = 0; // stdout's modes were changed
volatile std::sig_atomic_t drawing = 0;    // the renderer draws on stdout
volatile std::sig_atomic_t bottom_row = screen::rows; // last row it uses
volatile std::sig_atomic_t redraw = 0; // a signal asks for a whole frame

// Async-signal-safe: the modes and the cursor as they were at start.
void restore_modes() {
  if (output_set)
    ::tcsetattr(1, TCSANOW, &saved_output);
  if (input_set)
    ::tcsetattr(0, TCSANOW, &saved_input);
  if (drawing)
    write_all(1, "\x1b[0m\x1b[?25h");
}

// Async-signal-safe: the modes again, and the cursor on a line of its own
// below the form, where the shell's next words go.
void restore_terminal() {
  restore_modes();
  if (!drawing)
    return;
  char seq[] = "\x1b[00;1H\r\n";
  seq[2] = static_cast<char>('0' + bottom_row / 10);
  seq[3] = static_cast<char>('0' + bottom_row % 10);
  write_all(1, seq);
}

// Async-signal-safe: the modes the program runs in.
void set_run_modes() {
  if (input_set)
    ::tcsetattr(0, TCSANOW, &raw_input);
  if (output_set)
    ::tcsetattr(1, TCSANOW, &run_output);
}

// SIGINT, SIGQUIT, SIGTERM, SIGHUP end the run: nothing unconfirmed is
// written, the terminal is as we found it and no temporary file is left.
void on_terminating_signal(int) {
  restore_terminal();
  pending_files_remove();
  ::_exit(130);
}

// Ctrl-Z: stops with the terminal as the shell expects it.
void on_stop(int) {
  int saved_errno = errno;
  restore_terminal();
  struct sigaction stop {
  }, ours{};
  stop.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &stop, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr); // stopped here until SIGCONT
  ::sigprocmask(SIG_BLOCK, &tstp, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
  errno = saved_errno;
}

// Back from a stop: raw again, and the whole screen drawn again.
void on_continue(int) {
  int saved_errno = errno;
  set_run_modes();
  redraw = 1;
  errno = saved_errno;
}

void on_resize(int) { redraw = 1; }

// Installed whatever stdin and stdout are, and before any mode changes. No
// SA_RESTART: a waiting read wakes, so a resize or a return from a stop
// draws at once.
void install_signals() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_terminating_signal;
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
    ::sigaction(sig, &sa, nullptr);
  sa.sa_handler = on_stop;
  ::sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = on_continue;
  ::sigaction(SIGCONT, &sa, nullptr);
  sa.sa_handler = on_resize;
  ::sigaction(SIGWINCH, &sa, nullptr);
  // A reader of our output that has gone makes writes fail, not the
  // program end: the answers still come and what is confirmed is written.
  sa.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &sa, nullptr);
}

bool dumb_terminal() {
  const char *term = std::getenv("TERM");
  return term && std::strcmp(term, "dumb") == 0;
}

} // namespace

bool write_all(int fd, std::string_view data) {
  const char *p = data.data();
  std::size_t n = data.size();
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<std::size_t>(w);
    } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{fd, POLLOUT, 0};
      ::poll(&out, 1, -1);
    } else if (w == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

namespace {

class tty_out : public terminal_out {
public:
  explicit tty_out(int fd) : fd_(fd) {}
  bool write(std::string_view data) override { return write_all(fd_, data); }
  term_size size() override {
    winsize ws{};
    if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
      return {screen::cols, screen::rows};
    bottom_row = ws.ws_row >= screen::rows ? screen::rows : ws.ws_row;
    return {ws.ws_col, ws.ws_row};
  }
  bool bare_line_feed() override {
    termios t{};
    return ::tcgetattr(fd_, &t) != 0 || !(t.c_oflag & OPOST) ||
           !(t.c_oflag & ONLCR);
  }

private:
  int fd_;
};

} // namespace

std::unique_ptr<terminal_out> terminal_on(int fd) {
  return std::make_unique<tty_out>(fd);
}

bool redraw_requested() {
  if (!redraw)
    return false;
  redraw = 0;
  return true;
}

void console_start() {
  install_signals();
  console_state &c = console_now();
  bool draw = ::isatty(1) && !dumb_terminal();
  if (draw) {
    term_size size = terminal_on(1)->size();
    if (size.cols < screen::cols || size.rows < 24) {
      std::fputs("Tollivan needs a terminal of at least 80 columns and 24 "
                 "rows\n",
                 stderr);
      std::exit(4);
    }
  }
  // Both sets of modes are read before either changes: stdin and stdout are
  // often the same terminal.
  bool in_tty = ::isatty(0) && ::tcgetattr(0, &saved_input) == 0;
  bool out_tty = draw && ::tcgetattr(1, &saved_output) == 0;
  if (in_tty) {
    raw_input = saved_input;
    raw_input.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw_input.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
    raw_input.c_cc[VMIN] = 1;
    raw_input.c_cc[VTIME] = 0;
    input_set = 1;
    ::tcsetattr(0, TCSANOW, &raw_input);
    c.keys = terminal_keys(0);
  }
  // Line feeds go out as they are, so the renderer counts what is sent.
  if (out_tty && ::tcgetattr(1, &run_output) == 0) {
    run_output.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    output_set = 1;
    ::tcsetattr(1, TCSANOW, &run_output);
  }
  if (draw) {
    drawing = 1;
    c.out = terminal_display(terminal_on(1));
  }
  std::atexit(restore_modes);
}

} // namespace tollivan
