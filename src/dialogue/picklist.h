// Choosing echoes from a list: the pick list on a terminal, tag masks from a
// byte stream.
#pragma once

#include "model/model.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// The pick list of the echoes of `list`, read from the file `shown_name`;
// an echo marked in `defined` is shown with '=' and cannot be chosen, one
// marked in `linked` (empty when the list says nothing of links) with 'L',
// linked at the uplink already. Gives which echoes are chosen once Enter is
// pressed, or nothing when the sysop ends the run (Esc or q).
std::optional<std::vector<bool>>
pick_echoes(const std::deque<listed_echo> &echoes,
            const std::vector<bool> &defined, const std::vector<bool> &linked,
            std::string_view shown_name);

// The echoes one a line, as a transcript gets them (for a dumb terminal,
// which shows no pick list): the mark ('=' defined already), 'L' for one
// marked in `linked`, the tag and the description, in the pick list's
// columns.
void list_echoes(const std::deque<listed_echo> &echoes,
                 const std::vector<bool> &defined,
                 const std::vector<bool> &linked);

} // namespace tollivan
