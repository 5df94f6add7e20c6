// The Husky configuration's reader and line builder. The input's first line
// is an area's description (a leading '~' makes it a local area), the rest
// the configuration `config`, in which a byte 0x01 stands for 70,000 blanks
// and 0x02 for 70,000 letters, so that lines cross the reader's 64 KB
// pieces; `more` is a copy of it, and `gone` a file that does not exist.
// What the reader learns must equal a plain reading of the same bytes, all
// at once, by fidoconfig's rules: lines joined and cut, conditional blocks,
// quoted and continued tags, EchoAreaDefaults, includes. A line built for
// the area must be one line in which no comment character that may be in
// force starts a comment, and the configuration read again with the line
// appended (after the line ends it asks for) must define its tag and
// nothing else anew.
#include "husky/husky.h"
#include "model/address.h"
#include "model/model.h"
#include "platform/platform.h"
#include "run/files.h"

#include "fuzzing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace tollivan;
using fuzzing::check;
using fuzzing::enter_scratch_folder;

namespace {

void write(const std::string &name, std::string_view bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// ---- the plain reading ------------------------------------------------------

std::vector<std::string> split(const std::string &l) {
  std::vector<std::string> out;
  std::string w;
  for (char c : l + ' ') {
    if (!blank(c)) {
      w += c;
    } else if (!w.empty()) {
      out.push_back(w);
      w.clear();
    }
  }
  return out;
}

std::string lower_ascii(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string cut_comment(const std::string &s, char c) {
  std::size_t first = s.find_first_not_of(" \t");
  if (first != std::string::npos && s[first] == c)
    return "";
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i] == c && blank(s[i - 1]) && (i + 1 == s.size() || blank(s[i + 1])))
      return s.substr(0, i);
  return s;
}

// What the plain reading finds, in the reader's terms.
struct plain_end {
  std::string name;
  bool crlf;
  int breaks;
  bool in_block;
  std::string comments;
  std::vector<std::string> default_links;
  std::string passthrough;
  std::size_t addresses, links;
};

struct plain_reading {
  explicit plain_reading(const std::map<std::string, std::string> &fs)
      : files(fs) {}

  const std::map<std::string, std::string> &files;
  std::set<std::string> tags;
  std::vector<std::string> addresses, links, unfollowed;
  std::string failure, last_area;
  std::vector<plain_end> ends;
  bool unknown = false; // an include names a file outside the fuzzed ones
  std::map<std::string, bool> seen;
  int depth = 0;
  bool maybe_file = false;
  char comment = '#';
  std::string possible = "#";
  std::vector<std::string> default_links;
  std::string passthrough;
  bool in_link = false;

  bool maybe() const { return maybe_file || depth > 0; }

  void add_tag(const std::vector<std::string> &w) {
    if (w.size() < 2)
      return;
    std::string t = w[1];
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"')
      t = t.substr(1, t.size() - 2);
    if (!t.empty())
      tags.insert(upper(t));
  }

  static bool area(const std::string &k) {
    std::string l = lower_ascii(k);
    return l == "echoarea" || l == "localarea" || l == "netmailarea" ||
           l == "badarea" || l == "dupearea";
  }

  bool address(const std::string &name, long number, const std::string &w,
               std::vector<std::string> &to) {
    if (!parse_address(w)) {
      failure = shown_name(name) + " line " + std::to_string(number) + ": " +
                w +
                " is not an address (zone:net/node[.point], each number 0 to "
                "65535): fidoconfig refuses this configuration";
      return false;
    }
    to.push_back(husky_address(w));
    return true;
  }

  void defaults(const std::string &name, const std::vector<std::string> &w) {
    std::vector<std::string> given;
    bool through = false;
    if (w.size() > 1 && lower_ascii(w[1]) != "off") {
      for (std::size_t i = 1; i < w.size(); ++i) {
        std::string o = lower_ascii(w[i]);
        if (o == "-d" && i + 1 < w.size()) {
          ++i;
          bool open =
              w[i][0] == '"' && !(w[i].size() > 1 && w[i].back() == '"');
          while (open && i + 1 < w.size()) {
            ++i;
            open = w[i].back() != '"';
          }
        } else if (o == "-a" || o == "-g") {
          ++i;
        } else if (o == "passthrough") {
          through = true;
        } else if (parse_address(w[i])) {
          given.push_back(husky_address(w[i]));
        }
      }
    }
    if (!maybe()) {
      default_links = given;
      passthrough = through ? name : "";
      return;
    }
    std::vector<std::string> kept;
    for (const std::string &l : default_links)
      if (std::find(given.begin(), given.end(), l) != given.end())
        kept.push_back(l);
    default_links = kept;
    if (through)
      passthrough = name;
  }

