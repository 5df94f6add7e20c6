// The configuration writer: TOLLIVAN.CFG from `setup`, the address table
// and what the file remembers for the runs.
//
// The file is a text file of keyword lines (value lines with the keyword
// padded to 11 columns, and one address line per entry). It is replaced
// whole: the new text goes to a file beside the old one that nobody sees,
// which is renamed over it only once every byte is on disk, so a failed
// write leaves the old file as it was. A new file gets the system's line
// end; a replaced one keeps the line end it had, and its mode, less what
// lets others read the passwords it holds.
#include "config/config.h"

#include "model/model.h"
#include "platform/platform.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

namespace {

// A value line: the keyword already padded; commented out when empty.
void value_line(std::string &out, std::string_view keyword,
                std::string_view value) {
  if (value.empty())
    out += ';';
  out += keyword;
  out += value;
  out += '\n';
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
  out += '\n';
}

// What the file remembers for the runs, each line only when it is set.
void remembered_lines(std::string &out) {
  auto line = [&](std::string_view keyword, std::string_view value) {
    if (!value.empty())
      value_line(out, keyword, value);
  };
  line("AreaFile   ", settings.area_file);
  line("TosserFile ", settings.tosser_file);
  line("HuskyConfig ", settings.husky_config);
  line("From       ", settings.from);
}

// The file that the configuration is written to, found before anything is
// written: a symbolic link followed to its target, and what the new file is
// to keep of the old one.
struct config_target {
  std::string file;      // where the new text goes
  bool replaces = false; // a file stands there now
  unsigned mode = 0600;  // the permissions of the file it replaces
};

// Finds where the configuration goes (any letter case, through a link);
// gives the reason when it cannot be written there, or an empty text. The
// new file keeps the permissions of the one it replaces, its owner's read
// and write always among them, or gets the owner's alone, since it holds
// the uplink passwords. A failure to look at the old file is a failure,
// never taken for a file that is not there.
std::string find_target(const std::string &path, config_target &t) {
  result<std::string> target = write_target(path);
  if (!target)
    return target.error().is(sys_error::unsafe_link)
               ? "TOLLIVAN.CFG is a link Tollivan will not follow here"
               : target.error().text();
  t.file = *target;
  path_info there = look_at(t.file);
  t.mode = there.mode;
  switch (there.kind) {
  case path_kind::none:
    if (!there.why.is(sys_error::missing))
      return there.why.text();
    t.mode = 0600;
    break;
  case path_kind::directory:
    return failure::of(sys_error::is_folder).text();
  case path_kind::other:
    return "not a regular file";
  case path_kind::regular:
    t.replaces = true;
    t.mode |= 0600;
    break;
  }
  std::size_t cut = leaf_start(t.file);
  std::string folder = cut == 0 ? "." : t.file.substr(0, cut);
  return check_writable(folder).text();
}

// The line end of the configuration file being replaced: CR LF when its
// first line ends so, the system's own when it has no line end. The failure
// when it cannot be read as far as that: a file read wrong would be
// replaced in the wrong line end.
result<bool> crlf_of(const std::string &file) {
  text_reader r;
  if (failure why = r.open(file))
    return why;
  if (!r.regular())
    return failure::of(sys_error::not_regular);
  char last = '\0';
  for (std::string_view piece; r.next_piece(piece);) {
    std::size_t nl = piece.find('\n');
    if (nl != std::string_view::npos)
      return (nl ? piece[nl - 1] : last) == '\r';
    if (!piece.empty())
      last = piece.back();
  }
  if (r.failed())
    return r.error();
  return native_crlf;
}

// Every line feed of text as CR LF.
std::string with_crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

// True when an address entry up to `count` holds a password.
bool holds_password(int count) {
  for (int j = 0; j <= count; ++j)
    if (!fido[static_cast<std::size_t>(j)].password.empty())
      return true;
  return false;
}

// A mode as four octal digits: "0640".
std::string octal(unsigned mode) {
  std::string out;
  for (int shift = 9; shift >= 0; shift -= 3)
    out += static_cast<char>('0' + ((mode >> shift) & 7));
  return out;
}

// The paths as written: each closed with its separator.
void close_paths() {
  if (!setup.path.empty())
    close_path(setup.path);
  if (!setup.netpath.empty())
    close_path(setup.netpath);
}

// The text that goes to `t`: config_text in the line end of the file it
// replaces, the system's own for a new one. Gives why the old file's line
// end cannot be told, or an empty text.
std::string text_for(const config_target &t, int count, std::string &text) {
  text = config_text(count);
  if (t.replaces) {
    result<bool> crlf = crlf_of(t.file);
    if (!crlf)
      return crlf.error().text();
    if (*crlf)
      text = with_crlf(text);
  } else if (native_crlf) {
    text = with_crlf(text);
  }
  return {};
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
  if (!charset.empty())
    value_line(out, "Charset    ", charset);
  remembered_lines(out);
  return out;
}

config_bytes config_file_bytes(const std::string &path, int count) {
  close_paths();
  config_bytes b;
  config_target t;
  b.failure = find_target(path, t);
  if (b.failure.empty())
    b.failure = text_for(t, count, b.bytes);
  b.file = t.file;
  return b;
}

config_written write_config_data(const std::string &path, int count) {
  close_paths();
  config_target t;
  if (std::string problem = find_target(path, t); !problem.empty())
    return {problem, {}};
  std::string text;
  if (std::string why = text_for(t, count, text); !why.empty())
    return {why, {}};
  // The passwords are in the clear: others never read them.
  config_written out;
  unsigned mode = t.mode;
  if (permission_bits && holds_password(count) && (mode & 07)) {
    mode &= ~07u;
    out.note = "Note: TOLLIVAN.CFG holds uplink passwords, so others may no "
               "longer read it (mode " +
               octal(mode) + ", was " + octal(t.mode) + ")";
  }
  unseen_file f;
  failure why = f.create(t.file.substr(0, leaf_start(t.file)), mode);
  if (!why && t.replaces)
    why = f.own_like(t.file);
  if (!why)
    why = f.write(text);
  if (!why)
    why = f.replace(t.file);
  if (why)
    return {why.text(), {}};
  return out;
}

std::string config_target_problem(const std::string &path) {
  config_target t;
  return find_target(path, t);
}

std::string masked_config_line(std::string_view line) {
  std::vector<std::string_view> w = words(line);
  if (w.size() < 5 || w[4] == "-" ||
      (!iequals(w[0], "Address") &&
       !(w[0].size() == 5 && iequals(w[0].substr(0, 3), "Aka"))))
    return std::string(line);
  std::size_t at = static_cast<std::size_t>(w[4].data() - line.data());
  return std::string(line.substr(0, at)) + "********" +
         std::string(line.substr(at + w[4].size()));
}

} // namespace tollivan
