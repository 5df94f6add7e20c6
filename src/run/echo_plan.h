// What an echo-list run makes of the chosen echoes with the form's answers:
// the echoes to define, in list order, what each file of the run lacks of
// them, and why any others are not defined. The areas are made from the
// answers one at a time, when a writer comes to them, so that a plan of
// many echoes holds no record per echo.
#pragma once

#include "model/model.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

struct echo_plan {
  std::vector<std::size_t> echoes;   // their places in the list
  std::vector<bool> block_due;       // the area control file lacks it
  std::vector<bool> line_due;        // the tosser file lacks it
  std::vector<std::string> left_out; // "TAG (why)"
};

// The area of each planned echo: the form's answers with the echo's tag,
// its base name taken from the tag, its description from the list (see
// printable()) and the path closed; an echo that a file of the run defines
// already takes the base (and its format) from there, so that the BBS and
// the tosser read the same base.
class planned_areas {
public:
  planned_areas(const echo_plan &plan, const std::deque<listed_echo> &echoes,
                const newarea &answers, const base_map &bases);
  std::size_t size() const { return plan_.echoes.size(); }
  // The i-th area of the plan; valid until the next call.
  const newarea &at(std::size_t i);
  // The base the i-th area takes from an existing definition; empty for
  // none.
  std::string_view base(std::size_t i) const;

private:
  const echo_plan &plan_;
  const std::deque<listed_echo> &echoes_;
  const base_map &bases_;
  newarea answers_, area_;
};

// Each chosen echo with the form's answers `answers`, and what each file
// lacks of it: the block when the area control file `ctl` does not define
// its tag, the line when the tosser file `tosser` (if any) does not. An
// echo whose block the file lacks and whose block name it has already (or
// an earlier echo of the plan takes), or whose SQUISH.CFG line would name
// a base longer than Squish reads (when `squish_cfg`), is left out.
echo_plan plan_echoes(const std::deque<listed_echo> &echoes,
                      const std::vector<bool> &chosen, const newarea &answers,
                      const known_file &ctl, const known_file *tosser,
                      const base_map &bases, bool squish_cfg);

} // namespace tollivan
