// What the reply reader shares with the dialect of each robot: the lines of
// a reply's text with their places, and the small helpers every dialect
// reads them with. Each dialect file holds its robot's tables (subjects,
// status words, fixed lines) and the reader that goes through them.
#pragma once

#include "areafix/replies.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tollivan::reply_dialects {

// A line of a reply's text, without its line end, and where it stands.
struct text_line {
  std::string_view text;
  line_at at;
};

// What each robot's dialect provides.
struct dialect {
  robot who;
  // The message's marks when it is this robot's reply; nothing when not.
  std::optional<part_marks> (*recognise)(const stored_text &m);
  // Takes off the lines of one part that only frame it: its split marks
  // and its tail. `marks` are the part's.
  void (*content)(const part_marks &marks, std::vector<text_line> &lines);
  // Reads the content lines of all parts of a reply into `r`, whose kind
  // and record it fills in.
  void (*read)(const part_marks &marks, std::span<const text_line> lines,
               reply &r);
};

const dialect &hpt();
const dialect &sbbsecho();
const dialect &crashmail();

// Counts a line as not understood.
void not_understood(reply &r, const text_line &l);
// True for a line of blanks only, or none.
bool empty_line(std::string_view s);
// True for a control line left in the text (0x01 ...).
bool control_line(std::string_view s);
// The text after `prefix` when s begins with it.
std::optional<std::string_view> after(std::string_view s,
                                      std::string_view prefix);
// True when the text is an address.
bool is_address(std::string_view s);
// The whole text as a count.
std::optional<std::size_t> count_of(std::string_view s);
// Adds the result of a command for `tag`: a valid tag goes to the results,
// or to the mask results when it holds '*' or '?'; false for a tag that
// breaks the tag rule, which the caller counts as not understood.
bool add_result(reply &r, std::string_view tag, outcome status,
                std::string_view words);
// Adds an echo of a list; false for a tag that breaks the tag rule.
bool add_listed(reply &r, std::string_view tag, std::string_view description,
                bool linked);
// The value of the message's control line `name` ("PID" gives what follows
// "PID: "); empty when it has none.
std::string_view kludge(const stored_text &m, std::string_view name);
// Drops the empty lines at the end.
void drop_trailing_empty(std::vector<text_line> &lines);

} // namespace tollivan::reply_dialects
