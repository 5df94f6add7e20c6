// The configuration loader: TOLLIVAN.CFG, line by line, into `base`,
// `fido`, `total_aka` and `settings`.
//
// The file is read line by line, and each line that is not a comment is
// interpreted as soon as it is read, so a file of any size costs the
// same small memory. A line counts for a field only when its first word is
// the field's keyword, in any letter case: value lines take the rest of the
// line, address lines their next five words, each exactly as written (a
// path, a To: name or a password keeps its letter case).
#include "config/config.h"

#include "model/address.h"
#include "model/model.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

namespace {

// The part of a line that is kept: every value the program keeps is far
// shorter, so the rest of a longer line is read past, not stored.
constexpr std::size_t line_keep = 4096;

// "TOLLIVAN.CFG line 3: ...": why a line cannot be used.
std::string line_refusal(long number, std::string_view what) {
  return "TOLLIVAN.CFG line " + std::to_string(number) + std::string(what);
}

// The rest of a line after its first word, without surrounding blanks.
std::string_view value_after(std::string_view line, std::string_view word) {
  return trim(line.substr(
      static_cast<std::size_t>(word.data() + word.size() - line.data())));
}

// The address entry an upper-cased keyword names: 0 for ADDRESS, n for AKA01
// to AKA12, -1 for anything else.
int address_entry(std::string_view word) {
  if (word == "ADDRESS")
    return 0;
  if (word.size() != 5 || !word.starts_with("AKA"))
    return -1;
  std::optional<std::int64_t> n = to_number(word.substr(3), 1, 12);
  return n ? static_cast<int>(*n) : -1;
}

// Why a value longer than the message it goes into holds cannot be taken:
// cut, it would go out as another name or password than the sysop wrote.
std::string too_wide(long number, std::string_view value, std::size_t width,
                     std::string_view what) {
  if (value.size() < width)
    return {};
  return line_refusal(number, ": the " + std::string(what) +
                                  " is longer than " +
                                  std::to_string(width - 1) + " characters");
}

// Why an address field cannot be taken: one written as an address but with
// a number past 65535, which would go out as another address.
std::string bad_address(long number, std::string_view value) {
  if (!address_out_of_range(value))
    return {};
  return line_refusal(number, ": " + std::string(value) +
                                  " is not an address: each number of "
                                  "zone:net/node[.point] is 0 to 65535");
}

// Copies the words after the keyword into the entry, as far as there are
// words; a lone "-" stands for an empty field. Gives why the line cannot be
// taken, or an empty text.
std::string fill_entry(fidonet &e, const std::vector<std::string_view> &w,
                       long number) {
  auto field = [&](std::size_t i) -> std::string_view {
    return i < w.size() && w[i] != "-" ? w[i] : std::string_view();
  };
  for (const std::string &why :
       {bad_address(number, field(1)), bad_address(number, field(2)),
        too_wide(number, field(3), to_name_s, "To: name"),
        too_wide(number, field(4), password_s, "password")})
    if (!why.empty())
      return why;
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
  return {};
}

// The longest file name a line may give: a longer one may have been cut
// with the line, and would name another file.
constexpr std::size_t file_name_s = 4001;

// A line of what the configuration remembers besides the defaults and the
// addresses: the files of a run that names none, and the from-name. Gives
// why it cannot be taken, or an empty text; false in `known` when the
// keyword is none of them.
std::string remembered_line(std::string_view keyword, std::string_view value,
                            long number, bool &known) {
  known = true;
  std::string *file = keyword == "AREAFILE"      ? &settings.area_file
                      : keyword == "TOSSERFILE"  ? &settings.tosser_file
                      : keyword == "HUSKYCONFIG" ? &settings.husky_config
                                                 : nullptr;
  if (file) {
    if (std::string why = too_wide(number, value, file_name_s, "file name");
        !why.empty())
      return why;
    *file = value;
    if (!settings.tosser_file.empty() && !settings.husky_config.empty())
      return line_refusal(number, ": TosserFile and HuskyConfig both name the "
                                  "tosser file");
    return {};
  }
  if (keyword == "FROM") {
    if (std::string why = too_wide(number, value, to_name_s, "From name");
        !why.empty())
      return why;
    settings.from = value;
    return {};
  }
  known = false;
  return {};
}

// Takes the code page of a Charset line when the system converts it;
// gives why not, or an empty text.
std::string known_code_page(long number, std::string_view name,
                            config_read &r) {
  result<std::array<std::string, 256>> chars = code_page_chars(name);
  if (name.empty() || !chars || name.size() >= decltype(charset)::capacity)
    return line_refusal(number, ": Charset " + std::string(name) +
                                    " is no code page this system converts");
  charset = name;
  r.code_page = *chars;
  return {};
}

// Interprets one configuration line, the `number`th; gives why it cannot be
// taken, or an empty text.
std::string search_for_keywords(std::string_view line, long number,
                                config_read &r) {
  std::vector<std::string_view> w = words(line);
  if (w.empty())
    return {};
  std::string_view value = value_after(line, w[0]);
  std::string keyword = upper(w[0]);
  bool remembered = false;
  if (std::string why = remembered_line(keyword, value, number, remembered);
      remembered)
    return why;
  if (keyword == "AREAPATH")
    base.path = value;
  else if (keyword == "TYPE")
    base.tip = value;
  else if (keyword == "ACCESS")
    base.msgaccess = value;
  else if (keyword == "KEYS") {
    base.key = value;
    r.keys = true;
  } else if (keyword == "MESSAGES")
    base.renum_max = value;
  else if (keyword == "ATTRIBUTE")
    base.attrib = value;
  else if (keyword == "OTHER")
    base.other = value;
  else if (keyword == "NETPATH")
    base.netpath = value;
  else if (keyword == "CHARSET") {
    if (std::string why = known_code_page(number, value, r); !why.empty())
      return why;
  } else if (int n = address_entry(keyword); n >= 0) {
    std::string why = fill_entry(fido[static_cast<std::size_t>(n)], w, number);
    if (!why.empty())
      return why;
    total_aka = n == 0 ? 0 : std::max(total_aka, n);
  }
  return {};
}

config_read unusable(std::string why) {
  config_read r;
  r.state = config_state::unusable;
  r.why = std::move(why);
  return r;
}

} // namespace

config_read load_config_file(const std::string &path) {
  result<std::string> name = find_name(path);
  if (!name)
    return unusable("Can't read TOLLIVAN.CFG: " + name.error().text());
  text_reader file;
  if (failure why = file.open(*name)) {
    if (why.is(sys_error::missing))
      return {};
    return unusable("Can't read TOLLIVAN.CFG: " + why.text());
  }
  if (!file.regular())
    return unusable("TOLLIVAN.CFG is not a regular file");
  config_read r;
  r.state = config_state::loaded;
  long number = 0;
  file.watch_for(';');
  for (std::string line; file.next(line, line_keep);) {
    ++number;
    // A NUL would end the value in any reader of ours or the peers'.
    if (file.saw_nul())
      return unusable(line_refusal(number, " holds a NUL byte"));
    if (file.saw_watched())
      continue; // a comment line
    std::erase(line, '\r');
    if (file.ended() && line.empty())
      break; // a last line without its line end counts only when not empty
    if (std::string why = search_for_keywords(line, number, r); !why.empty())
      return unusable(why);
  }
  if (file.failed())
    return unusable("Can't read TOLLIVAN.CFG: " + file.error().text());
  return r;
}

} // namespace tollivan
