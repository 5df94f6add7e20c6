// What an echo-list run makes of the chosen echoes with the form's answers:
// the echoes to define, in list order, and why any others are not. The
// areas are made from the answers one at a time, when a writer comes to
// them, so that a plan of many echoes holds no record per echo.
#pragma once

#include "model/model.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace tollivan {

struct echo_plan {
  std::vector<std::size_t> echoes;   // their places in the list
  std::vector<std::string> left_out; // "TAG (why)"
};

// The area of each planned echo: the form's answers with the echo's tag,
// its base name taken from the tag, its description from the list (see
// printable()) and the path closed.
class planned_areas {
public:
  planned_areas(const echo_plan &plan, const std::deque<listed_echo> &echoes,
                const newarea &answers);
  std::size_t size() const { return plan_.echoes.size(); }
  // The i-th area of the plan; valid until the next call.
  const newarea &at(std::size_t i);

private:
  const echo_plan &plan_;
  const std::deque<listed_echo> &echoes_;
  newarea area_;
};

// Each chosen echo with the form's answers `answers`. An echo whose block
// name the area control file `ctl` has already (or an earlier echo of the
// plan takes), or whose base's file is longer than SQUISH.CFG reads (when
// `squish_cfg`), is left out.
echo_plan plan_echoes(const std::deque<listed_echo> &echoes,
                      const std::vector<bool> &chosen, const newarea &answers,
                      const known_file &ctl, bool squish_cfg);

} // namespace tollivan
