// AREAS.BBS: the tags its lines define, read once before the first area is
// confirmed, and the line for a new area, set off by an empty line.
#include "areasbbs/areas_bbs.h"

#include <string>
#include <string_view>

namespace tollivan {

namespace {

// What is looked at of a line: far more than a path and a tag.
constexpr std::size_t kept_line = 1024;

} // namespace

failure read_areas_bbs(const std::string &file, known_file &f) {
  bool content_seen = false; // a line neither empty nor a comment
  failure why = read_lines(
      file, kept_line,
      [&](std::string_view l, bool cut) {
        auto [first, rest] = next_word(l);
        if (first.empty() || first[0] == ';' || (cut && rest.empty()))
          return;
        // The first line of content holds the origin when it has a "!".
        if (!content_seen) {
          content_seen = true;
          if (l.find('!') != std::string_view::npos)
            return;
        }
        // "$" and a blank before the path still mark a Squish area: the tag
        // is the word after the path.
        std::string_view path = first, tag;
        if (first == "$") {
          auto [p, after] = next_word(rest);
          if (p.empty())
            return;
          path = p;
          tag = next_word(after).first;
        } else {
          tag = whole_word(rest, cut);
        }
        f.tags.hold(tag);
        // A path that begins with "#" (after a "$") is a passthru area's.
        if (path.starts_with('$'))
          path.remove_prefix(1);
        if (path.starts_with('#'))
          f.passthrough.hold(tag);
      },
      f.crlf);
  return why;
}

std::string areas_line(const area_def &a) {
  const newarea &v = a.values;
  std::string l = "\n";
  if (squish_base(v))
    l += "$";
  // AREAS.BBS names a *.MSG folder without its closing separator.
  l += base_file(v, false);
  l += " ";
  l += v.msgname;
  l += " ";
  if (has(v.bast, '1') && a.entry)
    l += a.entry->hub;
  l += "\n";
  return l;
}

} // namespace tollivan
