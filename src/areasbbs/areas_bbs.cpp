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

failure read_areas_bbs(const std::string &file, known_file &f,
                       std::int64_t from) {
  // A line neither empty nor a comment; what was added comes after one.
  bool content_seen = from > 0;
  file_state st;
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
      f.crlf, from, &st);
  if (!why)
    f.seen = {file, st.id.device, st.id.inode, st.size};
  return why;
}

failure areas_bbs_bases(const std::string &file,
                        const std::unordered_set<std::string> &tags,
                        base_map &out) {
  bool crlf = false;
  return read_lines(
      file, kept_line,
      [&](std::string_view l, bool) {
        std::vector<std::string_view> w = words(l);
        if (w.empty() || w[0][0] == ';')
          return;
        bool squish = w[0][0] == '$';
        if (w[0] == "$")
          w.erase(w.begin());
        else if (squish)
          w[0].remove_prefix(1);
        if (w.size() < 2 || !tags.contains(upper(w[1])))
          return;
        out.emplace(upper(w[1]), defined_base{unclosed(w[0]), squish, false});
      },
      crlf);
}

std::string areas_line(const area_def &a) {
  const newarea &v = a.values;
  std::string l = "\n";
  if (squish_base(v))
    l += "$";
  // AREAS.BBS names a *.MSG folder without its closing separator.
  l += base_file(a, false);
  l += " ";
  l += v.msgname;
  l += " ";
  if (has(v.bast, '1') && a.entry)
    l += a.entry->hub;
  l += "\n";
  return l;
}

} // namespace tollivan
