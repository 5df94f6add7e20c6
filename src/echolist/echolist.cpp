// Reading an uplink's echo list. Lists come in many layouts (one blank or
// tabs between tag and description, tags padded to a column); what they
// share is that the first word of an echo's line is its tag. A line whose
// first word is no tag (a file echo list's, a reversed column, a separator)
// is simply not an echo: it is counted, so the sysop can tell.
#include "echolist/echolist.h"

#include "model/rules.h"

#include "model/model.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tollivan {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && blank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && blank(s.back()))
    s.remove_suffix(1);
  return s;
}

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
      trimmed(std::string_view(t).substr(begin, end - begin));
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
  rest = trimmed(rest);
  echoes.push_back({tag, rest.substr(0, utf8_fit(rest, info_s - 1))});
}

// Drops every listing of a tag but its first, keeping the list's order.
// Tags are told apart by their hashes: one bit for each hash in a table
// eight times the list's size finds the few tags whose bit another tag
// shares, and only those are sorted by their hashes and compared. A list of
// thousands is sifted in one pass rather than sorted whole.
void echo_list::drop_duplicates() {
  std::size_t n = echoes.size();
  std::vector<std::size_t> hashes;
  hashes.reserve(n);
  const std::size_t bits = 8 * n + 1;
  std::vector<bool> seen(bits, false), shared(bits, false);
  for (const listed_echo &e : echoes) {
    std::size_t h = std::hash<std::string_view>{}(e.tag);
    hashes.push_back(h);
    std::size_t bit = h % bits;
    if (seen[bit])
      shared[bit] = true;
    seen[bit] = true;
  }
  // The suspects, each as its hash and its position: sorted, a tag's
  // listings stand together, its first one first.
  std::vector<std::pair<std::size_t, std::size_t>> suspects;
  for (std::size_t i = 0; i < n; ++i)
    if (shared[hashes[i] % bits])
      suspects.emplace_back(hashes[i], i);
  std::sort(suspects.begin(), suspects.end());
  std::vector<bool> twice(n, false);
  for (std::size_t run = 0; run < suspects.size();) {
    std::size_t end = run + 1;
    while (end < suspects.size() && suspects[end].first == suspects[run].first)
      ++end;
    for (std::size_t j = run + 1; j < end; ++j)
      for (std::size_t k = run; k < j; ++k)
        if (echoes[suspects[j].second].tag == echoes[suspects[k].second].tag)
          twice[suspects[j].second] = true;
    run = end;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (!twice[i])
      echoes[kept++] = echoes[i];
  echoes.resize(kept);
}

void echo_list::add(std::string_view tag, std::string_view description) {
  std::string &t = text_.emplace_back(upper(tag) + std::string(description));
  std::string_view v = t;
  echoes.push_back({v.substr(0, tag.size()), v.substr(tag.size())});
}

std::string printable(std::string_view description) {
  std::string out(description);
  for (char &c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      c = ' ';
  return out;
}

bool tag_matches(std::string_view mask, std::string_view tag) {
  // The usual backtracking match: on a mismatch the latest '*' takes one
  // more character.
  std::size_t m = 0, t = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  auto same = [](char a, char b) { return ascii_upper(a) == ascii_upper(b); };
  while (t < tag.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = t;
    } else if (m < mask.size() && (mask[m] == '?' || same(mask[m], tag[t]))) {
      ++m;
      ++t;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*')
    ++m;
  return m == mask.size();
}

bool read_echo_list(const std::string &name, echo_list &list,
                    std::string &why) {
  list = {};
  std::optional<std::string> file = find_name(name);
  text_reader r;
  if (!file || !r.open(*file)) {
    why = std::strerror(errno);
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
    why = std::strerror(errno);
    return false;
  }
  list.finish();
  return true;
}

} // namespace tollivan
