// The configuration writer: TOLLIVAN.CFG from `setup` and the address table.
//
// The file is a DOS text file of keyword lines (value lines with the keyword
// padded to 11 columns, and one address line per entry). It is replaced
// whole: the new text goes to a file beside the old one that nobody sees,
// which is renamed over it only once every byte is on disk, so a failed
// write leaves the old file as it was.
#include "config/config.h"

#include "console/console.h"
#include "model/model.h"
#include "platform/platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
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

// The file a name finally stands for: a symbolic link is followed to its
// target, which need not exist yet, so that the link stays a link. Nothing
// after too many links (errno ELOOP).
std::optional<std::string> final_target(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    char to[4096];
    ssize_t n = ::readlink(path.c_str(), to, sizeof to);
    if (n < 0 || static_cast<std::size_t>(n) == sizeof to)
      return path; // not a link (or one we cannot read: rename will say)
    std::string next(to, static_cast<std::size_t>(n));
    std::size_t cut = path.find_last_of('/');
    if (next[0] != '/' && cut != std::string::npos)
      next = path.substr(0, cut + 1) + next;
    path = next;
  }
  errno = ELOOP;
  return std::nullopt;
}

// Puts text in place of the file `name`, through a symbolic link to its
// target; gives the reason when anything failed, in which case no temporary
// file is left and the file untouched. The new file keeps the permissions
// of the one it replaces, its owner's read and write always among them, or
// gets the owner's alone, since it holds the uplink passwords.
std::string replace_file(const std::string &name, const std::string &text) {
  std::optional<std::string> target = final_target(name);
  if (!target)
    return std::strerror(errno);
  struct stat st;
  mode_t mode = 0600;
  if (::stat(target->c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode))
      return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode))
      return "not a regular file";
    mode = (st.st_mode & 07777) | S_IRUSR | S_IWUSR;
  }
  std::size_t cut = target->find_last_of('/');
  unseen_file f;
  if (f.create(cut == std::string::npos ? "" : target->substr(0, cut + 1),
               mode) &&
      f.write(text) && f.replace(*target))
    return {};
  return std::strerror(errno);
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
  std::optional<std::string> name = find_existing(config_name);
  std::string failure =
      name ? replace_file(*name, config_text(count)) : std::strerror(errno);
  if (!failure.empty()) {
    console_write("Can't create TOLLIVAN.CFG file\n");
    console_write(failure);
    console_exit(2);
  }
}

} // namespace tollivan
