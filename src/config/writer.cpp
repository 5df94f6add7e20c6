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

// Puts text in place of the file `name`, through a symbolic link to its
// target; gives the reason when anything failed, in which case no temporary
// file is left and the file untouched. The new file keeps the permissions
// of the one it replaces, its owner's read and write always among them, or
// gets the owner's alone, since it holds the uplink passwords.
std::string replace_file(const std::string &name, const std::string &text) {
  std::optional<std::string> target = final_target(name);
  if (!target)
    return std::strerror(errno);
  unsigned mode = 0600;
  switch (kind_of(*target, &mode)) {
  case path_kind::none:
    mode = 0600;
    break;
  case path_kind::directory:
    return std::strerror(EISDIR);
  case path_kind::other:
    return "not a regular file";
  case path_kind::regular:
    mode |= 0600;
    break;
  }
  unseen_file f;
  if (f.create(target->substr(0, leaf_start(*target)), mode) && f.write(text) &&
      f.replace(*target))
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
  std::optional<std::string> name = find_name(config_name);
  std::string failure =
      name ? replace_file(*name, config_text(count)) : std::strerror(errno);
  if (!failure.empty()) {
    console_write("Can't create TOLLIVAN.CFG file\n");
    console_write(failure);
    console_exit(2);
  }
}

} // namespace tollivan
