#include "area/append.h"

#include "console/console.h"
#include "model/model.h"

#include <fcntl.h>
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

// Writes the data in one call; gives the reason when it did not go out
// whole, or an empty text.
std::string write_once(int fd, const std::string &data) {
  ssize_t n;
  do
    n = ::write(fd, data.data(), data.size());
  while (n < 0 && errno == EINTR);
  if (n < 0)
    return std::strerror(errno);
  if (static_cast<std::size_t>(n) != data.size())
    return "wrote " + std::to_string(n) + " of " + std::to_string(data.size()) +
           " bytes";
  return {};
}

} // namespace

void append_to_file(const std::string &name, std::string_view text, int &fd) {
  std::string data = dos_lines(text);
  std::string failure;
  fd = ::open(find_existing(name).c_str(),
              O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    failure = std::strerror(errno);
  } else {
    failure = write_once(fd, data);
    if (::close(fd) != 0 && failure.empty())
      failure = std::strerror(errno);
    fd = -1;
  }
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
