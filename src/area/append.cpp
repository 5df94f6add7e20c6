#include "area/append.h"

#include "console/console.h"
#include "model/model.h"

#include "platform/platform.h"

#include <cerrno>
#include <cstring>
#include <optional>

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

} // namespace

bool append_to_file(const std::string &name, std::string_view text, bool crlf) {
  console_write("Writing input to ");
  console_write(upper(name));
  console_write("...");
  std::string failure;
  std::optional<std::string> file = find_name(name);
  int fd = -1;
  if (!file || (fd = open_append(*file)) < 0) {
    failure = std::strerror(errno);
  } else {
    failure = append_whole(fd, crlf ? dos_lines(text) : std::string(text));
    if (!close_file(fd) && failure.empty())
      failure = std::strerror(errno);
  }
  if (failure.empty()) {
    console_write(" Done!\n");
    return true;
  }
  write_failed = true;
  console_write(" Failed: ");
  console_write(failure);
  console_write("\n");
  return false;
}

} // namespace tollivan
