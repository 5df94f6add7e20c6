#include "run/echo_plan.h"

#include "maximus/area_file.h"
#include "squish/squish_cfg.h"

#include <algorithm>
#include <unordered_set>

namespace tollivan {

namespace {

// The answers with the path closed, as every planned area has them.
newarea closed(const newarea &answers) {
  newarea a = answers;
  close_path(a.path);
  return a;
}

// Makes `area`, which holds the answers, the area of the listed echo: its
// tag, the base name an empty answer gives, and its description.
void echo_area(newarea &area, const listed_echo &e) {
  area.msgname = e.tag;
  area.areaname = e.tag;
  area.msginfo = printable(e.description);
}

} // namespace

planned_areas::planned_areas(const echo_plan &plan,
                             const std::deque<listed_echo> &echoes,
                             const newarea &answers)
    : plan_(plan), echoes_(echoes), area_(closed(answers)) {}

const newarea &planned_areas::at(std::size_t i) {
  echo_area(area_, echoes_[plan_.echoes[i]]);
  return area_;
}

echo_plan plan_echoes(const std::deque<listed_echo> &echoes,
                      const std::vector<bool> &chosen, const newarea &answers,
                      const known_file &ctl, bool squish_cfg) {
  echo_plan plan;
  plan.echoes.reserve(
      static_cast<std::size_t>(std::count(chosen.begin(), chosen.end(), true)));
  newarea a = closed(answers);
  std::unordered_set<std::string> taken;
  taken.reserve(plan.echoes.capacity());
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (!chosen[i])
      continue;
    const listed_echo &e = echoes[i];
    echo_area(a, e);
    std::string name = block_name(a.areaname, ctl);
    if (ctl.names.contains(name) || taken.contains(name))
      plan.left_out.push_back(std::string(e.tag) + " (area name " + name +
                              " is taken)");
    else if (squish_cfg && base_file(a).size() > squish_word_max)
      plan.left_out.push_back(std::string(e.tag) +
                              " (too long for SQUISH.CFG)");
    else {
      taken.insert(std::move(name));
      plan.echoes.push_back(i);
    }
  }
  return plan;
}

} // namespace tollivan
