// The POSIX side of the platform layer.
#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>

namespace tollivan {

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

bool pending_file_add(const char *path) {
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

void pending_file_drop(const char *path) {
  for (pending_slot &s : slots)
    if (s.used && std::strcmp(s.path, path) == 0)
      s.used = 0;
}

void pending_files_remove() {
  for (pending_slot &s : slots)
    if (s.used)
      ::unlink(s.path);
}

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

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

std::string fd_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A fresh temporary name in `dir`: "tollivan-" and six random letters.
std::string temp_name(const std::string &dir) {
  static std::mt19937 pick{std::random_device{}()};
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uniform_int_distribution<std::size_t> any(0, sizeof letters - 2);
  std::string name = dir + "tollivan-";
  for (int i = 0; i < 6; ++i)
    name += letters[any(pick)];
  return name;
}

// Flushes the directory, so that a name just given is on disk too; a
// directory that cannot be flushed costs nothing but that.
void sync_dir(const std::string &dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

} // namespace

unseen_file::~unseen_file() { discard(); }

bool unseen_file::create(const std::string &dir, unsigned mode) {
  discard();
  dir_ = dir;
  if (!dir_.empty() && dir_.back() != '/')
    dir_ += '/';
#ifdef O_TMPFILE
  if (unnamed_files())
    fd_ = ::open(dir_.empty() ? "." : dir_.c_str(),
                 O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
  if (fd_ < 0) {
    // No unnamed files here: a name no mailer or reader looks for.
    temp_ = dir_ + "tollivan-XXXXXX";
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
      temp_.clear();
      return false;
    }
    pending_file_add(temp_.c_str());
  }
  if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0) {
    int error = errno;
    discard();
    errno = error;
    return false;
  }
  return true;
}

bool unseen_file::write(std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd_, data.data(), data.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool unseen_file::sync_and_close() {
  int rc = ::fsync(fd_);
  int error = errno;
  if (::close(fd_) != 0 && rc == 0) {
    rc = -1;
    error = errno;
  }
  fd_ = -1;
  errno = error;
  return rc == 0;
}

bool unseen_file::publish(const std::string &name) {
  std::string path = dir_ + name;
  if (temp_.empty()) {
    // An unnamed file must still be open to get its name: flush it, name
    // it, and take the name away again if the close then fails.
    if (::fsync(fd_) != 0 || ::linkat(AT_FDCWD, fd_path(fd_).c_str(), AT_FDCWD,
                                      path.c_str(), AT_SYMLINK_FOLLOW) != 0)
      return false;
    int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0) {
      int error = errno;
      ::unlink(path.c_str());
      errno = error;
      return false;
    }
  } else {
    if (fd_ >= 0 && !sync_and_close())
      return false;
    if (::link(temp_.c_str(), path.c_str()) != 0)
      return false;
    discard();
  }
  sync_dir(dir_);
  return true;
}

bool unseen_file::replace(const std::string &target) {
  if (temp_.empty()) {
    // Renaming needs a name: an unnamed file gets a temporary one only now
    // that it is complete, and keeps it only for the moment of the rename.
    if (::fsync(fd_) != 0)
      return false;
    for (int tries = 0;; ++tries) {
      std::string name = temp_name(dir_);
      pending_file_add(name.c_str());
      if (::linkat(AT_FDCWD, fd_path(fd_).c_str(), AT_FDCWD, name.c_str(),
                   AT_SYMLINK_FOLLOW) == 0) {
        temp_ = name;
        break;
      }
      int error = errno;
      pending_file_drop(name.c_str());
      errno = error;
      if (error != EEXIST || tries == 100)
        return false;
    }
  }
  if (fd_ >= 0 && !sync_and_close())
    return false;
  if (::rename(temp_.c_str(), target.c_str()) != 0)
    return false;
  pending_file_drop(temp_.c_str());
  temp_.clear();
  sync_dir(dir_);
  return true;
}

void unseen_file::discard() {
  int error = errno;
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    pending_file_drop(temp_.c_str());
    temp_.clear();
  }
  errno = error;
}

} // namespace tollivan
