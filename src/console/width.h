// How many cells a terminal gives a character.
#pragma once

namespace tollivan {

// 2 for a wide character, 0 for a combining mark or another character of no
// width, 1 for the rest; -1 for a code point that is not printed (a control,
// an unassigned one).
int char_width(char32_t c);

} // namespace tollivan
