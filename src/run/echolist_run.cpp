// The echo-list run: the echoes of an uplink's list chosen at once, then
// one pass of the form whose answers hold for every chosen echo, one append
// to each file for all of them, and one request at the uplink.
#include "run/run.h"

#include "areafix/replies.h"
#include "console/console.h"
#include "dialogue/form.h"
#include "dialogue/picklist.h"
#include "echolist/echolist.h"
#include "husky/husky.h"
#include "model/model.h"
#include "model/rules.h"
#include "model/text.h"
#include "msgbase/msgapi.h"
#include "platform/platform.h"
#include "run/echo_plan.h"
#include "run/files.h"
#include "run/writers.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace tollivan {

namespace {

// The longest line a typed choice of tag masks keeps.
constexpr std::size_t choice_line = 4096;

[[noreturn]] void end_with(const std::string &why, int status) {
  console_write("\n");
  console_write(why);
  console_write("\n");
  console_exit(status);
}

// True when the echo's tag is defined in a file of the run already.
bool tag_defined(const std::string &tag) {
  return std::any_of(known.begin(), known.end(),
                     [&](const known_file &f) { return f.tags.contains(tag); });
}

// "\n Note: 3 lines of FILE skipped (lines 4, 9, 12)".
void note_skipped(const echo_list &list, const std::string &list_shown) {
  if (list.skipped == 0)
    return;
  std::string n =
      "\n Note: " + grouped(static_cast<std::size_t>(list.skipped)) +
      (list.skipped == 1 ? " line of " : " lines of ") + list_shown +
      " skipped (";
  n += list.skipped_at.size() == 1 ? "line " : "lines ";
  for (std::size_t i = 0; i < list.skipped_at.size(); ++i) {
    if (i > 0)
      n += ", ";
    n += std::to_string(list.skipped_at[i]);
  }
  if (list.skipped > static_cast<long>(list.skipped_at.size()))
    n += ", ...";
  n += ")";
  console_write(n);
}

// What the lines to a Husky configuration leave out, or why an echo gets
// none, as for one area; a note that holds for every echo is given once.
void note_husky_lines(planned_areas &areas) {
  const known_file *config = husky_config();
  if (!config)
    return;
  std::vector<std::string> notes;
  for (std::size_t i = 0; i < areas.size(); ++i)
    for (std::string &note :
         husky_line({areas.at(i), tempp, z1, origin_entry()}, *config).notes)
      if (std::find(notes.begin(), notes.end(), note) == notes.end())
        notes.push_back(std::move(note));
  for (const std::string &note : notes)
    console_write("\n Note: " + outside_text(note));
}

// How many of the echoes to define the reply says are linked already,
// which the request leaves out; and a reply with a part missing.
void note_linked(const echo_plan &plan, const std::vector<bool> &linked,
                 bool complete, const std::string &list_shown) {
  if (!complete)
    console_write("\n Note: " + list_shown +
                  " is a split reply with a part missing: the echoes of the "
                  "parts there are listed");
  std::size_t n = 0;
  for (std::size_t i : plan.echoes)
    n += !linked.empty() && linked[i];
  if (n > 0)
    console_write("\n Note: " + grouped(n) +
                  (n == 1 ? " echo is" : " echoes are") +
                  " linked at the uplink already: not asked for again");
}

// "\n Areas: A, B, C and 9 more": on a screen as many tags as the row
// holds (the key L at the question shows them all); in a transcript every
// tag.
void note_areas(planned_areas &areas) {
  const std::size_t row = console_draws() ? 79 : std::string::npos;
  const std::string list_key = " (L lists them)";
  std::string line = " Areas: ";
  for (std::size_t i = 0; i < areas.size(); ++i) {
    std::string tag = areas.at(i).msgname.str();
    std::string more = " and " + grouped(areas.size() - i - 1) + " more";
    std::string next = line + (i > 0 ? ", " : "") + tag;
    bool last = i + 1 == areas.size();
    if (next.size() + (last ? 0 : more.size() + list_key.size()) > row) {
      line += " and " + grouped(areas.size() - i) + " more" + list_key;
      break;
    }
    line = next;
  }
  console_write("\n");
  console_write(line);
}

// The echoes of a reply given as the echo list, and which of them it says
// are linked to us.
struct reply_list {
  echo_list list;
  std::vector<bool> linked;
  bool complete = true;
};

// The reply of the uplink's robot that the stored message `file` is, with
// the other parts of a split reply from the folder it lies in.
reply reply_in(const std::string &file, std::span<const uplink> uplinks) {
  std::size_t leaf = leaf_start(file);
  std::optional<std::uint32_t> number =
      message_number(std::string_view(file).substr(leaf));
  if (number)
    if (result<std::vector<numbered_message>> area =
            read_area(leaf == 0 ? "." : file.substr(0, leaf))) {
      std::vector<stored_text> messages;
      std::vector<std::uint32_t> numbers;
      for (numbered_message &n : *area)
        if (n.message) {
          messages.push_back(std::move(*n.message));
          numbers.push_back(n.number);
        }
      for (reply &r : join_parts(messages, uplinks))
        for (std::size_t i : r.parts)
          if (numbers[i] == *number)
            return std::move(r);
    }
  result<stored_text> m = read_stored_message(file);
  if (!m)
    end_with("Can't read " + shown_name(file) + ": " + m.error().text(), 5);
  return read_reply(*m, uplinks);
}

// Why a reply is no echo list; empty when it lists echoes.
std::string not_a_list(const reply &r, const std::string &list_shown) {
  switch (r.kind) {
  case reply_kind::available:
  case reply_kind::linked:
  case reply_kind::unlinked:
  case reply_kind::results_and_list:
    return {};
  case reply_kind::results:
    return list_shown + " is a reply to a change, not a list of echoes";
  case reply_kind::security:
    return list_shown + " is a reply that refused the request (" +
           outside_text(r.violation) + "), not a list of echoes";
  case reply_kind::notice:
    return list_shown + " is a robot's help or notice, not a list of echoes";
  case reply_kind::file_areas:
    return list_shown + " lists file areas, not echoes";
  case reply_kind::not_reply:
    break;
  }
  return list_shown +
         " is a stored message, but no reply of an uplink's robot to this "
         "node";
}

// The echoes of the reply `file`, each once, its description cut to the
// form's field, as an echo list gives them.
reply_list list_of_reply(const std::string &file,
                         const std::string &list_shown) {
  reply r = reply_in(file, uplinks_of(fido));
  if (std::string why = not_a_list(r, list_shown); !why.empty())
    end_with(why, 5);
  reply_list out;
  out.complete = r.complete;
  std::unordered_set<std::string> seen;
  for (const listed_area &a : r.list) {
    if (!seen.insert(upper(a.tag)).second)
      continue;
    text<info_s> description = trim(a.description);
    out.list.add(a.tag, description.view());
    out.linked.push_back(a.linked);
  }
  if (out.list.echoes.empty())
    end_with(list_shown + " lists no echo", 5);
  return out;
}

// The choice: the pick list on a terminal drawn on, else a line of tag
// masks; a dumb terminal is shown the echoes first, one a line.
std::vector<bool> choose(const echo_list &list,
                         const std::vector<bool> &defined,
                         const std::vector<bool> &linked,
                         const std::string &list_shown) {
  if (console_on_terminal() && console_draws()) {
    auto picked = pick_echoes(list.echoes, defined, linked, list_shown);
    console_clear();
    if (!picked)
      console_exit(1);
    return *picked;
  }
  if (console_on_terminal())
    list_echoes(list.echoes, defined, linked);
  console_write("\nEcho tags to define (masks with * and ?; Enter for every "
                "echo): ");
  return choose_by_masks(console_line(choice_line), list.echoes, defined);
}

} // namespace

