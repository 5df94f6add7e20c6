// How many cells a terminal gives a character.
#pragma once

#include <string_view>

namespace tollivan {

// 2 for a wide character, 0 for a combining mark or another character of no
// width, 1 for the rest; -1 for a code point that is not printed (a control,
// an unassigned one).
int char_width(char32_t c);

// The code point of a whole valid UTF-8 sequence.
char32_t decode_utf8(std::string_view seq);

// The longest start of `s` that takes at most `cells` cells, on a whole
// character: a character of no width or not printed counts as one cell, as
// the screen shows it ('?').
std::string_view fit_cells(std::string_view s, int cells);

} // namespace tollivan
