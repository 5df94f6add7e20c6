#include "run/append.h"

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
  for (std::size_t nl; (nl = s.find('\n')) != std::string_view::npos;) {
    out.append(s.substr(0, nl));
    out += "\r\n";
    s.remove_prefix(nl + 1);
  }
  out.append(s);
  return out;
}

} // namespace

bool append_to_file(const std::string &name, std::string_view text, bool crlf,
                    std::string_view what, std::string_view progress) {
  console_write("Writing ");
  console_write(progress);
  console_write(" to ");
  console_write(upper(name));
  console_write("...");
  std::string failure;
  bool left_in = false; // the text may be in the file after all
  std::optional<std::string> file = find_name(name);
  int fd = -1;
  if (!file || (fd = open_append(*file)) == -1) {
    failure = std::strerror(errno);
  } else if (fd == not_regular_file) {
    failure = "not a regular file";
  } else {
    std::string bytes = crlf ? dos_lines(text) : std::string(text);
    std::int64_t before = -1;
    failure = append_whole(fd, bytes, before);
    // A close that fails after a whole append: the bytes are on disk, so
    // they are taken out again rather than left for a second run to repeat.
    if (!close_file(fd) && failure.empty()) {
      failure = std::strerror(errno);
      left_in = !take_back(fd, *file, before, bytes.size());
    }
  }
  if (failure.empty()) {
    console_write(" Done!\n");
    return true;
  }
  write_failed = true;
  console_write(" Failed: ");
  console_write(failure);
  console_write("\n");
  if (left_in) {
    console_write(" The ");
    console_write(what);
    console_write(" is in ");
    console_write(upper(name));
    console_write("; look at it before you run again\n");
  }
  return false;
}

} // namespace tollivan
