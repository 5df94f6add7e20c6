// The configuration loader: TOLLIVAN.CFG, line by line, into `base`,
// `fido` and `total_aka`.
//
// The file is read line by line, and each line that is not a comment is
// interpreted as soon as it is read, so a file of any size costs the
// same small memory. A line counts for a field only when its first word is
// the field's keyword, in any letter case: value lines take the rest of the
// line, address lines their next five words, each exactly as written (a
// path, a To: name or a password keeps its letter case).
#include "config/config.h"

#include "console/console.h"
#include "model/model.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tollivan {

namespace {

constexpr std::string_view blanks = " \t";

// Asks whether to create the missing file; never returns.
[[noreturn]] void missing_file() {
  console_clear();
  console_write("\n\n\n\n");
  console_write("\n\nError Opening TOLLIVAN.CFG file!!!\n\n");
  for (;;) {
    console_write("\n\nWould you like to create one?  [Y/n]  ");
    int key = console_single_key(true);
    if (key == 'Y' || key == 'y' || key == 13)
      get_config_data();
    if (key == 'N' || key == 'n') {
      console_write("\n\nMake sure it's in the current directory and retry");
      console_cursor(cursor_shape::normal);
      console_exit(2);
    }
    console_write("\nInvalid Selection");
  }
}

// The part of a line that is kept: every value the program keeps is far
// shorter, so the rest of a longer line is read past, not stored.
constexpr std::size_t line_keep = 4096;

// Configuration lines that mention Keys, as a line is interpreted.
int k = 0;
// The number of the line being interpreted, counted from 1 over every line
// of the file.
long line_no = 0;

// Ends the run on a configuration file that exists but cannot be used,
// where the missing-file question would stand; the file is left alone.
[[noreturn]] void unusable(std::string_view what) {
  console_clear();
  console_write("\n\n\n\n\n\n");
  console_write(what);
  console_write("\n");
  console_cursor(cursor_shape::normal);
  console_exit(2);
}

[[noreturn]] void unreadable() {
  unusable("Can't read TOLLIVAN.CFG: " + std::string(std::strerror(errno)));
}

// Opens the configuration file for reading, and takes nothing but a regular
// file; false when there is none.
bool open_config(text_reader &file) {
  std::optional<std::string> name = find_name(config_name);
  if (!name)
    unreadable();
  if (!file.open(*name)) {
    if (errno == ENOENT)
      return false;
    unreadable();
  }
  if (!file.regular())
    unusable("TOLLIVAN.CFG is not a regular file");
  return true;
}

// The rest of a line after its first word, without surrounding blanks.
std::string_view value_after(std::string_view line, std::string_view word) {
  std::string_view rest = line.substr(
      static_cast<std::size_t>(word.data() + word.size() - line.data()));
  std::size_t from = rest.find_first_not_of(blanks);
  if (from == std::string_view::npos)
    return {};
  std::size_t to = rest.find_last_not_of(blanks);
  return rest.substr(from, to - from + 1);
}

// The address entry an upper-cased keyword names: 0 for ADDRESS, n for AKA01
// to AKA12, -1 for anything else.
int address_entry(std::string_view word) {
  if (word == "ADDRESS")
    return 0;
  if (word.size() != 5 || word.substr(0, 3) != "AKA" || word[3] < '0' ||
      word[3] > '1' || word[4] < '0' || word[4] > '9')
    return -1;
  int n = (word[3] - '0') * 10 + (word[4] - '0');
  return n >= 1 && n <= 12 ? n : -1;
}

// Ends the run on a value longer than the message it goes into holds: cut,
// it would go out as another name or password than the sysop wrote.
void check_width(std::string_view value, std::size_t width,
                 std::string_view what) {
  if (value.size() < width)
    return;
  unusable("TOLLIVAN.CFG line " + std::to_string(line_no) + ": the " +
           std::string(what) + " is longer than " + std::to_string(width - 1) +
           " characters");
}

// Copies the words after the keyword into the entry, as far as there are
// words; a lone "-" stands for an empty field.
void fill_entry(fidonet &e, const std::vector<std::string_view> &w) {
  auto field = [&](std::size_t i) -> std::string_view {
    return w[i] == "-" ? std::string_view() : w[i];
  };
  if (w.size() > 3)
    check_width(field(3), to_name_s, "To: name");
  if (w.size() > 4)
    check_width(field(4), password_s, "password");
  if (w.size() > 1)
    e.node = field(1);
  if (w.size() > 2)
    e.hub = field(2);
  if (w.size() > 3)
    e.name = field(3);
  if (w.size() > 4)
    e.password = field(4);
  if (w.size() > 5)
    e.flags = field(5);
}

} // namespace

void read_config_file() {
  if (!load_config_file())
    missing_file();
  if (k == 0)
    base.key = "    ";
  console_write("\n\n");
}

bool load_config_file() {
  text_reader file;
  if (!open_config(file))
    return false;
  k = 0;
  line_no = 0;
  file.watch_for(';');
  for (std::string line; file.next(line, line_keep);) {
    ++line_no;
    // A NUL would end the value in any reader of ours or the peers'.
    if (file.saw_nul())
      unusable("TOLLIVAN.CFG line " + std::to_string(line_no) +
               " holds a NUL byte");
    if (file.saw_watched())
      continue; // a comment line
    std::erase(line, '\r');
    if (file.ended() && line.empty())
      break; // a last line without its line end counts only when not empty
    search_for_keywords(line);
  }
  if (file.failed())
    unreadable();
  return true;
}

void search_for_keywords(std::string_view line) {
  std::vector<std::string_view> w = words(line);
  if (w.empty())
    return;
  std::string_view value = value_after(line, w[0]);
  std::string keyword = upper(w[0]);
  if (keyword == "AREAPATH")
    base.path = value;
  else if (keyword == "TYPE")
    base.tip = value;
  else if (keyword == "ACCESS")
    base.msgaccess = value;
  else if (keyword == "KEYS") {
    base.key = value;
    ++k;
  } else if (keyword == "MESSAGES")
    base.renum_max = value;
  else if (keyword == "ATTRIBUTE")
    base.attrib = value;
  else if (keyword == "OTHER")
    base.other = value;
  else if (keyword == "NETPATH")
    base.netpath = value;
  else if (int n = address_entry(keyword); n >= 0) {
    total_aka = n == 0 ? 0 : std::max(total_aka, n);
    fill_entry(fido[static_cast<std::size_t>(n)], w);
  }
}

} // namespace tollivan
