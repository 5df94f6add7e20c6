// The POSIX side of the platform layer.
#include "platform/detail.h"
#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tollivan {

// ---- the process -----------------------------------------------------------

std::vector<std::string> program_arguments(int argc, char **argv) {
  std::vector<std::string> out;
  for (int i = 0; i < argc; ++i)
    out.emplace_back(argv[i]);
  return out;
}

void binary_standard_streams() {}

const bool native_crlf = false;
const bool permission_bits = true;

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

std::tm local_now() {
  std::time_t t = std::time(nullptr);
  std::tm out{};
  ::localtime_r(&t, &out);
  return out;
}

void detail::remove_now(const char *path) { ::unlink(path); }

// ---- character sets --------------------------------------------------------

result<std::array<std::string, 256>> code_page_chars(std::string_view name) {
  iconv_t cd = ::iconv_open("UTF-8", std::string(name).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1))
    return failure::because("no code page of that name here");
  std::array<std::string, 256> chars;
  bool single = true;
  for (int b = 0; b < 256 && single; ++b) {
    char in = static_cast<char>(b);
    char out[16];
    char *from = &in, *to = out;
    std::size_t in_left = 1, out_left = sizeof out;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr); // the initial state
    std::size_t n = ::iconv(cd, &from, &in_left, &to, &out_left);
    if (n != static_cast<std::size_t>(-1) && in_left == 0)
      chars[static_cast<std::size_t>(b)].assign(out, to);
    else if (errno == EINVAL)
      single = false; // the byte begins a character of more bytes
  }
  ::iconv_close(cd);
  if (!single)
    return failure::because("not a code page of one byte a character");
  return chars;
}

std::string terminal_charset() {
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  std::string set = "ANSI_X3.4-1968";
  if (std::setlocale(LC_CTYPE, ""))
    set = ::nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, saved.c_str());
  return set;
}

// ---- byte streams ----------------------------------------------------------

failure write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n > 0) {
      data.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{fd, POLLOUT, 0}; // an output that is full for now
      ::poll(&out, 1, -1);
    } else if (n == 0) {
      return failure::from_code(EIO);
    } else if (errno != EINTR) {
      return failure::from_code(errno);
    }
  }
  return {};
}

long read_some(int fd, char *buf, std::size_t size, int timeout_ms) {
  if (timeout_ms >= 0) {
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, timeout_ms);
    if (r == 0)
      return read_timeout;
    if (r < 0)
      return errno == EINTR ? read_interrupted : 0;
  }
  ssize_t n = ::read(fd, buf, size);
  if (n < 0 && errno == EINTR)
    return read_interrupted;
  return n < 0 ? 0 : static_cast<long>(n);
}

// ---- the terminal ----------------------------------------------------------

namespace {

// The terminal's state, global for the signal handlers: the modes found at
// start, the modes the program runs in, and which of them are in force.
termios saved_input, saved_output;         // as found
termios raw_input, run_output;             // as set while the program runs
volatile std::sig_atomic_t input_set = 0;  // stdin's modes were changed
volatile std::sig_atomic_t output_set = 0; // stdout's modes were changed
volatile std::sig_atomic_t drawing = 0;    // the renderer draws on stdout
volatile std::sig_atomic_t redraw = 0;     // a signal asks for a whole frame

void say(const detail::farewell_text &t) { write_all(1, t.view()); }

// Async-signal-safe: the modes and the cursor as they were at start.
void restore_modes() {
  if (output_set)
    ::tcsetattr(1, TCSANOW, &saved_output);
  if (input_set)
    ::tcsetattr(0, TCSANOW, &saved_input);
  if (drawing)
    say(detail::reset_text);
}

// Async-signal-safe: the modes again, and the cursor on a line of its own
// below the form, where the shell's next words go.
void restore_terminal() {
  restore_modes();
  if (drawing)
    say(detail::below_text);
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
  if (!drawing)
    say(detail::below_text); // plain text: the line it stopped in ends
  detail::pending_files_remove();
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

// Handles `sig` by `sa` unless the program was started with it ignored
// (`nohup`, a background job of a shell without job control): what the
// caller chose to ignore stays ignored.
void handle_unless_ignored(int sig, const struct sigaction &sa) {
  struct sigaction inherited {};
  if (::sigaction(sig, nullptr, &inherited) == 0 &&
      inherited.sa_handler == SIG_IGN)
    return;
  ::sigaction(sig, &sa, nullptr);
}

// Installed whatever stdin and stdout are, and before any mode changes. No
// SA_RESTART: a waiting read wakes, so a resize or a return from a stop
// draws at once.
void install_signals() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_terminating_signal;
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
    handle_unless_ignored(sig, sa);
  sa.sa_handler = on_stop;
  handle_unless_ignored(SIGTSTP, sa);
  sa.sa_handler = on_continue;
  ::sigaction(SIGCONT, &sa, nullptr);
  sa.sa_handler = on_resize;
  ::sigaction(SIGWINCH, &sa, nullptr);
  // A reader of our output that has gone makes writes fail, not the
  // program end: the answers still come and what is confirmed is written.
  sa.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &sa, nullptr);
}

} // namespace

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

