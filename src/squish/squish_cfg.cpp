// SQUISH.CFG: the tags its area lines define, read once before the first
// area is confirmed, and the line for a new area, set off by an empty line.
#include "squish/squish_cfg.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

namespace {

// What is looked at of a line: far more than a keyword and a tag.
constexpr std::size_t kept_line = 1024;

// Room for a whole line, so that it is built without growing.
constexpr std::size_t line_room = 192;

// An EchoArea line's words after the keyword hold Squish's passthru flag.
bool passthru(const std::vector<std::string_view> &w) {
  return std::find(w.begin() + std::min<std::size_t>(w.size(), 2), w.end(),
                   "-0") != w.end();
}

} // namespace

bool squish_area_keyword(std::string_view w) {
  for (std::string_view k :
       {"EchoArea", "NetArea", "LocalArea", "BadArea", "DupeArea"})
    if (iequals(w, k))
      return true;
  return false;
}

failure read_squish_cfg(const std::string &file, known_file &f,
                        std::int64_t from) {
  file_state st;
  failure why = read_lines(
      file, kept_line,
      [&](std::string_view l, bool cut) {
        auto [first, rest] = next_word(l);
        if (first.empty() || first[0] == ';' || first[0] == '%' ||
            (cut && rest.empty()))
          return;
        if (!squish_area_keyword(first))
          return;
        std::string_view tag = whole_word(rest, cut);
        f.tags.hold(tag);
        if (!iequals(first, "EchoArea"))
          f.local.hold(tag);
        else if (passthru(words(rest)))
          f.passthrough.hold(tag);
      },
      f.crlf, from, &st);
  if (!why)
    f.seen = {file, st.id.device, st.id.inode, st.size};
  return why;
}

failure squish_cfg_bases(const std::string &file,
                         const std::unordered_set<std::string> &tags,
                         base_map &out) {
  bool crlf = false;
  return read_lines(
      file, kept_line,
      [&](std::string_view l, bool) {
        std::vector<std::string_view> w = words(l);
        if (w.size() < 3 || !iequals(w[0], "EchoArea") ||
            !tags.contains(upper(w[1])))
          return;
        bool squish = std::any_of(w.begin() + 3, w.end(), [](auto flag) {
          return flag.starts_with("-$");
        });
        out.emplace(upper(w[1]), defined_base{unclosed(w[2]), squish, false});
      },
      crlf);
}

std::string echoarea_line(const area_def &a) {
  const newarea &v = a.values;
  std::string l;
  l.reserve(line_room);
  l = "\nEchoArea ";
  l += v.msgname;
  l += " ";
  l += base_file(a);
  l += " ";
  if (squish_base(v)) {
    l += " -$";
    l += has(v.other, '8') ? "D" + a.details.days.str()
                           : "M" + v.renum_max.str();
  }
  // Strip private flags follow the attribute the area has, typed or taken
  // as the default.
  if (has(v.attrib, '3'))
    l += " -s ";
  if (has(v.attrib, '1'))
    l += " -s ";
  if (has(v.bast, '1')) {
    l += " -p";
    if (a.entry)
      l += a.entry->node;
    l += " ";
    if (a.entry)
      l += a.entry->hub;
  }
  l += "\n";
  return l;
}

} // namespace tollivan
