// The configuration writer: TOLLIVAN.CFG from `setup` and the address table.
//
// The file is a DOS text file of keyword lines (value lines with the keyword
// padded to 11 columns, and one address line per entry). It is replaced
// whole: the new text goes to a temporary file beside the old one, which is
// renamed over it only once every byte is on disk, so a failed write leaves
// the old file as it was.
#include "config/config.h"

#include "console/console.h"
#include "model/model.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

namespace tollivan {

namespace {

// A value line: the keyword already padded; commented out when empty.
void value_line(std::string &out, std::string_view keyword,
                std::string_view value) {
  if (value.empty())
    out += ';';
  out += keyword;
  out += value;
  out += "\r\n";
}

// An address line: one blank before each of the five fields. An empty field
// followed by a filled one is written as "-", so the reader, which splits at
// runs of blanks, still finds every later value in its own place.
void address_line(std::string &out, int j) {
  const fidonet &e = fido[static_cast<std::size_t>(j)];
  if (j == 0) {
    out += "Address";
  } else {
    out += "Aka";
    out += static_cast<char>('0' + j / 10);
    out += static_cast<char>('0' + j % 10);
  }
  const std::string_view fields[] = {e.node, e.hub, e.name, e.password,
                                     e.flags};
  std::size_t filled = 0; // fields up to the last non-empty one
  for (std::size_t f = 0; f < 5; ++f)
    if (!fields[f].empty())
      filled = f + 1;
  for (std::size_t f = 0; f < 5; ++f) {
    out += ' ';
    out += fields[f].empty() && f < filled ? "-" : fields[f];
  }
  out += "\r\n";
}

// Writes all of s to fd; false on any error.
bool write_all(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The permissions the file gets: those of the file it replaces, else owner
// only, since the file holds the uplink passwords.
mode_t file_mode(const std::string &target) {
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    return st.st_mode & 07777;
  return 0600;
}

// Puts text in place of the file `target`; false when anything failed, in
// which case the temporary file is gone and the target untouched.
bool replace_file(const std::string &target, const std::string &text) {
  std::string temp = target + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0)
    return false;
  bool ok = ::fchmod(fd, file_mode(target)) == 0 && write_all(fd, text) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok)
    ::unlink(temp.c_str());
  return ok;
}

} // namespace

std::string config_text(int count) {
  std::string out;
  value_line(out, "AreaPath   ", setup.path);
  value_line(out, "NetPath    ", setup.netpath);
  for (int j = 0; j <= count; ++j)
    address_line(out, j);
  value_line(out, "Type       ", setup.tip);
  value_line(out, "Access     ", setup.msgaccess);
  value_line(out, "Keys       ", setup.key);
  value_line(out, "Messages   ", setup.renum_max);
  value_line(out, "Attribute  ", setup.attrib);
  value_line(out, "Other      ", setup.other);
  return out;
}

void write_config_data(int count) {
  if (!setup.path.empty())
    close_path(setup.path);
  if (!setup.netpath.empty())
    close_path(setup.netpath);
  if (!replace_file(find_existing(config_name), config_text(count))) {
    console_write("Can't create TOLLIVAN.CFG file");
    console_exit(2);
  }
}

} // namespace tollivan