std::optional<terminal_size> size_of_terminal(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
    return std::nullopt;
  return terminal_size{ws.ws_col, ws.ws_row};
}

bool bare_line_feed(int fd) {
  termios t{};
  return ::tcgetattr(fd, &t) != 0 || !(t.c_oflag & OPOST) ||
         !(t.c_oflag & ONLCR);
}

void guard_terminal() { install_signals(); }

terminal_set terminal_modes(bool keys, bool draw) {
  terminal_set set;
  bool in_tty = keys && ::isatty(0) && ::tcgetattr(0, &saved_input) == 0;
  bool out_tty = draw && ::tcgetattr(1, &saved_output) == 0;
  if (in_tty) {
    raw_input = saved_input;
    raw_input.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw_input.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
    raw_input.c_cc[VMIN] = 1;
    raw_input.c_cc[VTIME] = 0;
    input_set = 1;
    ::tcsetattr(0, TCSANOW, &raw_input);
    set.keys = true;
  }
  // Line feeds go out as they are, so the renderer counts what is sent.
  if (out_tty && ::tcgetattr(1, &run_output) == 0) {
    run_output.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    output_set = 1;
    ::tcsetattr(1, TCSANOW, &run_output);
  }
  if (draw) {
    drawing = 1;
    set.vt100 = true;
  }
  std::atexit(restore_modes);
  return set;
}

bool redraw_requested() {
  if (!redraw)
    return false;
  redraw = 0;
  return true;
}

// ---- names -----------------------------------------------------------------

std::size_t root_length(std::string_view path) {
  return !path.empty() && (path[0] == '/' || path[0] == '\\') ? 1 : 0;
}

std::size_t leaf_start(std::string_view path) {
  std::size_t cut = path.find_last_of('/');
  return cut == std::string_view::npos ? 0 : cut + 1;
}

std::string_view path_separators() { return "/"; }

std::string shown_name(std::string_view name) { return std::string(name); }

result<std::string> current_folder() {
  std::vector<char> buf(256);
  for (;;) {
    if (::getcwd(buf.data(), buf.size()))
      return std::string(buf.data());
    if (errno != ERANGE)
      return failure::from_code(errno);
    buf.resize(buf.size() * 2);
  }
}

// ---- files and directories -------------------------------------------------

path_info look_at(const std::string &path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    return {path_kind::none, 0, failure::from_code(errno)};
  path_kind kind = S_ISREG(st.st_mode)   ? path_kind::regular
                   : S_ISDIR(st.st_mode) ? path_kind::directory
                                         : path_kind::other;
  return {kind, static_cast<unsigned>(st.st_mode & 07777), {}};
}

bool name_exists(const std::string &path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

unsigned masked_mode(unsigned mode) {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mode & ~static_cast<unsigned>(mask);
}

failure check_writable(const std::string &path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    return failure::from_code(errno);
  int how = S_ISDIR(st.st_mode) ? W_OK | X_OK : W_OK;
  if (::faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) != 0)
    return failure::from_code(errno);
  return {};
}

