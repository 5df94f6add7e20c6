// What an answer of the area form must be to reach the files as typed: each
// word goes into lines that Squish, fidoconfig, CrashMail and the Maximus
// compiler split at blanks and cut at their comment characters.
#pragma once

#include <cstddef>
#include <string_view>

namespace tollivan {

// The longest echo tag.
inline constexpr std::size_t tag_max = 30;
// The longest word Squish reads from SQUISH.CFG: it copies each word into a
// buffer of 64 bytes.
inline constexpr std::size_t squish_word_max = 63;

// An echo tag: 1 to 30 printable ASCII characters other than / \ ; % " ` [
// and ], not beginning with "-", and neither "." nor "..". A message base
// name follows the same rule.
bool valid_tag(std::string_view tag);
// A word that no reader cuts or splits: no blank, tab, ; % " ` [ or ].
bool plain_word(std::string_view s);
// One or more decimal digits and nothing else.
bool all_digits(std::string_view s);
// s without its leading and trailing blanks.
std::string_view trim_blanks(std::string_view s);

} // namespace tollivan
