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

// How an echo of a list stands in the files of a run, as its mark shows
// it, and which choices take it.
enum class echo_state : unsigned char {
  fresh,      // ' ' no file defines it: every choice takes it
  unfinished, // '+' an interrupted run chose it and a file still lacks it:
              //     every choice takes it
  partial,    // '~' a file defines it and another lacks it: taken by hand
              //     only (Space or a mask), never by "all"
  defined,    // '=' every file defines it: never taken
};
char mark_of(echo_state s);
// Whether choosing "all" (the key a, an empty choice line) takes it.
bool taken_by_all(echo_state s);
// Whether it can be chosen at all.
bool choosable(echo_state s);

// The echoes that the tag masks of `line` choose ('*' and '?', separated by
// blanks, regardless of letter case): every match that can be chosen, or,
// for a line without a mask, every echo that "all" takes.
std::vector<bool> choose_by_masks(std::string_view line,
                                  const std::deque<listed_echo> &echoes,
                                  const std::vector<echo_state> &states);

} // namespace tollivan