namespace {

// Whether the entry `path`, owned by `owner`, may stand for the name it is
// found by: not in a sticky directory that others may write to, where
// anyone could have put it there, unless it is this user's or the
// directory owner's. The system follows links there by the same rule.
bool trusted_entry(const std::string &path, uid_t owner) {
  std::size_t cut = leaf_start(path);
  std::string dir = cut == 0 ? "." : path.substr(0, cut);
  struct stat d;
  if (::stat(dir.c_str(), &d) != 0)
    return false;
  bool shared = (d.st_mode & S_ISVTX) && (d.st_mode & S_IWOTH);
  return !shared || owner == ::geteuid() || owner == d.st_uid;
}

} // namespace

result<std::string> final_target(const std::string &name, bool &refused) {
  refused = false;
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR)
        return path; // nothing there yet: the file is made under this name
      return failure::from_code(errno);
    }
    if (!S_ISLNK(st.st_mode))
      return path;
    if (!trusted_entry(path, st.st_uid)) {
      refused = true;
      return failure::from_code(EPERM);
    }
    char to[4096];
    ssize_t n = ::readlink(path.c_str(), to, sizeof to);
    if (n < 0)
      return failure::from_code(errno);
    if (n == 0 || static_cast<std::size_t>(n) == sizeof to)
      return failure::from_code(ENAMETOOLONG);
    std::string next(to, static_cast<std::size_t>(n));
    if (next[0] != '/')
      next = path.substr(0, leaf_start(path)) + next;
    path = next;
  }
  return failure::from_code(ELOOP);
}

