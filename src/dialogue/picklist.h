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

// What a pick list offers besides choosing the echoes one at a time.
struct pick_offer {
  bool all = true; // the key `a`, which chooses every echo
};

// The pick list of the echoes of `list`, read from the file `shown_name`;
// an echo marked in `defined` is shown with '=' and cannot be chosen. Gives
// which echoes are chosen once Enter is pressed, or nothing when the sysop
// ends the run (Esc or q).
std::optional<std::vector<bool>>
pick_echoes(const std::deque<listed_echo> &echoes,
            const std::vector<bool> &defined, std::string_view shown_name,
            pick_offer offer = {});

// The echoes one a line, as a transcript gets them (for a dumb terminal,
// which shows no pick list): the mark ('=' defined already), the tag and
// the description, in the pick list's columns.
void list_echoes(const std::deque<listed_echo> &echoes,
                 const std::vector<bool> &defined);

} // namespace tollivan
