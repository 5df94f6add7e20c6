// Reading an uplink's echo list. Lists come in many layouts (one blank or
// tabs between tag and description, tags padded to a column); what they
// share is that the first word of an echo's line is its tag. A line whose
// first word is no tag (a file echo list's, a reversed column, a separator)
// is simply not an echo: it is counted, so the sysop can tell.
#include "echolist/echolist.h"

#include "model/model.h"
#include "model/rules.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tollivan {

namespace {

// A list's lines are trimmed of a CR too: lists come with DOS line ends.
constexpr std::string_view list_blanks = " \t\r";

} // namespace

bool echo_list::take_piece(std::string_view piece) {
  if (ended_)
    return false;
  std::size_t eof = piece.find('\x1a');
  ended_ = eof != std::string_view::npos;
  piece = piece.substr(0, eof);
  std::size_t last = piece.rfind('\n');
  if (last == std::string_view::npos) {
    carry_.append(piece);
    return !ended_;
  }
  // The complete lines, the carried start of the first one included, go in
  // one string of their own; the rest waits for the next piece.
  std::string &t = text_.emplace_back();
  t.reserve(carry_.size() + last + 1);
  t.append(carry_).append(piece.substr(0, last + 1));
  carry_.assign(piece.substr(last + 1));
  for (std::size_t at = 0; at < t.size();) {
    std::size_t nl = t.find('\n', at);
    take_line(t, at, nl, ++lines_);
    at = nl + 1;
  }
  return !ended_;
}

void echo_list::finish() {
  if (!carry_.empty()) {
    std::string &t = text_.emplace_back(std::move(carry_));
    take_line(t, 0, t.size(), ++lines_);
  }
  carry_.clear();
  drop_duplicates();
}

// The line of the list's text `t` from `begin` to `end`, numbered `number`.
void echo_list::take_line(std::string &t, std::size_t begin, std::size_t end,
                          long number) {
  std::string_view line =
      trim(std::string_view(t).substr(begin, end - begin), list_blanks);
  if (line.empty() || line[0] == ';' || line[0] == '%' || line[0] == '#')
    return;
  auto [tag, rest] = next_word(line);
  if (!valid_tag(tag)) {
    if (skipped_at.size() < skipped_shown)
      skipped_at.push_back(number);
    ++skipped;
    return;
  }
  // The tag is upper-cased where it stands in the list's text.
  auto from = t.begin() + (tag.data() - t.data());
  std::transform(from, from + static_cast<std::ptrdiff_t>(tag.size()), from,
                 ascii_upper);
  rest = trim(rest, list_blanks);
  echoes.push_back({tag, rest.substr(0, utf8_fit(rest, info_s - 1))});
}

// Drops every listing of a tag but its first, keeping the list's order.
void echo_list::drop_duplicates() {
  std::unordered_set<std::string_view> seen;
  seen.reserve(echoes.size());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < echoes.size(); ++i)
    if (seen.insert(echoes[i].tag).second)
      echoes[kept++] = echoes[i];
  echoes.resize(kept);
}

void echo_list::add(std::string_view tag, std::string_view description) {
  std::string &t = text_.emplace_back(upper(tag) + std::string(description));
  std::string_view v = t;
  echoes.push_back({v.substr(0, tag.size()), v.substr(tag.size())});
}

bool read_echo_list(const std::string &name, echo_list &list,
                    std::string &why) {
  list = {};
  result<std::string> file = find_name(name);
  text_reader r;
  failure opened = file ? r.open(*file) : file.error();
  if (opened) {
    why = opened.text();
    return false;
  }
  if (!r.regular()) {
    why = "not a regular file";
    return false;
  }
  for (std::string_view piece; r.next_piece(piece);)
    if (!list.take_piece(piece))
      break;
  if (r.failed()) {
    why = r.error().text();
    return false;
  }
  list.finish();
  return true;
}

} // namespace tollivan
