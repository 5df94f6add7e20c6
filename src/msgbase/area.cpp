// Areas: finding the directory, numbering and creating messages.
#include "msgbase/msgapi.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <utility>

namespace tollivan {

namespace {

// The settings given at start-up; nullopt while the layer is not started.
std::optional<_minf> started;

using dir_ptr = std::unique_ptr<DIR, int (*)(DIR *)>;

dir_ptr open_dir(const std::string &path) {
  return dir_ptr(::opendir(path.empty() ? "." : path.c_str()), ::closedir);
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i]))
      return false;
  return true;
}

bool exists(const std::string &path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The process's umask, which a new message's permissions follow.
mode_t current_umask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

bool is_dir(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of a directory whose name differs from `part` only in letter
// case; nothing, with errno set, when there is none (ENOENT) or the
// directory cannot be listed.
std::optional<std::string> entry_like(const std::string &dir,
                                      const std::string &part) {
  dir_ptr d = open_dir(dir);
  if (!d)
    return std::nullopt;
  for (;;) {
    errno = 0;
    dirent *e = ::readdir(d.get());
    if (!e)
      break;
    if (same_ignoring_case(e->d_name, part))
      return e->d_name;
  }
  int error = errno ? errno : ENOENT;
  d.reset();
  errno = error;
  return std::nullopt;
}

// The directory `name` as it exists, closed with '/': each component taken
// as written when it exists, else the entry of its parent that differs from
// it only in letter case. Both '/' and '\' separate components. Nothing,
// with errno set, when there is no such directory or a directory on the way
// cannot be listed.
std::optional<std::string> find_dir(std::string_view name) {
  if (name.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  std::string found;
  std::size_t i = 0;
  if (name[0] == '/' || name[0] == '\\') {
    found = "/";
    i = 1;
  }
  while (i < name.size()) {
    std::size_t end = name.find_first_of("/\\", i);
    if (end == std::string_view::npos)
      end = name.size();
    std::string part(name.substr(i, end - i));
    i = end + 1;
    if (part.empty())
      continue;
    if (!exists(found + part)) {
      std::optional<std::string> match = entry_like(found, part);
      if (!match)
        return std::nullopt;
      part = *match;
    }
    found += part + "/";
  }
  if (!is_dir(found.empty() ? "." : found)) {
    errno = ENOTDIR;
    return std::nullopt;
  }
  return found;
}

// The message number of a file name "N.msg" (any letter case), if it is one.
std::optional<std::uint32_t> message_number(std::string_view leaf) {
  std::size_t digits = 0;
  while (digits < leaf.size() && leaf[digits] >= '0' && leaf[digits] <= '9')
    ++digits;
  if (digits == 0 || !same_ignoring_case(leaf.substr(digits), ".msg"))
    return std::nullopt;
  std::uint64_t n = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    n = n * 10 + static_cast<std::uint64_t>(leaf[i] - '0');
    if (n > std::numeric_limits<std::uint32_t>::max())
      return std::nullopt;
  }
  return static_cast<std::uint32_t>(n);
}

// The highest message number in the directory, 0 when it holds none;
// nothing, with errno set, when it cannot be listed to the end: numbering
// from a part of the list could take the number of a message already there.
std::optional<std::uint32_t> highest_message(const std::string &dir) {
  dir_ptr d = open_dir(dir);
  if (!d)
    return std::nullopt;
  std::uint32_t high = 0;
  for (;;) {
    errno = 0;
    dirent *e = ::readdir(d.get());
    if (!e)
      break;
    if (std::optional<std::uint32_t> n = message_number(e->d_name))
      high = std::max(high, *n);
  }
  if (errno != 0) {
    int error = errno;
    d.reset();
    errno = error;
    return std::nullopt;
  }
  return high;
}

} // namespace

int MSGOPENAPI(_minf *mi) {
  mi->haveshare = 1; // files may be opened by other programs at any time
  started = *mi;
  return 0;
}

int MSGCLOSEAPI() {
  started.reset();
  return 0;
}

std::unique_ptr<MSG> MSGOPENAREA(std::string_view name, std::uint16_t mode,
                                 std::uint16_t type) {
  if (!started || mode != MSGAREA_NORMAL || type != MSGTYPE_SDM)
    return nullptr;
  std::optional<std::string> dir = find_dir(name);
  if (!dir)
    return nullptr;
  std::optional<std::uint32_t> high = highest_message(*dir);
  if (!high)
    return nullptr;
  return std::make_unique<MSG>(*dir, *high, started->def_zone);
}

MSG::MSG(std::string dir, std::uint32_t high, std::uint16_t def_zone)
    : dir_(std::move(dir)), high_(high), def_zone_(def_zone) {}

// A new message is made where no mailer sees it; it gets its number only
// once it is complete (MSGH::CloseMsg).
std::unique_ptr<MSGH> MSG::OpenMsg(std::uint16_t mode, std::uint32_t num) {
  if (!open_ || mode != MOPEN_CREATE || num != MSGNUM_NEW) {
    errno = EINVAL;
    return nullptr;
  }
  auto msgh = std::make_unique<MSGH>(*this, def_zone_);
  if (!msgh->file_.create(dir_, 0666 & ~current_umask()))
    return nullptr;
  return msgh;
}

// Gives a complete message the next free number, exclusively, so a message
// another program has just stored under that number is never overwritten:
// the number is taken, and the next one is tried.
bool MSG::number(unseen_file &file) {
  while (high_ < std::numeric_limits<std::uint32_t>::max()) {
    ++high_;
    if (file.publish(std::to_string(high_) + ".msg"))
      return true;
    if (errno != EEXIST)
      return false;
  }
  errno = ENOSPC;
  return false;
}

int MSG::CloseArea() {
  open_ = false;
  return 0;
}

} // namespace tollivan
