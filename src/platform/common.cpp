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

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i]))
      return false;
  return true;
}

std::optional<std::string> entry_like(const std::string &dir,
                                      std::string_view name) {
  std::optional<std::string> found;
  if (!list_dir(dir, [&](std::string_view entry) {
        if (!iequals(entry, name))
          return true;
        found = std::string(entry);
        return false;
      }))
    return std::nullopt;
  if (!found)
    errno = ENOENT;
  return found;
}

// ---- reading a text file --------------------------------------------------

bool text_reader::next_piece(std::string_view &piece) {
  if (pos_ == len_ && !fill())
    return false;
  piece = std::string_view(buf_ + pos_, len_ - pos_);
  pos_ = len_;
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
    char c = buf_[pos_++];
    if (c == watched_ && c != '\0')
      seen_ = true;
    if (c == '\0')
      nul_ = true;
    if (c == '\x1a') {
      ended_ = true;
    } else if (c == '\n') {
      return true;
    } else if (line.size() < keep) {
      line += c;
    }
  }
  return any && !line.empty();
}

} // namespace tollivan
