// What an echo-list run makes of the chosen echoes with the form's answers:
// the areas to define, in list order, and why any others are not.
#pragma once

#include "model/model.h"

#include <deque>
#include <string>
#include <vector>

namespace tollivan {

struct echo_plan {
  std::vector<newarea> areas;
  std::vector<std::string> left_out; // "TAG (why)"
};

// Each chosen echo as an area with the form's answers `answers`: its tag,
// its base name taken from the tag, its description from the list, the
// path closed. An echo whose block name the area control file `ctl` has
// already (or an earlier echo of the plan takes), or whose base's file is
// longer than SQUISH.CFG reads (when `squish_cfg`), is left out.
echo_plan plan_echoes(const std::deque<listed_echo> &echoes,
                      const std::vector<bool> &chosen, const newarea &answers,
                      const known_file &ctl, bool squish_cfg);

} // namespace tollivan