  bool statement(const std::string &name, long number, const std::string &s) {
    std::string l = cut_comment(s, comment);
    std::vector<std::string> w = split(l);
    if (possible.size() > 1)
      for (char c : possible)
        if (c != comment)
          if (std::vector<std::string> o = split(cut_comment(s, c));
              !o.empty() && area(o[0]))
            add_tag(o);
    if (w.empty())
      return true;
    std::string k = lower_ascii(w[0]);
    if (area(k)) {
      add_tag(w);
      if (!maybe() && (k == "echoarea" || k == "localarea"))
        last_area = name;
    } else if (k == "if" || k == "ifdef" || k == "ifndef") {
      ++depth;
    } else if (k == "endif") {
      depth = std::max(0, depth - 1);
    } else if (k == "commentchar") {
      if (w.size() > 1 &&
          std::string_view("!#$%;").find(w[1][0]) != std::string_view::npos) {
        comment = w[1][0];
        if (!maybe())
          possible = std::string(1, comment);
        else if (possible.find(comment) == std::string::npos)
          possible += comment;
      }
    } else if (k == "include") {
      std::size_t at = l.find_first_not_of(" \t") + w[0].size();
      std::string rest = l.substr(at);
      std::size_t b = rest.find_first_not_of(" \t");
      if (b != std::string::npos) {
        rest = rest.substr(b, rest.find_last_not_of(" \t") - b + 1);
        return include(name, number, rest);
      }
    } else if (k == "address") {
      if (!maybe() && w.size() > 1)
        return address(name, number, w[1], addresses);
    } else if (k == "link") {
      in_link = true;
    } else if (k == "aka") {
      if (in_link && !maybe() && w.size() > 1)
        return address(name, number, w[1], links);
    } else if (k == "echoareadefaults") {
      defaults(name, w);
    }
    return true;
  }

  bool not_followed(const std::string &from, long number,
                    const std::string &what) {
    unfollowed.push_back(shown_name(from) + " line " + std::to_string(number) +
                         " is not followed: " + what);
    return true;
  }

  bool include(const std::string &from, long number, const std::string &word) {
    std::string file = word;
    if (lower_ascii(word.substr(0, 11)) == "[configdir]")
      file = "./" + word.substr(11);
    if (file.find_first_of("[`") != std::string::npos)
      return not_followed(from, number, word);
    std::string id = file;
    while (id.starts_with("./"))
      id.erase(0, 2);
    for (std::size_t at; (at = id.find("/./")) != std::string::npos;)
      id.erase(at, 2);
    id = lower_ascii(id);
    if (id == "gone") {
      const char *reason = "No such file or directory";
      if (maybe())
        return not_followed(from, number, word + " (" + reason + ")");
      failure = "Can't read " + shown_name(file) + ": " + reason;
      return false;
    }
    if (!files.contains(id)) {
      unknown = true;
      return true;
    }
    return read(file, id);
  }