failure list_dir(const std::string &dir,
                 const std::function<bool(std::string_view)> &each) {
  std::unique_ptr<DIR, int (*)(DIR *)> d(
      ::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
  if (!d)
    return failure::from_code(errno);
  for (;;) {
    errno = 0;
    dirent *e = ::readdir(d.get());
    if (!e)
      break;
    if (!each(e->d_name))
      return {};
  }
  return errno == 0 ? failure() : failure::from_code(errno);
}

result<std::string> find_name(const std::string &name) {
  if (name.empty())
    return name;
  path_info there = look_at(name);
  if (there.kind != path_kind::none || !there.why.is(sys_error::missing))
    return name;
  std::size_t cut = leaf_start(name);
  if (cut == name.size())
    return name;
  result<std::string> match =
      entry_like(name.substr(0, cut), std::string_view(name).substr(cut));
  if (match)
    return name.substr(0, cut) + *match;
  // No such entry, or no such directory: the name as given fails to open
  // just the same.
  failure why = match.error();
  if (why.is(sys_error::missing) || why.is(sys_error::not_folder))
    return name;
  return why;
}

result<std::string> write_target(const std::string &name) {
  std::string path = name;
  struct stat st;
  std::size_t cut = leaf_start(name);
  if (cut < name.size() && ::lstat(name.c_str(), &st) != 0 && errno == ENOENT) {
    result<std::string> match =
        entry_like(name.substr(0, cut), std::string_view(name).substr(cut));
    failure why = match.error();
    if (!match && !why.is(sys_error::missing) && !why.is(sys_error::not_folder))
      return why;
    if (match && ::lstat((name.substr(0, cut) + *match).c_str(), &st) == 0) {
      path = name.substr(0, cut) + *match;
      if (!trusted_entry(path, st.st_uid))
        return failure::of(sys_error::unsafe_link);
    }
  }
  bool refused = false;
  result<std::string> target = final_target(path, refused);
  if (refused)
    return failure::of(sys_error::unsafe_link);
  return target;
}

// ---- appending -------------------------------------------------------------

namespace {

failure not_regular() { return failure::because("not a regular file"); }

// How often open_append looks again at a name whose entry changed between
// its look and its open.
constexpr int open_tries = 4;

} // namespace

result<append_file> open_append(const std::string &name) {
  for (int tries = 1;; ++tries) {
    result<std::string> target = write_target(name);
    if (!target)
      return target.error();
    // The file found, or none: the open must reach the same, through no
    // link, or create it where nothing is.
    struct stat found;
    bool there = ::lstat(target->c_str(), &found) == 0;
    if (!there && errno != ENOENT)
      return failure::from_code(errno);
    int flags = O_RDWR | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                O_NOFOLLOW | (there ? 0 : O_CREAT | O_EXCL);
    int fd = ::open(target->c_str(), flags, 0666);
    if (fd < 0) {
      int error = errno;
      // An entry came, became a link or went since the look.
      bool changed = (error == EEXIST && !there) || error == ELOOP ||
                     (error == ENOENT && there);
      if (changed && tries < open_tries)
        continue;
      // ENXIO: a FIFO nobody reads.
      return error == ENXIO ? not_regular() : failure::from_code(error);
    }
    struct stat st;
    failure why;
    if (::fstat(fd, &st) != 0)
      why = failure::from_code(errno);
    else if (!S_ISREG(st.st_mode))
      why = not_regular();
    else if (!there || (st.st_dev == found.st_dev && st.st_ino == found.st_ino))
      return append_file{fd, *target};
    ::close(fd);
    if (!why && tries < open_tries)
      continue;
    return why ? why
               : failure::because("the file was replaced while it was opened");
  }
}

namespace {

bool lock(int fd, int how) {
  int rc;
  do
    rc = ::flock(fd, how);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

off_t size_of(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? st.st_size : -1;
}

file_id id_from(const struct stat &st) {
  return {static_cast<std::uint64_t>(st.st_dev),
          static_cast<std::uint64_t>(st.st_ino)};
}

} // namespace

result<file_state> state_of(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0)
    return failure::from_code(errno);
  return file_state{id_from(st), st.st_size};
}

result<file_id> id_of_name(const std::string &path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    return failure::from_code(errno);
  return id_from(st);
}

std::string absolute_path(const std::string &path) {
  if (root_length(path) > 0 && path[0] == '/')
    return path;
  char here[4096];
  if (!::getcwd(here, sizeof here))
    return path;
  std::string out = here;
  if (out.back() != '/')
    out += '/';
  std::string_view rest = path;
  while (rest.starts_with("./"))
    rest.remove_prefix(2);
  return out + std::string(rest);
}

failure lock_append(int fd) {
  return lock(fd, LOCK_EX) ? failure() : failure::from_code(errno);
}

void unlock_append(int fd) { lock(fd, LOCK_UN); }

result<std::size_t> write_end(int fd, std::string_view data) {
  ssize_t n;
  do
    n = ::write(fd, data.data(), data.size());
  while (n < 0 && errno == EINTR);
  if (n < 0)
    return failure::from_code(errno);
  return static_cast<std::size_t>(n);
}

failure flush_file(int fd) {
  return ::fsync(fd) == 0 ? failure() : failure::from_code(errno);
}

failure cut_file(int fd, std::int64_t size) {
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
    return failure::from_code(errno);
  return {};
}

result<std::string> read_at(int fd, std::int64_t offset, std::size_t n) {
  std::string out(n, '\0');
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd, out.data() + got, n - got,
                        static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR)
      continue;
    if (r < 0)
      return failure::from_code(errno);
    if (r == 0)
      break;
    got += static_cast<std::size_t>(r);
  }
  out.resize(got);
  return out;
}

void pause_for(int ms) {
  struct timespec t {
    ms / 1000, (ms % 1000) * 1000000L
  };
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

bool take_back(int fd, const std::string &path, std::int64_t before,
               std::size_t added) {
  // Where a failed close left the descriptor open, it still holds the lock
  // (the program has no other thread that could have reused the number).
  if (fd < 0 || ::fcntl(fd, F_GETFD) == -1) {
    fd = ::open(path.c_str(),
                O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
      return false;
    if (!lock(fd, LOCK_EX)) {
      ::close(fd);
      return false;
    }
  }
  bool cut = size_of(fd) == before + static_cast<off_t>(added) &&
             ::ftruncate(fd, before) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  return cut;
}

failure close_file(int fd) {
  return ::close(fd) == 0 ? failure() : failure::from_code(errno);
}

namespace {

// Holds off every signal that can be held off while it lives, so that a
// temporary name and its registration for removal come and go together.
class held_signals {
public:
  held_signals() {
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before_);
  }
  ~held_signals() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  held_signals(const held_signals &) = delete;
  held_signals &operator=(const held_signals &) = delete;

private:
  sigset_t before_;
};

} // namespace

// ---- the user's own state --------------------------------------------------

namespace {

// Makes each missing folder of `path`, readable by the user alone.
failure make_folders(const std::string &path) {
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/')
      continue;
    std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return failure::from_code(errno);
  }
  return {};
}

failure not_own() {
  return failure::because("not a folder of the user running Tollivan");
}

} // namespace

