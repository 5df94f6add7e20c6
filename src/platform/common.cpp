// The parts of the platform layer that are the same on every system, built
// on the system-specific operations of posix.cpp or windows.cpp.
#include "platform/detail.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>

namespace tollivan {

// ---- failures --------------------------------------------------------------

namespace {

// Failures of the program's own kinds, outside every errno value.
constexpr int not_regular_code = -1;
constexpr int unsafe_link_code = -2;
constexpr int busy_code = -3;
constexpr int changed_code = -4;

int code_of(sys_error e) {
  switch (e) {
  case sys_error::missing:
    return ENOENT;
  case sys_error::not_folder:
    return ENOTDIR;
  case sys_error::is_folder:
    return EISDIR;
  case sys_error::exists:
    return EEXIST;
  case sys_error::overflow:
    return EOVERFLOW;
  case sys_error::bad_argument:
    return EINVAL;
  case sys_error::no_access:
    return EACCES;
  case sys_error::no_room:
    return ENFILE;
  case sys_error::not_regular:
    return not_regular_code;
  case sys_error::unsafe_link:
    return unsafe_link_code;
  case sys_error::busy:
    return busy_code;
  case sys_error::changed:
    return changed_code;
  }
  return EIO;
}

} // namespace

failure failure::of(sys_error e) { return from_code(code_of(e)); }

failure failure::because(std::string reason) {
  failure f;
  f.reason_ = std::move(reason);
  return f;
}

failure failure::from_code(int code) {
  failure f;
  f.code_ = code;
  return f;
}

bool failure::is(sys_error e) const { return code_ == code_of(e); }

std::string failure::text() const {
  if (code_ == not_regular_code)
    return "not a regular file";
  if (code_ == unsafe_link_code)
    return "a link Tollivan will not follow here";
  if (code_ == busy_code)
    return "held by another program";
  if (code_ == changed_code)
    return "it changed while Tollivan read it";
  return code_ != 0 ? std::strerror(code_) : reason_;
}

// ---- the process -----------------------------------------------------------

std::string environment(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

void exit_program(int status) { std::exit(status); }

// ---- files a signal must not leave behind ---------------------------------

namespace {

// Fixed slots, so that the signal handler reads only memory that never
// moves: a slot's name is complete before its flag is set, and its flag is
// cleared before the name changes.
struct pending_slot {
  char path[4096];
  volatile std::sig_atomic_t used;
};
pending_slot slots[4];

} // namespace

bool detail::pending_file_add(const char *path) {
  if (std::strlen(path) >= sizeof slots[0].path)
    return false;
  for (pending_slot &s : slots)
    if (!s.used) {
      std::strcpy(s.path, path);
      s.used = 1;
      return true;
    }
  return false;
}

void detail::pending_file_drop(const char *path) {
  for (pending_slot &s : slots)
    if (s.used && std::strcmp(s.path, path) == 0)
      s.used = 0;
}

void detail::pending_files_remove() {
  for (pending_slot &s : slots)
    if (s.used)
      detail::remove_now(s.path);
}

std::string detail::temp_name(const std::string &dir) {
  static std::mt19937 pick{std::random_device{}()};
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uniform_int_distribution<std::size_t> any(0, sizeof letters - 2);
  std::string name = dir + "tollivan-";
  for (int i = 0; i < 6; ++i)
    name += letters[any(pick)];
  return name;
}

// ---- the terminal's farewell ------------------------------------------------

detail::farewell_text detail::reset_text, detail::below_text;

namespace {

void keep(detail::farewell_text &t, std::string_view s) {
  t.size = 0;
  std::size_t n = std::min(s.size(), sizeof t.bytes - 1);
  std::memcpy(t.bytes, s.data(), n);
  t.size = static_cast<std::sig_atomic_t>(n);
}

} // namespace

void terminal_farewell(std::string_view reset, std::string_view below) {
  keep(detail::reset_text, reset);
  keep(detail::below_text, below);
}

// ---- directories ----------------------------------------------------------

namespace {

// Whether two names are the same regardless of ASCII letter case (other
// bytes compare as they are), as DOS and Windows compare them.
bool same_name(std::string_view a, std::string_view b) {
  auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

result<std::string> entry_like(const std::string &dir, std::string_view name) {
  std::optional<std::string> found;
  if (failure f = list_dir(dir, [&](std::string_view entry) {
        if (!same_name(entry, name))
          return true;
        found = std::string(entry);
        return false;
      }))
    return f;
  if (!found)
    return failure::of(sys_error::missing);
  return *found;
}

// ---- files held while the run lives ----------------------------------------

held_file::held_file(held_file &&other) noexcept
    : file_(other.file_), path_(std::move(other.path_)) {
  other.file_ = -1;
}

held_file &held_file::operator=(held_file &&other) noexcept {
  if (this != &other) {
    close();
    file_ = other.file_;
    path_ = std::move(other.path_);
    other.file_ = -1;
  }
  return *this;
}

held_file::~held_file() { close(); }

// ---- reading a text file --------------------------------------------------

bool text_reader::next_piece(std::string_view &piece) {
  if (pos_ == len_ && !fill())
    return false;
  piece = std::string_view(buf_ + pos_, len_ - pos_);
  pos_ = len_;
  return true;
}

bool text_reader::next_line_across(line &out, std::size_t keep) {
  carry_.clear();
  std::size_t total = 0; // bytes of the line so far
  char last = '\0';      // and the last of them
  bool any = false, lf = false;
  while (!lf) {
    if (pos_ == len_) {
      if (!fill())
        break;
      // Looked for once a chunk, so that a line of it need not be.
      plain_ = !std::memchr(buf_, '\r', len_) && !std::memchr(buf_, '\0', len_);
    }
    any = true;
    const char *from = buf_ + pos_;
    std::size_t avail = len_ - pos_;
    auto *nl = static_cast<const char *>(std::memchr(from, '\n', avail));
    std::size_t n = nl ? static_cast<std::size_t>(nl - from) : avail;
    pos_ += nl ? n + 1 : n;
    lf = nl != nullptr;
    if (lf && total == 0) {
      // The whole line lies in this chunk: no copy.
      std::string_view t(from, n);
      bool cr = !t.empty() && t.back() == '\r';
      t.remove_suffix(cr ? 1 : 0);
      out = {t.substr(0, keep), t.size() > keep, cr, true, plain_};
      return true;
    }
    if (n > 0)
      last = from[n - 1];
    // One byte more than is kept, so that a CR at the end is told apart.
    std::size_t room = keep + 1 - std::min(keep + 1, carry_.size());
    carry_.append(from, std::min(n, room));
    total += n;
  }
  if (!any)
    return false;
  bool cr = total > 0 && last == '\r';
  std::size_t length = total - (cr ? 1 : 0);
  out = {std::string_view(carry_).substr(0, std::min(length, keep)),
         length > keep, cr, lf, false};
  return true;
}

bool text_reader::next(std::string &line, std::size_t keep) {
  line.clear();
  seen_ = false;
  nul_ = false;
  bool any = false;
  while (!ended_) {
    if (pos_ == len_ && !fill()) {
      ended_ = true;
      break;
    }
    any = true;
    // What of the line this chunk holds: up to its line feed, or to a
    // Ctrl-Z, which ends the text.
    std::string_view rest(buf_ + pos_, len_ - pos_);
    std::size_t end = std::min(rest.find('\n'), rest.size());
    std::size_t eof = rest.substr(0, end).find('\x1a');
    std::string_view part = rest.substr(0, std::min(end, eof));
    if (watched_ != '\0' &&
        rest.substr(0, eof == std::string_view::npos ? end : eof + 1)
                .find(watched_) != std::string_view::npos)
      seen_ = true;
    if (part.find('\0') != std::string_view::npos)
      nul_ = true;
    line.append(part.substr(0, keep - std::min(keep, line.size())));
    if (eof != std::string_view::npos) {
      ended_ = true;
      break;
    }
    pos_ += end == rest.size() ? end : end + 1;
    if (end < rest.size())
      return true;
  }
  return any && !line.empty();
}

} // namespace tollivan
