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
// tag, the base name an empty answer gives, and its description; the
// format of a base it takes from an existing definition.
void echo_area(newarea &area, const newarea &answers, const listed_echo &e,
               const base_map &bases) {
  area.msgname = e.tag;
  area.areaname = e.tag;
  area.msginfo = printable(e.description);
  area.tip = answers.tip;
  auto found = bases.find(std::string(e.tag));
  if (found != bases.end() && !found->second.file.empty())
    area.tip = found->second.squish ? "SQUISH" : "*.MSG";
}

std::string_view base_of(const base_map &bases, std::string_view tag) {
  auto found = bases.find(std::string(tag));
  if (found == bases.end())
    return {};
  return found->second.file;
}

} // namespace

planned_areas::planned_areas(const echo_plan &plan,
                             const std::deque<listed_echo> &echoes,
                             const newarea &answers, const base_map &bases)
    : plan_(plan), echoes_(echoes), bases_(bases), answers_(closed(answers)),
      area_(answers_) {}

const newarea &planned_areas::at(std::size_t i) {
  echo_area(area_, answers_, echoes_[plan_.echoes[i]], bases_);
  return area_;
}

std::string_view planned_areas::base(std::size_t i) const {
  return base_of(bases_, echoes_[plan_.echoes[i]].tag);
}

echo_plan plan_echoes(const std::deque<listed_echo> &echoes,
                      const std::vector<bool> &chosen, const newarea &answers,
                      const known_file &ctl, const known_file *tosser,
                      const base_map &bases, bool squish_cfg) {
  echo_plan plan;
  std::size_t n =
      static_cast<std::size_t>(std::count(chosen.begin(), chosen.end(), true));
  plan.echoes.reserve(n);
  newarea answers_closed = closed(answers), a = answers_closed;
  std::unordered_set<std::string> taken;
  taken.reserve(n);
  const temp no_details{};
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (!chosen[i])
      continue;
    const listed_echo &e = echoes[i];
    echo_area(a, answers_closed, e, bases);
    std::string tag(e.tag);
    bool block = !ctl.tags.contains(tag);
    bool line = tosser && !tosser->tags.contains(tag);
    std::string name = block_name(a.areaname, ctl);
    area_def def{a, no_details, 0, nullptr, base_of(bases, e.tag)};
    if (block && (ctl.names.contains(name) || taken.contains(name))) {
      plan.left_out.push_back(tag + " (area name " + name + " is taken)");
    } else if (line && squish_cfg && base_file(def).size() > squish_word_max) {
      plan.left_out.push_back(tag + " (too long for SQUISH.CFG)");
    } else {
      if (block)
        taken.insert(std::move(name));
      plan.echoes.push_back(i);
      plan.block_due.push_back(block);
      plan.line_due.push_back(line);
    }
  }
  return plan;
}

} // namespace tollivan
