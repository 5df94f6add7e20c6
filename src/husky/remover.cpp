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
// - The lines come from a reading of the whole configuration; before any is
//   commented out, the bytes are checked to hold each of them still, a
//   statement of its keyword and tag on exactly its lines.
#include "husky/husky.h"
#include "husky/words.h"

#include "model/removal.h"

#include <algorithm>
#include <cstddef>
#include <optional>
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

// The statement the lines `first` to `last` of the bytes are, and whether
// they are one: it begins after a line that does not go on, and goes on
// past no line but the last. Each line is read as fidoconfig reads it: up
// to a NUL, its CRs dropped, the backslash that continues it dropped.
class statements {
public:
  explicit statements(std::string_view bytes) : lines_(bytes) {}

  // Reads up to line `last`; false when the lines are not one statement
  // from `first` to `last`.
  bool read(std::size_t first, std::size_t last, std::string &joined) {
    joined.clear();
    std::string_view text, end;
    for (; n_ < last && lines_.next(text, end);) {
      ++n_;
      bool before = continues_;
      std::size_t at = continued_at(text);
      continues_ = at != std::string_view::npos;
      if (n_ < first)
        continue;
      if (n_ == first && before)
        return false;
      if (n_ < last && !continues_)
        return false;
      std::string_view read = text.substr(0, text.find('\0'));
      if (continues_)
        read = read.substr(0, at - 1);
      for (char c : read)
        if (c != '\r')
          joined += c;
    }
    if (n_ != last)
      return false;
    // A last line that goes on takes the next one, if there is one.
    std::string_view next, next_end;
    return !continues_ || !byte_lines(lines_).next(next, next_end);
  }

private:
  byte_lines lines_;
  std::size_t n_ = 0;      // the lines read
  bool continues_ = false; // the last of them goes on in the next
};

// Whether the bytes hold each area of `areas` (in file order) as the
// reading found it.
bool holds(std::string_view bytes,
           const std::vector<const husky_area *> &areas) {
  statements lines(bytes);
  std::string joined;
  for (const husky_area *a : areas) {
    if (!lines.read(a->echo.first, a->echo.last, joined))
      return false;
    auto [keyword, rest] = next_word(joined);
    if ((!iequals(keyword, "EchoArea") && !iequals(keyword, "LocalArea")) ||
        upper(husky_tag(next_word(rest).first)) != a->echo.tag)
      return false;
  }
  return true;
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
  std::string_view eol = own_line_end(bytes, native_crlf);
  std::string out;
  out.reserve(bytes.size() + taken.size() * 64);
  auto next = taken.begin(); // the first area not yet passed
  // The lines between areas go out as they are, in one piece.
  std::size_t kept_from = 0;
  byte_lines lines(bytes);
  std::string_view text, end;
  for (std::size_t n = 1; next != taken.end() && lines.next(text, end); ++n) {
    while (next != taken.end() && (*next)->echo.last < n)
      ++next;
    if (next == taken.end() || (*next)->echo.first > n)
      continue;
    std::size_t line_at = static_cast<std::size_t>(text.data() - bytes.data());
    out += bytes.substr(kept_from, line_at - kept_from);
    kept_from = line_at + text.size() + end.size();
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
  out += bytes.substr(kept_from);
  return out;
}

} // namespace

std::vector<echo_facts>
husky_area_facts(std::string_view bytes, const std::vector<husky_area> &areas,
                 const std::vector<std::vector<std::string>> &defaults) {
  std::vector<echo_facts> out(areas.size());
  statements lines(bytes);
  std::string joined;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const husky_area &a = areas[i];
    if (!lines.read(a.echo.first, a.echo.last, joined))
      break;
    std::vector<std::string_view> w = words(without_comment(joined, a.comment));
    bool passthrough = w.size() > 2 && iequals(w[2], "passthrough");
    if (w.size() > 2 && !passthrough)
      out[i].base = w[2];
    out[i].links = links_in(w, 3, passthrough);
    for (const std::string &link : defaults.at(a.defaults))
      if (std::find(out[i].links.begin(), out[i].links.end(), link) ==
          out[i].links.end())
        out[i].links.push_back(link);
  }
  return out;
}

std::optional<removal> remove_from_husky_file(
    std::string_view bytes, const std::vector<husky_area> &areas,
    const std::vector<std::string> &tags, std::string_view date) {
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
  if (!holds(bytes, lines))
    return std::nullopt;
  r.taken = std::move(taken);
  r.bytes = comment_lines(bytes, lines, date);
  return r;
}

} // namespace tollivan
