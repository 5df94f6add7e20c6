// The readers of the files a run extends: the input's first byte chooses the
// kind of file (area control file, SQUISH.CFG, AREAS.BBS) and whether a
// comment line goes first that makes the rest cross the reader's 64 KB
// pieces; the other bytes are the file. What the run learns of it (line
// end, dialect, echo tags, area names) must equal a plain reading of the
// same bytes, all at once, line by line, by the rules each file's reader
// follows: message divisions name the areas inside them, and in AREAS.BBS
// the first line of content is the origin line when it holds a "!", only
// ";" begins a comment, and a "$" with a blank after it still marks a
// Squish area whose tag follows the path.
#include "model/model.h"
#include "platform/platform.h"
#include "run/files.h"

#include "fuzzing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

using namespace tollivan;
using fuzzing::check;
using fuzzing::enter_scratch_folder;

namespace {

// ---- the plain reading ------------------------------------------------------

struct reading {
  bool crlf = native_crlf;
  bool msgarea = false;
  std::set<std::string> tags, names;
};

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char &c : out)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool same(std::string_view a, std::string_view b) {
  return upper_ascii(a) == upper_ascii(b);
}

// The words of a line, each with whether it ends where the line ends.
struct word {
  std::string_view text;
  bool last;
};

std::vector<word> split(std::string_view l) {
  std::vector<word> out;
  std::size_t i = 0;
  while (i < l.size()) {
    while (i < l.size() && blank(l[i]))
      ++i;
    std::size_t b = i;
    while (i < l.size() && !blank(l[i]))
      ++i;
    if (i > b)
      out.push_back({l.substr(b, i - b), i == l.size()});
  }
  return out;
}

// Only a line's first 1024 bytes are looked at: a word that ends where a
// longer line's kept part ends may go on, and is not taken (a keyword so cut
// leaves the line unread).
reading plain_reading(std::string_view data, file_kind kind) {
  constexpr std::size_t kept = 1024;
  reading r;
  std::size_t nl = data.find('\n');
  if (nl != std::string_view::npos)
    r.crlf = nl > 0 && data[nl - 1] == '\r';
  bool area = false, msgarea = false;
  bool content_seen = false;          // AREAS.BBS: its first line of content
  std::vector<std::string> divisions; // the message divisions open here
  for (std::size_t start = 0; start < data.size();) {
    std::size_t end = data.find('\n', start);
    if (end == std::string_view::npos)
      end = data.size();
    std::string_view l = data.substr(start, end - start);
    start = end + 1;
    bool cut = l.size() > kept;
    l = l.substr(0, kept);
    if (!l.empty() && l.back() == '\r')
      l.remove_suffix(1);
    std::vector<word> w = split(l);
    if (w.empty() || w[0].text[0] == ';' ||
        (w[0].text[0] == '%' && kind != file_kind::areas_bbs))
      continue;
    if (cut && w[0].last)
      continue;
    std::string second;
    if (w.size() > 1 && !(cut && w[1].last))
      second = upper_ascii(w[1].text);
    auto add = [&](std::set<std::string> &to) {
      if (!second.empty())
        to.insert(second);
    };
    std::string_view first = w[0].text;
    switch (kind) {
    case file_kind::area_control:
      if (same(first, "Area")) {
        area = true;
        add(r.names);
      } else if (same(first, "MsgArea")) {
        msgarea = true;
        std::string prefix;
        for (const std::string &d : divisions)
          prefix += d + ".";
        if (!second.empty())
          r.names.insert(prefix + second);
      } else if (same(first, "MsgDivisionBegin")) {
        msgarea = true;
        divisions.push_back(second);
      } else if (same(first, "MsgDivisionEnd")) {
        if (!divisions.empty())
          divisions.pop_back();
      } else if (same(first, "FileArea") || same(first, "FileDivisionBegin")) {
        msgarea = true;
      } else if (same(first, "MsgName") || same(first, "Tag")) {
        add(r.tags);
      }
      break;
    case file_kind::squish_cfg:
      for (const char *k :
           {"EchoArea", "NetArea", "LocalArea", "BadArea", "DupeArea"})
        if (same(first, k))
          add(r.tags);
      break;
    case file_kind::areas_bbs:
      if (!content_seen) {
        content_seen = true;
        if (l.find('!') != std::string_view::npos)
          break; // the origin line
      }
      if (first == "$") {
        if (w.size() > 2)
          r.tags.insert(upper_ascii(w[2].text));
      } else {
        add(r.tags);
      }
      break;
    case file_kind::husky: // read by its own reader, fuzzed on its own
      break;
    }
  }
  r.msgarea = msgarea && !area;
  return r;
}

std::set<std::string> held(const defined_words &w) {
  std::set<std::string> out;
  for (std::string_view word : w.held_words()) {
    check(w.contains(word)); // every word is found again
    out.insert(std::string(word));
  }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  if (size == 0)
    return 0;
  enter_scratch_folder("files");
  constexpr file_kind kinds[] = {file_kind::area_control, file_kind::squish_cfg,
                                 file_kind::areas_bbs};
  file_kind kind = kinds[data[0] % 3];
  std::string bytes;
  if (data[0] & 0x80) {
    // A comment line that ends a little before the first 64 KB piece does.
    std::size_t room = (data[0] & 0x7c) * 4;
    bytes.assign(65536 - room - 2, ';');
    bytes += (data[0] & 0x40) ? "\r\n" : "\n";
  }
  bytes.append(reinterpret_cast<const char *>(data + 1), size - 1);
  const std::string name = "extended.txt";
  {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  reset_state();
  check(know_file(name, kind).empty());
  const known_file &f = known_as(name, kind);
  reading want = plain_reading(bytes, kind);
  check(f.crlf == want.crlf);
  check(f.msgarea == want.msgarea);
  check(held(f.tags) == want.tags);
  check(held(f.names) == want.names);
  return 0;
}
