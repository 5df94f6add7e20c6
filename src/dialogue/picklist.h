// Choosing echoes from a list: the pick list on a terminal, tag masks from a
// byte stream.
#pragma once

#include "model/model.h"
#include "model/rules.h"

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
// each echo shows the mark of its state in the files of the run and can be
// chosen as that state allows (see echo_state), and one marked in `linked`
// (empty when the list says nothing of links) 'L', linked at the uplink
// already. Gives which echoes are chosen once Enter is pressed, or nothing
// when the sysop ends the run (Esc or q).
std::optional<std::vector<bool>>
pick_echoes(const std::deque<listed_echo> &echoes,
            const std::vector<echo_state> &states,
            const std::vector<bool> &linked, std::string_view shown_name,
            pick_offer offer = {});

// What the marks of `states` and `linked` stand for, with their counts, as
// the pick list's heading and a transcript give them after the count of
// echoes: ", = 12 defined, + 3 unfinished, ~ 2 in one file, L 4 linked at
// the uplink"; empty when no echo has a mark.
std::string marks_legend(const std::vector<echo_state> &states,
                         const std::vector<bool> &linked = {});

// The echoes one a line, as a transcript gets them (for a dumb terminal,
// which shows no pick list): the mark of each one's state, 'L' for one
// marked in `linked`, the tag and the description, in the pick list's
// columns.
void list_echoes(const std::deque<listed_echo> &echoes,
                 const std::vector<echo_state> &states,
                 const std::vector<bool> &linked);

} // namespace tollivan