  bool read(const std::string &name, const std::string &id) {
    auto [it, first] = seen.try_emplace(id, !maybe());
    if (!first) {
      if (maybe())
        return true;
      if (it->second) {
        failure = shown_name(name) +
                  " is included twice: fidoconfig refuses this configuration";
        return false;
      }
      it->second = true;
    }
    const std::string &bytes = files.at(id);
    bool outer = maybe_file;
    maybe_file = maybe();
    bool crlf = native_crlf, crlf_seen = false;
    std::string pending;
    bool joining = false;
    long number = 0, first_line = 0;
    for (std::size_t start = 0; start < bytes.size();) {
      std::size_t nl = bytes.find('\n', start);
      std::size_t end = nl == std::string::npos ? bytes.size() : nl;
      std::string line = bytes.substr(start, end - start);
      start = end + 1;
      ++number;
      if (nl != std::string::npos && !crlf_seen) {
        crlf_seen = true;
        crlf = !line.empty() && line.back() == '\r';
      }
      line = line.substr(0, line.find('\0'));
      std::erase(line, '\r');
      if (!joining)
        first_line = number;
      if (line.size() >= 2 && line.back() == '\\' &&
          line[line.size() - 2] == ' ') {
        pending += line.substr(0, line.size() - 1);
        joining = true;
        continue;
      }
      joining = false;
      std::string s = pending + line;
      pending.clear();
      if (!statement(name, first_line, s))
        return false;
    }
    if (joining && !statement(name, first_line, pending))
      return false;
    maybe_file = outer;
    int breaks = (!bytes.empty() && bytes.back() != '\n') + joining;
    ends.push_back({name, crlf, breaks, depth > 0, possible, default_links,
                    passthrough, addresses.size(), links.size()});
    return true;
  }
};

std::set<std::string> held(const known_file &f) {
  std::vector<std::string> words = f.tags.held_words();
  for (const std::string &word : words)
    check(f.tags.contains(word)); // every word is found again
  return {words.begin(), words.end()};
}

// The reading of the real reader equals the plain one.
void compare(const known_file &f, const plain_reading &p) {
  check(f.husky.failure == p.failure);
  if (!p.failure.empty())
    return;
  check(held(f) == p.tags);
  check(f.husky.unfollowed == p.unfollowed);
  const husky_facts &h = f.husky;
  check(h.target == (p.last_area.empty() ? "config" : p.last_area));
  const plain_end *e = nullptr;
  for (const plain_end &x : p.ends)
    if (x.name == h.target)
      e = &x;
  check(e != nullptr);
  check(h.target_crlf == e->crlf && h.target_breaks == e->breaks &&
        h.target_in_block == e->in_block && h.comments == e->comments &&
        h.default_links == e->default_links && h.passthrough == e->passthrough);
  check(h.addresses ==
        std::vector<std::string>(
            p.addresses.begin(),
            p.addresses.begin() + static_cast<std::ptrdiff_t>(e->addresses)));
  check(h.links ==
        std::vector<std::string>(p.links.begin(),
                                 p.links.begin() +
                                     static_cast<std::ptrdiff_t>(e->links)));
}

// The config bytes with the stand-ins for long runs written out.
std::string expanded(std::string_view config) {
  std::string out;
  for (char c : config)
    if (c == '\x01')
      out.append(70000, ' ');
    else if (c == '\x02')
      out.append(70000, 'x');
    else
      out += c;
  return out;
}

// The line checked as fidoconfig would read it.
void check_line(const husky_entry &e, const known_file &f) {
  std::string_view line = e.line;
  check(line.size() > 1 && line.back() == '\n');
  line.remove_suffix(1);
  check(line.find_first_of(std::string_view("\r\n`[]\0", 6)) ==
        std::string_view::npos);
  for (char c : f.husky.comments)
    for (std::size_t i = 0; i < line.size(); ++i)
      check(!(line[i] == c && (i == 0 || blank(line[i - 1])) &&
              (i + 1 == line.size() || blank(line[i + 1]))));
  check(!line.ends_with(" \\"));
}

// The configuration read again after the line went in as the run appends
// it: the tag is defined, the rest read as before.
void check_appended(const husky_entry &e, const known_file &f) {
  std::string bytes(static_cast<std::size_t>(f.husky.target_breaks), '\n');
  bytes += e.line;
  std::string out;
  for (char c : bytes)
    out += c == '\n' && f.husky.target_crlf ? std::string("\r\n")
                                            : std::string(1, c);
  std::ofstream(f.husky.target, std::ios::binary | std::ios::app) << out;
  known_file again;
  again.name = "config";
  again.kind = file_kind::husky;
  read_husky(again);
  check(again.husky.failure.empty());
  std::set<std::string> tags = held(f);
  tags.insert("FUZZ.ECHO");
  check(held(again) == tags);
  check(again.husky.target == f.husky.target);
  check(again.husky.target_breaks == 0 && !again.husky.target_in_block);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  enter_scratch_folder("husky");
  std::string_view input(reinterpret_cast<const char *>(data), size);
  std::size_t nl = input.find('\n');
  std::string_view first = input.substr(0, nl);
  bool local = first.starts_with('~');
  // The form keeps no control byte and takes a Tab for a blank.
  std::string description;
  for (char c : first.substr(local ? 1 : 0))
    if (c == '\t')
      description += ' ';
    else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
      description += c;
  std::string config = nl == std::string_view::npos
                           ? std::string()
                           : expanded(input.substr(nl + 1));
  write("config", config);
  write("more", config);

  reset_state();
  base.msgname = "FUZZ.ECHO";
  base.path = "/var/msgb";
  base.tip = "SQUISH";
  base.bast = local ? "2" : "1";
  base.renum_max = "500";
  base.msginfo = description; // cut to the field, as the form keeps it
  fido[0].node = "1:2/3";
  fido[0].hub = "1:2/4";
  known_file &f = known_as("config", file_kind::husky);

  std::map<std::string, std::string> files{{"config", config},
                                           {"more", config}};
  plain_reading plain(files);
  plain.read("config", "config");
  if (!plain.unknown)
    compare(f, plain);
  if (!f.husky.failure.empty())
    return 0;
  husky_entry e = husky_line(current_area(), f);
  if (e.line.empty())
    return 0;
  check_line(e, f);
  if (!plain.unknown)
    check_appended(e, f);
  return 0;
}
