#include "run/echo_plan.h"

#include "maximus/area_file.h"
#include "squish/squish_cfg.h"

#include <algorithm>
#include <unordered_set>

namespace tollivan {

echo_plan plan_echoes(const std::deque<listed_echo> &echoes,
                      const std::vector<bool> &chosen, const newarea &answers,
                      const known_file &ctl, bool squish_cfg) {
  echo_plan plan;
  plan.areas.reserve(
      static_cast<std::size_t>(std::count(chosen.begin(), chosen.end(), true)));
  path_text path = answers.path;
  close_path(path);
  std::unordered_set<std::string> taken;
  taken.reserve(plan.areas.capacity());
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (!chosen[i])
      continue;
    const listed_echo &e = echoes[i];
    newarea &a = plan.areas.emplace_back(answers);
    a.msgname = e.tag;
    a.areaname = e.tag;
    a.msginfo = printable(e.description);
    a.path = path;
    std::string name = block_name(a.areaname, ctl);
    if (ctl.names.contains(name) || taken.contains(name))
      plan.left_out.push_back(std::string(e.tag) + " (area name " + name +
                              " is taken)");
    else if (squish_cfg && base_file(a).size() > squish_word_max)
      plan.left_out.push_back(std::string(e.tag) +
                              " (too long for SQUISH.CFG)");
    else {
      taken.insert(std::move(name));
      continue;
    }
    plan.areas.pop_back();
  }
  return plan;
}

} // namespace tollivan
