// The configuration loader: TOLLIVAN.CFG into `buf`, then into `base`,
// `fido` and `total_aka`.
//
// `buf` holds the file's non-comment lines in file order, as written, one
// string a line, whole however long. A line counts for a field only when its
// first word is the field's keyword, in any letter case: value lines take the
// rest of the line, address lines their next five words, each exactly as
// written (a path, a To: name or a password keeps its letter case).
#include "config/config.h"

#include "console/console.h"
#include "model/model.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tollivan {

namespace {

constexpr std::string_view blanks = " \t";

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> slurp(const std::string &name) {
  int fd = ::open(name.c_str(), O_RDONLY);
  if (fd < 0)
    return std::nullopt;
  struct stat st;
  std::optional<std::string> data;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    data.emplace();
    char chunk[4096];
    for (;;) {
      ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0)
        data.reset();
      if (n <= 0)
        break;
      data->append(chunk, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return data;
}

// Asks whether to create the missing file; never returns.
[[noreturn]] void missing_file() {
  console_clear();
  console_write("\n\n\n\n");
  console_write("\n\nError Opening TOLLIVAN.CFG file!!!\n\n");
  for (;;) {
    console_write("\n\nWould you like to create one?  [Y/n]  ");
    int key = console_key_echo();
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

// The words of a line, split at runs of blanks and tabs.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  for (std::size_t at = line.find_first_not_of(blanks);
       at != std::string_view::npos; at = line.find_first_not_of(blanks, at)) {
    std::size_t end = std::min(line.find_first_of(blanks, at), line.size());
    out.push_back(line.substr(at, end - at));
    at = end;
  }
  return out;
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

// Copies the words after the keyword into the entry, as far as there are
// words; a lone "-" stands for an empty field.
void fill_entry(fidonet &e, const std::vector<std::string_view> &w) {
  auto field = [&](std::size_t i) -> std::string_view {
    return w[i] == "-" ? std::string_view() : w[i];
  };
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
  std::optional<std::string> data = slurp(find_existing(config_name));
  if (!data)
    missing_file();
  buf.clear();
  std::string_view rest(*data);
  rest = rest.substr(0, rest.find('\x1a'));
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string line(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    std::erase(line, '\r');
    if (line.find(';') == std::string::npos)
      buf.push_back(std::move(line));
  }
  lines = static_cast<int>(buf.size());
  console_write("\n\n");
}

void search_for_keywords() {
  bool keys_seen = false;
  for (const std::string &line : buf) {
    std::vector<std::string_view> w = words(line);
    if (w.empty())
      continue;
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
      keys_seen = true;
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
  if (!keys_seen)
    base.key = "    ";
}

} // namespace tollivan