void echolist_run(const std::string &list_name, int arg,
                  const std::string &argv1, const std::string *argv2) {
  std::string list_shown = shown_name(list_name);
  // A reply of the uplink's robot is told by its message header, whatever
  // its name; it is read once the configuration gives our addresses.
  result<bool> message = holds_message(list_name);
  if (!message)
    end_with("Can't read " + list_shown + ": " + message.error().text(), 5);
  reply_list from_reply;
  echo_list &list = from_reply.list;
  std::vector<bool> &linked = from_reply.linked;
  std::string why;
  if (!*message && !read_echo_list(list_name, list, why))
    end_with("Can't read " + list_shown + ": " + why, 5);
  if (!*message && list.echoes.empty())
    end_with(list_shown + " lists no echo", 5);

  draw_intro();
  std::optional<file_kind> tosser = begin_pass(arg, argv1, argv2);
  if (*message)
    from_reply = list_of_reply(list_name, list_shown);
  std::vector<bool> defined;
  for (const listed_echo &e : list.echoes)
    defined.push_back(tag_defined(std::string(e.tag)));
  std::vector<bool> chosen = choose(list, defined, linked, list_shown);
  std::size_t count =
      static_cast<std::size_t>(std::count(chosen.begin(), chosen.end(), true));
  if (count == 0)
    end_with("Nothing chosen", 1);
  note_unannounced(argv2, tosser);

  const known_file &ctl = known_as(argv1, file_kind::area_control);
  bool squish_cfg = tosser == file_kind::squish_cfg;
  listed_form form;
  form.tags = grouped(count) + (count == 1 ? " echo from " : " echoes from ") +
              list_shown;
  form.description = "from " + list_shown;
  form.areas = [&] {
    std::vector<std::string> tags;
    for (std::size_t e :
         plan_echoes(list.echoes, chosen, base, ctl, squish_cfg).echoes)
      tags.emplace_back(list.echoes[e].tag);
    return tags;
  };
  get_list_info(form,
                {squish_path, [&] {
                   echo_plan plan =
                       plan_echoes(list.echoes, chosen, base, ctl, squish_cfg);
                   planned_areas areas(plan, list.echoes, base);
                   note_skipped(list, list_shown);
                   note_linked(plan, linked, from_reply.complete, list_shown);
                   for (const std::string &why_not : plan.left_out)
                     console_write("\n Not defined: " + why_not);
                   note_husky_lines(areas);
                   if (areas.size() == 0)
                     console_write("\n Nothing to define: every chosen "
                                   "echo was left out");
                   else
                     note_areas(areas);
                 }});
  // The path is closed once, as for one area, and every echo takes it.
  close_path(base.path);
  echo_plan plan = plan_echoes(list.echoes, chosen, base, ctl, squish_cfg);
  // The notes have said so: nothing is written and no request offered.
  if (plan.echoes.empty())
    console_exit(1);

  planned_areas planned(plan, list.echoes, base);
  const fidonet *entry = origin_entry();
  area_list areas{planned.size(), [&](std::size_t i) {
                    return area_def{planned.at(i), tempp, z1, entry};
                  }};
  write_blocks(argv1, areas, true);
  if (tosser == file_kind::squish_cfg)
    write_echoarea_lines(*argv2, areas, true);
  if (tosser == file_kind::areas_bbs)
    write_areas_lines(*argv2, areas, true);
  if (tosser == file_kind::husky)
    write_husky_lines(*argv2, areas, true);

  // An echo the uplink links already is not asked for again.
  std::vector<std::string> tags;
  tags.reserve(planned.size());
  for (std::size_t i = 0; i < planned.size(); ++i)
    if (linked.empty() || !linked[plan.echoes[i]])
      tags.push_back(planned.at(i).msgname.str());
  closing_menu(arg, argv1, argv2, &tags);
}

} // namespace tollivan
