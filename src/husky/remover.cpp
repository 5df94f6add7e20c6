// Taking EchoArea and LocalArea lines out of a file of a Husky
// configuration, by the rules fidoconfig reads it by (see reader.cpp):
// - A line is commented out with the comment character in force where it
//   stands: that character in front of each of its physical lines, after
//   the line "# Taken out by Tollivan on DATE" (in that character too).
// - fidoconfig joins a line that ends in a blank and a backslash with the
//   next one before it looks for comments, so a commented line that ended
//   so would take the line after it into the comment. Each physical line
//   of a continued line therefore gets the comment character after that
//   backslash as well, and stands alone.
// - A line whose reading depends on the branch fidoconfig takes (inside a
//   conditional block, in a file included from one, or where a commentChar
//   inside one may be in force) stays as it is.
#include "husky/husky.h"

#include "model/removal.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tollivan {

namespace {

// Where a physical line that fidoconfig goes on with in the next one ends as
// it reads it (the line up to a NUL, its CRs dropped, ends in a blank and a
// backslash): just after that backslash. npos for a line that ends there.
std::size_t continued_at(std::string_view text) {
  std::string_view read = text.substr(0, text.find('\0'));
  std::size_t last = read.find_last_not_of('\r');
  if (last == std::string_view::npos || last == 0 || read[last] != '\\')
    return std::string_view::npos;
  std::size_t before = read.find_last_not_of('\r', last - 1);
  if (before == std::string_view::npos || read[before] != ' ')
    return std::string_view::npos;
  return last + 1;
}

// Why a line of husky_hold stays, to follow "line N".
std::string held_because(husky_hold hold) {
  switch (hold) {
  case husky_hold::in_block:
    return " stands inside a conditional block";
  case husky_hold::included:
    return " stands in a file included from inside a conditional block";
  case husky_hold::comment_maybe:
    return " may be read with the comment character of a commentChar inside "
           "a conditional block";
  case husky_hold::none:
    break;
  }
  return {};
}

// The bytes with the lines of each area of `taken` (in file order)
// commented out.
std::string comment_lines(std::string_view bytes,
                          const std::vector<const husky_area *> &taken,
                          std::string_view date) {
  std::string_view eol = own_line_end(bytes);
  std::string out;
  out.reserve(bytes.size() + taken.size() * 64);
  auto next = taken.begin(); // the first area not yet passed
  byte_lines lines(bytes);
  std::string_view text, end;
  for (std::size_t n = 1; lines.next(text, end); ++n) {
    while (next != taken.end() && (*next)->echo.last < n)
      ++next;
    if (next == taken.end() || (*next)->echo.first > n) {
      out += text;
      out += end;
      continue;
    }
    char comment = (*next)->comment;
    if ((*next)->echo.first == n) {
      out += taken_out_note(comment, date);
      out += eol;
    }
    out += comment;
    std::size_t at = continued_at(text);
    if (at == std::string_view::npos) {
      out += text;
    } else {
      out += text.substr(0, at);
      out += comment;
      out += text.substr(at);
    }
    out += end;
  }
  return out;
}

} // namespace

removal remove_from_husky_file(std::string_view bytes,
                               const std::vector<husky_area> &areas,
                               const std::vector<std::string> &tags,
                               std::string_view date) {
  std::vector<defined_echo> defined;
  defined.reserve(areas.size());
  std::unordered_map<std::size_t, const husky_area *> at_line;
  for (const husky_area &a : areas) {
    defined.push_back(a.echo);
    at_line.emplace(a.echo.first, &a);
  }
  removal r = choose_definitions(defined, tags);
  std::vector<defined_echo> taken;
  std::vector<const husky_area *> lines;
  for (const defined_echo &d : r.taken) {
    const husky_area *a = at_line.at(d.first);
    if (a->hold == husky_hold::none) {
      taken.push_back(d);
      lines.push_back(a);
    } else {
      r.kept.push_back(
          {d, "line " + std::to_string(d.first) + held_because(a->hold)});
    }
  }
  r.taken = std::move(taken);
  r.bytes = comment_lines(bytes, lines, date);
  return r;
}

} // namespace tollivan