result<std::string> state_folder(bool make) {
  std::string base = environment("XDG_STATE_HOME");
  if (base.empty() || base[0] != '/') { // a relative one is to be ignored
    std::string home = environment("HOME");
    if (home.empty())
      if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    if (home.empty())
      return failure::because("no home folder to keep the state in");
    base = home + "/.local/state";
  }
  std::string dir = base + "/tollivan";
  auto fails = [&](const failure &why) {
    return failure::because(dir + ": " + why.text());
  };
  struct stat st;
  if (::lstat(dir.c_str(), &st) != 0) {
    if (errno != ENOENT || !make)
      return errno == ENOENT ? failure::of(sys_error::missing)
                             : fails(failure::from_code(errno));
    if (failure why = make_folders(dir))
      return fails(why);
    if (::lstat(dir.c_str(), &st) != 0)
      return fails(failure::from_code(errno));
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return fails(not_own());
  return dir + "/";
}

failure held_file::create(const std::string &path) {
  close();
  int fd = ::open(path.c_str(),
                  O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0600);
  if (fd < 0)
    return failure::from_code(errno);
  file_ = fd;
  path_ = path;
  if (!lock(fd, LOCK_EX)) {
    failure why = failure::from_code(errno);
    remove();
    return why;
  }
  return {};
}

failure held_file::take(const std::string &path) {
  close();
  int fd = ::open(path.c_str(),
                  O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return errno == ELOOP ? failure::of(sys_error::no_access)
                          : failure::from_code(errno);
  struct stat st, named;
  failure why;
  if (::fstat(fd, &st) != 0)
    why = failure::from_code(errno);
  else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
    why = failure::of(sys_error::no_access);
  else if (!lock(fd, LOCK_EX | LOCK_NB))
    why = errno == EWOULDBLOCK ? failure::of(sys_error::busy)
                               : failure::from_code(errno);
  // The program that held it may have removed it before it let it go.
  else if (::lstat(path.c_str(), &named) != 0 || named.st_ino != st.st_ino ||
           named.st_dev != st.st_dev)
    why = failure::of(sys_error::missing);
  if (why) {
    ::close(fd);
    return why;
  }
  file_ = fd;
  path_ = path;
  return {};
}

failure held_file::write(std::string_view data) {
  return write_all(static_cast<int>(file_), data);
}

failure held_file::flush(bool name_too) {
  if (::fsync(static_cast<int>(file_)) != 0)
    return failure::from_code(errno);
  if (name_too)
    flush_folder(path_.substr(0, leaf_start(path_)));
  return {};
}

result<std::int64_t> held_file::size() const {
  off_t n = size_of(static_cast<int>(file_));
  if (n < 0)
    return failure::from_code(errno);
  return static_cast<std::int64_t>(n);
}

result<std::string> held_file::read(std::int64_t offset, std::size_t n) const {
  return read_at(static_cast<int>(file_), offset, n);
}

failure held_file::rename(const std::string &to) {
  if (::link(path_.c_str(), to.c_str()) != 0)
    return failure::from_code(errno);
  ::unlink(path_.c_str());
  path_ = to;
  flush_folder(path_.substr(0, leaf_start(path_)));
  return {};
}

void held_file::remove() {
  if (file_ != -1)
    ::unlink(path_.c_str());
  close();
}

void held_file::close() {
  if (file_ != -1)
    ::close(static_cast<int>(file_));
  file_ = -1;
}

namespace {

// The process number a lock file holds, and the file it is; 0 for none.
std::pair<long, ino_t> lock_holder(const std::string &path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return {0, 0};
  char text[32] = {};
  ssize_t n = ::read(fd, text, sizeof text - 1);
  struct stat st;
  ino_t ino = ::fstat(fd, &st) == 0 ? st.st_ino : 0;
  ::close(fd);
  return {n > 0 ? std::strtol(text, nullptr, 10) : 0, ino};
}

} // namespace

failure lock_file::take(const std::string &path) {
  release();
  for (int tries = 0; tries < 2; ++tries) {
    int fd, error;
    {
      // Registered for removal before it exists, so that a signal that
      // ends the run never leaves the tosser locked out.
      held_signals held;
      if (!detail::pending_file_add(path.c_str()))
        return failure::of(sys_error::no_room);
      fd = ::open(path.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      error = errno;
      if (fd < 0)
        detail::pending_file_drop(path.c_str());
    }
    if (fd >= 0) {
      path_ = path;
      std::string pid = std::to_string(::getpid()) + "\n";
      failure why = write_all(fd, pid);
      if (::close(fd) != 0 && !why)
        why = failure::from_code(errno);
      if (why)
        release();
      return why;
    }
    if (error != EEXIST)
      return failure::from_code(error);
    // A lock left by a process that no longer runs is nobody's.
    auto [pid, ino] = lock_holder(path);
    struct stat st;
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH ||
        ::lstat(path.c_str(), &st) != 0 || st.st_ino != ino)
      return failure::of(sys_error::busy);
    ::unlink(path.c_str());
  }
  return failure::of(sys_error::busy);
}

void lock_file::release() {
  if (path_.empty())
    return;
  ::unlink(path_.c_str());
  detail::pending_file_drop(path_.c_str());
  path_.clear();
}

// ---- reading a text file ---------------------------------------------------

text_reader::~text_reader() {
  if (file_ >= 0)
    ::close(static_cast<int>(file_));
}

failure text_reader::open(const std::string &path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return failure::from_code(errno);
  file_ = fd;
  struct stat st;
  if (::fstat(fd, &st) != 0)
    return failure::from_code(errno);
  regular_ = S_ISREG(st.st_mode);
  return {};
}

failure text_reader::seek(std::int64_t offset) {
  if (::lseek(static_cast<int>(file_), static_cast<off_t>(offset), SEEK_SET) <
      0)
    return failure::from_code(errno);
  offset_ = offset;
  return {};
}

result<file_id> text_reader::id() const {
  struct stat st;
  if (::fstat(static_cast<int>(file_), &st) != 0)
    return failure::from_code(errno);
  return id_from(st);
}

bool text_reader::fill() {
  for (;;) {
    ssize_t n = ::read(static_cast<int>(file_), buf_, sizeof buf_);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      error_ = failure::from_code(errno);
    if (n <= 0)
      return false;
    pos_ = 0;
    len_ = static_cast<std::size_t>(n);
    offset_ += n;
    return true;
  }
}

// ---- files nobody sees until they are complete ----------------------------

namespace {

// An unnamed file is named through /proc, which must be there to use one.
bool unnamed_files() {
#ifdef O_TMPFILE
  static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
  return proc;
#else
  return false;
#endif
}

// The descriptor an unseen_file holds.
int fd(std::intptr_t file) { return static_cast<int>(file); }

std::string fd_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Puts a file under a fresh temporary name in `dir` by `make`, which
// creates or links it there: the name is registered for removal before the
// file has it, with the catchable signals held off across both steps, and
// another name is tried while the one tried is taken. `temp` receives the
// name; the failure when no name could be had.
failure take_temp_name(const std::string &dir, std::string &temp,
                       const std::function<bool(const std::string &)> &make) {
  for (int tries = 0;; ++tries) {
    std::string name = detail::temp_name(dir);
    held_signals held;
    if (!detail::pending_file_add(name.c_str()))
      return failure::of(sys_error::no_room);
    if (make(name)) {
      temp = name;
      return {};
    }
    int error = errno;
    detail::pending_file_drop(name.c_str());
    if (error != EEXIST || tries == 100)
      return failure::from_code(error);
  }
}

} // namespace

void flush_folder(const std::string &dir) {
  int error = errno;
  int fd = ::open(dir.empty() ? "." : dir.c_str(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  errno = error;
}

unseen_file::~unseen_file() { discard(); }

failure unseen_file::create(const std::string &dir, unsigned mode) {
  discard();
  left_.clear();
  left_reason_.clear();
  dir_ = dir;
  if (!dir_.empty() && dir_.back() != '/')
    dir_ += '/';
#ifdef O_TMPFILE
  if (unnamed_files())
    file_ = ::open(dir_.empty() ? "." : dir_.c_str(),
                   O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
  if (file_ < 0) {
    // No unnamed files here: a name no mailer or reader looks for, which is
    // registered for removal before the file exists, with the catchable
    // signals held off across both steps.
    if (failure why =
            take_temp_name(dir_, temp_, [this](const std::string &name) {
              file_ = ::open(name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
              return file_ >= 0;
            }))
      return why;
  }
  if (::fchmod(fd(file_), static_cast<mode_t>(mode)) != 0) {
    failure why = failure::from_code(errno);
    discard();
    return why;
  }
  return {};
}

failure unseen_file::own_like(const std::string &model) {
  struct stat st;
  if (::stat(model.c_str(), &st) != 0)
    return failure::from_code(errno);
  // Only root may give a file away; another user may still keep its group,
  // and where neither is allowed the file stays the user's, as a new one.
  [[maybe_unused]] bool kept =
      ::fchown(fd(file_), st.st_uid, st.st_gid) == 0 ||
      ::fchown(fd(file_), static_cast<uid_t>(-1), st.st_gid) == 0;
  return {};
}

failure unseen_file::keep_like(const std::string &model) {
  struct stat st;
  if (::stat(model.c_str(), &st) != 0)
    return failure::from_code(errno);
  // The owner first: a change of owner takes the set-user and set-group
  // bits away, which the mode then gives back.
  if (::fchown(fd(file_), st.st_uid, st.st_gid) != 0 ||
      ::fchmod(fd(file_), st.st_mode & 07777) != 0)
    return failure::from_code(errno);
  return {};
}

failure unseen_file::write(std::string_view data) {
  return write_all(fd(file_), data);
}

failure unseen_file::flush() {
  return ::fsync(fd(file_)) == 0 ? failure() : failure::from_code(errno);
}

failure unseen_file::sync_and_close() {
  failure why;
  if (::fsync(fd(file_)) != 0)
    why = failure::from_code(errno);
  if (::close(fd(file_)) != 0 && !why)
    why = failure::from_code(errno);
  file_ = -1;
  return why;
}

failure unseen_file::publish(const std::string &name) {
  std::string path = dir_ + name;
  if (temp_.empty()) {
    // An unnamed file must still be open to get its name: flush it, name
    // it, and take the name away again if the close then fails.
    if (::fsync(fd(file_)) != 0 ||
        ::linkat(AT_FDCWD, fd_path(fd(file_)).c_str(), AT_FDCWD, path.c_str(),
                 AT_SYMLINK_FOLLOW) != 0)
      return failure::from_code(errno);
    int rc = ::close(fd(file_));
    file_ = -1;
    if (rc != 0) {
      failure why = failure::from_code(errno);
      ::unlink(path.c_str());
      return why;
    }
  } else {
    if (file_ >= 0)
      if (failure why = sync_and_close())
        return why;
    if (::link(temp_.c_str(), path.c_str()) != 0)
      return failure::from_code(errno);
    if (::unlink(temp_.c_str()) != 0) {
      left_ = temp_;
      left_reason_ = std::strerror(errno);
    }
    detail::pending_file_drop(temp_.c_str());
    temp_.clear();
  }
  return {};
}

failure unseen_file::replace(const std::string &target) {
  if (temp_.empty()) {
    // Renaming needs a name: an unnamed file gets a temporary one only now
    // that it is complete, and keeps it only for the moment of the rename.
    if (::fsync(fd(file_)) != 0)
      return failure::from_code(errno);
    if (failure why =
            take_temp_name(dir_, temp_, [this](const std::string &name) {
              return ::linkat(AT_FDCWD, fd_path(fd(file_)).c_str(), AT_FDCWD,
                              name.c_str(), AT_SYMLINK_FOLLOW) == 0;
            }))
      return why;
  }
  if (file_ >= 0)
    if (failure why = sync_and_close())
      return why;
  if (::rename(temp_.c_str(), target.c_str()) != 0)
    return failure::from_code(errno);
  detail::pending_file_drop(temp_.c_str());
  temp_.clear();
  flush_folder(dir_);
  return {};
}

void unseen_file::discard() {
  int error = errno;
  if (file_ >= 0)
    ::close(fd(file_));
  file_ = -1;
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    detail::pending_file_drop(temp_.c_str());
    temp_.clear();
  }
  errno = error;
}

// ---- replacing a file whole -----------------------------------------------

namespace {

file_stamp stamp_of(const struct stat &st) {
  return {id_from(st), static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
              st.st_mtim.tv_nsec};
}

// A descriptor closed when it goes.
struct open_fd {
  int fd;
  explicit open_fd(int f) : fd(f) {}
  open_fd(const open_fd &) = delete;
  open_fd &operator=(const open_fd &) = delete;
  ~open_fd() {
    if (fd >= 0)
      ::close(fd);
  }
};

// Takes the append lock, shared or exclusive, waiting for it.
bool hold_lock(int fd, int how) {
  int rc;
  do
    rc = ::flock(fd, how);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// Whether the user the program runs as may give a file the group `gid`.
bool in_group(gid_t gid) {
  if (gid == ::getegid())
    return true;
  int n = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(n, 0)));
  n = ::getgroups(n, groups.data());
  return std::find(groups.begin(), groups.begin() + std::max(n, 0), gid) !=
         groups.begin() + std::max(n, 0);
}

} // namespace

result<whole_file> read_whole(const std::string &path) {
  open_fd f(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (f.fd < 0)
    return failure::from_code(errno);
  struct stat st;
  if (::fstat(f.fd, &st) != 0)
    return failure::from_code(errno);
  if (!S_ISREG(st.st_mode))
    return not_regular();
  if (!hold_lock(f.fd, LOCK_SH))
    return failure::from_code(errno);
  // Read straight into the string, which grows only if the file does.
  whole_file w;
  std::size_t got = 0;
  w.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  for (;;) {
    if (got == w.bytes.size())
      w.bytes.resize(w.bytes.size() * 2);
    ssize_t n = ::read(f.fd, w.bytes.data() + got, w.bytes.size() - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return failure::from_code(errno);
    if (n == 0)
      break;
    got += static_cast<std::size_t>(n);
  }
  w.bytes.resize(got);
  if (::fstat(f.fd, &st) != 0)
    return failure::from_code(errno);
  w.stamp = stamp_of(st);
  return w;
}

failure replace_problem(const std::string &path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    return failure::from_code(errno);
  if (!S_ISREG(st.st_mode))
    return not_regular();
  if (st.st_nlink > 1)
    return failure::because(
        "It has " + std::to_string(st.st_nlink) +
        " hard links: a new file renamed over it would take the place of "
        "one of them only");
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    return failure::from_code(errno);
  std::size_t cut = leaf_start(path);
  std::string dir = cut == 0 ? "." : path.substr(0, cut);
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return failure::because("No new file can be made beside it: " +
                            std::string(std::strerror(errno)));
  uid_t me = ::geteuid();
  if (me != 0 && st.st_uid != me)
    return failure::because("It belongs to another user, and only root can "
                            "give the new file that owner");
  if (me != 0 && !in_group(st.st_gid))
    return failure::because("Its group is none of this user's, and only root "
                            "can give the new file that group");
  return {};
}

failure replace_whole(const std::string &path, std::string_view bytes,
                      const file_stamp &seen) {
  // The old file is held locked until the new one has its name: a copy of
  // the program that appends waits, and then finds the new file.
  open_fd old(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY |
                                       O_CLOEXEC | O_NOFOLLOW));
  if (old.fd < 0)
    return failure::from_code(errno);
  if (!hold_lock(old.fd, LOCK_EX))
    return failure::from_code(errno);
  std::size_t cut = leaf_start(path);
  unseen_file f;
  failure why = f.create(path.substr(0, cut), 0600);
  if (!why)
    why = f.keep_like(path);
  if (!why)
    why = f.write(bytes);
  if (!why)
    why = f.flush();
  if (why)
    return why;
  struct stat opened, named;
  if (::fstat(old.fd, &opened) != 0 || ::lstat(path.c_str(), &named) != 0)
    return failure::from_code(errno);
  if (stamp_of(opened) != seen || stamp_of(named) != seen)
    return failure::of(sys_error::changed);
  return f.replace(path);
}

} // namespace tollivan
