// What an answer of the area form must be to reach the files as typed: each
// word goes into lines that Squish, fidoconfig, CrashMail and the Maximus
// compiler split at blanks and cut at their comment characters. And the tag
// masks that choose echoes from a list.
#pragma once

#include "model/model.h"

#include <cstddef>
#include <deque>
#include <string_view>
#include <vector>

namespace tollivan {

// The longest echo tag.
inline constexpr std::size_t tag_max = 30;

// An echo tag: 1 to 30 printable ASCII characters other than / \ ; % " ` [
// and ], not beginning with "-", and neither "." nor "..". A message base
// name follows the same rule.
bool valid_tag(std::string_view tag);
// A word that no reader cuts or splits: no blank, tab, ; % " ` [ or ].
bool plain_word(std::string_view s);
// One or more decimal digits and nothing else.
bool all_digits(std::string_view s);

// True when `tag` matches `mask`, where '*' stands for any run of
// characters and '?' for any one, regardless of letter case.
bool tag_matches(std::string_view mask, std::string_view tag);

// The echoes that the tag masks of `line` choose ('*' and '?', separated by
// blanks, regardless of letter case): every match not defined, or, for a
// line without a mask, every echo not defined.
std::vector<bool> choose_by_masks(std::string_view line,
                                  const std::deque<listed_echo> &echoes,
                                  const std::vector<bool> &defined);

} // namespace tollivan
