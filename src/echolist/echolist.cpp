// Reading an uplink's echo list. Lists come in many layouts (one blank or
// tabs between tag and description, tags padded to a column, DOS, Unix or
// old Mac line ends); what they share is that the first word of an echo's
// line is its tag. A line whose first word is no tag (a file echo list's, a
// reversed column, a separator) is simply not an echo: it is counted, so
// the sysop can tell. The list is read byte by byte as it comes, keeping of
// each line only what its echo keeps.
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

// What a line's description keeps while the line is read: the form's field,
// and the few bytes after it that tell whether a UTF-8 character at its end
// is whole.
constexpr std::size_t description_kept = info_s - 1 + 4;

// The room of each chunk the list keeps its echoes in.
constexpr std::size_t chunk_room = 64 << 10;

constexpr bool line_end(char c) { return c == '\n' || c == '\r'; }

// Where the run of bytes from `i` that `in_run` holds ends in `s`.
template <class Pred>
std::size_t run_end(std::string_view s, std::size_t i, Pred in_run) {
  while (i < s.size() && in_run(s[i]))
    ++i;
  return i;
}

} // namespace

bool echo_list::take_piece(std::string_view piece) {
  if (ended_)
    return false;
  std::size_t eof = piece.find('\x1a');
  ended_ = eof != std::string_view::npos;
  piece = piece.substr(0, eof);
  auto not_end = [](char c) { return !line_end(c); };
  auto blank = [](char c) { return is_blank(c); };
  auto word = [](char c) { return !line_end(c) && !is_blank(c); };
  for (std::size_t i = 0; i < piece.size();) {
    char c = piece[i];
    if (line_end(c)) {
      // The LF of a CR LF ends no second line.
      if (c == '\r' || !after_cr_)
        end_line();
      after_cr_ = c == '\r';
      ++i;
      continue;
    }
    after_cr_ = false;
    in_line_ = true;
    // Each step takes a run of bytes of the line up to where its place
    // changes or the piece ends.
    std::size_t end = i;
    switch (at_) {
    case place::start:
      end = run_end(piece, i, blank);
      if (end < piece.size() && word(piece[end]))
        at_ = piece[end] == ';' || piece[end] == '%' || piece[end] == '#'
                  ? place::skip
                  : place::tag;
      break;
    case place::tag: {
      end = run_end(piece, i, word);
      std::string_view w = piece.substr(i, end - i);
      std::size_t room = tag_max - tag_.size();
      for (char t : w.substr(0, room))
        tag_ += ascii_upper(t);
      tag_long_ = tag_long_ || w.size() > room;
      if (end < piece.size() && is_blank(piece[end]))
        at_ = place::gap;
      break;
    }
    case place::gap:
      end = run_end(piece, i, blank);
      if (end < piece.size() && word(piece[end]))
        at_ = place::description;
      break;
    case place::description: {
      end = run_end(piece, i, not_end);
      std::string_view d = piece.substr(i, end - i);
      std::size_t room = description_kept - description_.size();
      description_.append(d.substr(0, room));
      more_ = more_ ||
              (d.size() > room && d.substr(room).find_first_not_of(blanks) !=
                                      std::string_view::npos);
      break;
    }
    case place::skip:
      end = run_end(piece, i, not_end);
      break;
    }
    i = end;
  }
  return !ended_;
}

void echo_list::finish() {
  if (in_line_)
    end_line();
  drop_duplicates();
}

// The line read is complete: an echo when its first word is a tag, else a
// line skipped, unless it was empty or a comment.
void echo_list::end_line() {
  ++lines_;
  if (at_ != place::start && at_ != place::skip) {
    if (!tag_long_ && valid_tag(tag_)) {
      // Trailing blanks are no part of a description that ends here.
      std::string_view d = more_ ? description_ : trim(description_);
      d = d.substr(0, utf8_fit(d, info_s - 1));
      std::string_view tag = keep(tag_);
      echoes.push_back({tag, keep(d)});
    } else {
      if (skipped_at.size() < skipped_shown)
        skipped_at.push_back(lines_);
      ++skipped;
    }
  }
  at_ = place::start;
  in_line_ = false;
  tag_.clear();
  tag_long_ = false;
  description_.clear();
  more_ = false;
}

// Keeps the bytes where they will not move again; a view of them.
std::string_view echo_list::keep(std::string_view bytes) {
  if (kept_.empty() ||
      kept_.back().capacity() - kept_.back().size() < bytes.size())
    kept_.emplace_back().reserve(std::max(chunk_room, bytes.size()));
  std::string &chunk = kept_.back();
  std::size_t at = chunk.size();
  chunk.append(bytes);
  return std::string_view(chunk).substr(at);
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
  std::string_view kept_tag = keep(upper(tag));
  echoes.push_back({kept_tag, keep(description)});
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
