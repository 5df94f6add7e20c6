// Finding and taking out the area lines of AREAS.BBS, by the rules its
// reader follows: the tag is the word after the path ("$" before the path,
// with or without a blank, marks a Squish base), upper case; the first line
// of content is the origin line when it holds a "!", and is never an echo.
// A line taken out gets ";" in front, after the line "; Taken out by
// Tollivan on DATE".
//
// The origin rule makes one removal unsafe: when the first line of content
// is an echo and goes, the next line that stays becomes the first, and
// would be read as the origin line, its area lost, if it holds a "!". Then
// the first line stays, and the removal says why.
#include "areasbbs/areas_bbs.h"

#include "model/removal.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

namespace {

bool content(std::string_view first) {
  return !first.empty() && first[0] != ';';
}

bool holds_bang(std::string_view text) {
  return text.find('!') != std::string_view::npos;
}

bool taken_line(const removal &r, std::size_t n) {
  return std::any_of(r.taken.begin(), r.taken.end(),
                     [n](const defined_echo &d) { return d.first == n; });
}

// Keeps the first line of content when taking it out would make a line
// with a "!" the first.
void keep_first_area(std::string_view bytes, removal &r) {
  std::size_t first_content = 0;
  byte_lines lines(bytes);
  std::string_view text, end;
  for (std::size_t n = 1; lines.next(text, end); ++n) {
    if (!content(next_word(text).first))
      continue;
    if (first_content == 0) {
      first_content = n;
      if (holds_bang(text))
        return;
    }
    if (taken_line(r, n))
      continue;
    if (n == first_content || !holds_bang(text))
      return;
    auto first = std::stable_partition(
        r.taken.begin(), r.taken.end(),
        [&](const defined_echo &d) { return d.first != first_content; });
    for (auto d = first; d != r.taken.end(); ++d)
      r.kept.push_back({*d, "line " + std::to_string(n) +
                                " would be read as the origin line"});
    r.taken.erase(first, r.taken.end());
    return;
  }
}

} // namespace

std::vector<defined_echo> areas_bbs_echoes(std::string_view bytes) {
  std::vector<defined_echo> out;
  bool content_seen = false;
  byte_lines lines(bytes);
  std::string_view text, end;
  for (std::size_t n = 1; lines.next(text, end); ++n) {
    auto [first, rest] = next_word(text);
    if (!content(first))
      continue;
    if (!content_seen) {
      content_seen = true;
      if (holds_bang(text))
        continue;
    }
    if (first == "$")
      rest = next_word(rest).second;
    std::string tag = upper(next_word(rest).first);
    if (!tag.empty())
      out.push_back({tag, n, n});
  }
  return out;
}

std::vector<echo_facts> areas_bbs_facts(std::string_view bytes,
                                        const std::vector<defined_echo> &defs) {
  std::vector<echo_facts> out(defs.size());
  definition_lines(bytes, defs, [&](std::size_t i, std::string_view text) {
    std::vector<std::string_view> w = words(text);
    if (!w.empty() && w[0] == "$")
      w.erase(w.begin());
    else if (!w.empty() && w[0].starts_with('$'))
      w[0].remove_prefix(1);
    if (!w.empty())
      out[i].base = w[0];
    out[i].links = node_links(w, 2); // after the path and the tag
  });
  return out;
}

removal remove_from_areas_bbs(std::string_view bytes,
                              const std::vector<defined_echo> &defined,
                              const std::vector<std::string> &tags,
                              std::string_view date) {
  removal r = choose_definitions(defined, tags);
  keep_first_area(bytes, r);
  r.bytes =
      comment_out(bytes, r.taken, ";", taken_out_note(';', date), native_crlf);
  return r;
}

} // namespace tollivan
