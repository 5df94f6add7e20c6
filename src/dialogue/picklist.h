// Choosing echoes from a list: the pick list on a terminal, tag masks from a
// byte stream.
#pragma once

#include "echolist/echolist.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// The pick list of the echoes of `list`, read from the file `shown_name`;
// an echo marked in `defined` is shown with '=' and cannot be chosen. Gives
// which echoes are chosen once Enter is pressed, or nothing when the sysop
// ends the run (Esc or q).
std::optional<std::vector<bool>> pick_echoes(const echo_list &list,
                                             const std::vector<bool> &defined,
                                             std::string_view shown_name);

// The echoes that the tag masks of `line` choose ('*' and '?', separated by
// blanks, regardless of letter case): every match not defined, or, for a
// line without a mask, every echo not defined.
std::vector<bool> choose_by_masks(std::string_view line, const echo_list &list,
                                  const std::vector<bool> &defined);

// 1,234: a count as the pick list and its notes show it.
std::string grouped(std::size_t n);

} // namespace tollivan
