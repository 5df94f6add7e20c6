#include "area/append.h"

#include "console/console.h"
#include "model/model.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tollivan {

namespace {

// DOS text: every line feed goes out as CR LF.
std::string dos_lines(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 16 + 2);
  for (char c : s) {
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

std::string reason() { return std::strerror(errno); }

// Waits for the exclusive lock that every copy of the program takes around
// its append.
bool lock(int fd) {
  int rc;
  do
    rc = ::flock(fd, LOCK_EX);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

off_t size_of(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? st.st_size : -1;
}

// Appends the data in one write, under the lock; gives the reason when it
// did not go out whole, or an empty text. What a failed write left behind
// is cut off again, but only when the file holds exactly the old bytes and
// this write's: a program that appended without the lock keeps its bytes.
std::string append_whole(int fd, const std::string &data) {
  if (!lock(fd))
    return reason();
  off_t old = size_of(fd);
  if (old < 0)
    return reason();
  ssize_t n;
  do
    n = ::write(fd, data.data(), data.size());
  while (n < 0 && errno == EINTR);
  if (n >= 0 && static_cast<std::size_t>(n) == data.size())
    return {};
  std::string failure = n < 0 ? reason()
                              : "wrote " + std::to_string(n) + " of " +
                                    std::to_string(data.size()) + " bytes";
  if (n > 0 && size_of(fd) == old + n && ::ftruncate(fd, old) != 0)
    failure += "; cutting it back failed: " + reason();
  return failure;
}

} // namespace

void append_to_file(const std::string &name, std::string_view text, int &fd) {
  std::string failure;
  std::optional<std::string> file = find_existing(name);
  if (!file) {
    failure = reason();
  } else if ((fd = ::open(file->c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666)) <
             0) {
    failure = reason();
  } else {
    failure = append_whole(fd, dos_lines(text));
    if (::close(fd) != 0 && failure.empty())
      failure = reason();
  }
  fd = -1;
  if (failure.empty()) {
    console_write(" Done!\n");
    return;
  }
  write_failed = true;
  console_write(" Failed: ");
  console_write(failure);
  console_write("\n");
}

} // namespace tollivan
