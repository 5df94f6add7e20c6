// The echo-list run: the echoes of an uplink's list chosen at once, then
// one pass of the form whose answers hold for every chosen echo, one append
// to each file for all of them, and one request at the uplink. Each file
// gets only what it lacks, so the same run again finishes what an
// interrupted one began; the journal keeps what the run chose until every
// file has it.
#include "run/run.h"

#include "areafix/replies.h"
#include "areasbbs/areas_bbs.h"
#include "console/console.h"
#include "dialogue/form.h"
#include "dialogue/picklist.h"
#include "echolist/echolist.h"
#include "husky/husky.h"
#include "maximus/area_file.h"
#include "model/model.h"
#include "model/rules.h"
#include "model/text.h"
#include "msgbase/msgapi.h"
#include "platform/platform.h"
#include "run/echo_plan.h"
#include "run/files.h"
#include "run/journal.h"
#include "run/writers.h"
#include "squish/squish_cfg.h"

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

// The files of the run: the area control file and the tosser's, if any.
struct run_files {
  known_file *ctl = nullptr;
  known_file *tosser = nullptr;
  std::vector<run_file> named; // as the journal knows them

  // True when every file of the run defines the tag.
  bool everywhere(const std::string &tag) const {
    return ctl->tags.contains(tag) && (!tosser || tosser->tags.contains(tag));
  }
};

run_files files_of(const std::string &argv1, const std::string *argv2,
                   std::optional<file_kind> tosser) {
  run_files f;
  f.ctl = &known_as(argv1, file_kind::area_control);
  auto add = [&](const std::string &name) {
    result<std::string> path = write_target(name);
    f.named.push_back({name, path ? *path : name});
  };
  add(argv1);
  if (tosser) {
    f.tosser = &known_as(*argv2, *tosser);
    add(*tosser == file_kind::husky && !f.tosser->husky.target.empty()
            ? f.tosser->husky.target
            : *argv2);
  }
  return f;
}

// How each echo of the list stands in the files of the run.
std::vector<echo_state> states_of(const echo_list &list, const run_files &f,
                                  const std::unordered_set<std::string> &left) {
  std::vector<echo_state> states;
  states.reserve(list.echoes.size());
  for (const listed_echo &e : list.echoes) {
    std::string tag(e.tag);
    bool in_ctl = f.ctl->tags.contains(tag);
    bool in_tosser = f.tosser ? f.tosser->tags.contains(tag) : in_ctl;
    if (in_ctl && in_tosser)
      states.push_back(echo_state::defined);
    else if (left.contains(tag))
      states.push_back(echo_state::unfinished);
    else if (in_ctl || in_tosser)
      states.push_back(echo_state::partial);
    else
      states.push_back(echo_state::fresh);
  }
  return states;
}

// The bases that the files of the run name for the chosen echoes that one
// of them defines already: the other file takes its base from there.
base_map bases_of(const echo_list &list, const std::vector<bool> &chosen,
                  const std::vector<echo_state> &states, const run_files &f) {
  base_map bases;
  if (!f.tosser)
    return bases;
  std::unordered_set<std::string> in_ctl, in_tosser;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (!chosen[i] || states[i] == echo_state::fresh)
      continue;
    std::string tag(list.echoes[i].tag);
    if (f.ctl->tags.contains(tag))
      in_ctl.insert(tag);
    else if (f.tosser->tags.contains(tag))
      in_tosser.insert(tag);
  }
  if (!in_ctl.empty())
    if (result<std::string> file = write_target(f.ctl->name))
      area_file_bases(*file, in_ctl, bases);
  if (in_tosser.empty())
    return bases;
  result<std::string> file = write_target(f.tosser->name);
  switch (f.tosser->kind) {
  case file_kind::squish_cfg:
    if (file)
      squish_cfg_bases(*file, in_tosser, bases);
    break;
  case file_kind::areas_bbs:
    if (file)
      areas_bbs_bases(*file, in_tosser, bases);
    break;
  case file_kind::husky:
    husky_bases(*f.tosser, in_tosser, bases);
    break;
  case file_kind::area_control:
    break;
  }
  return bases;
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

// The area of the i-th planned echo as its writers see it.
area_def planned_area(planned_areas &areas, std::size_t i) {
  return {areas.at(i), tempp, z1, origin_entry(), areas.base(i)};
}

// What the lines to a Husky configuration leave out, or why an echo gets
// none, as for one area; a note that holds for every echo is given once.
void note_husky_lines(planned_areas &areas, const echo_plan &plan) {
  const known_file *config = husky_config();
  if (!config)
    return;
  std::vector<std::string> notes;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (!plan.line_due[i])
      continue;
    for (std::string &note : husky_line(planned_area(areas, i), *config).notes)
      if (std::find(notes.begin(), notes.end(), note) == notes.end())
        notes.push_back(std::move(note));
  }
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

// An echo that the tosser passes through without a base gets a BBS area
// that no mail reaches.
void note_passthrough(planned_areas &areas, const echo_plan &plan,
                      const base_map &bases, const run_files &f) {
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (!plan.block_due[i] || plan.line_due[i])
      continue;
    std::string tag = areas.at(i).msgname.str();
    auto found = bases.find(tag);
    if (found != bases.end() && found->second.passthrough)
      console_write("\n Note: " + tag + " is a Passthrough echo in " +
                    shown_name(f.tosser->name) +
                    "; its new BBS area will get no mail");
  }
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
// masks after the marks, when any echo has one; a dumb terminal is shown
// the echoes first, one a line.
std::vector<bool> choose(const echo_list &list,
                         const std::vector<echo_state> &states,
                         const std::vector<bool> &linked,
                         const std::string &list_shown) {
  if (console_on_terminal() && console_draws()) {
    auto picked = pick_echoes(list.echoes, states, linked, list_shown);
    console_clear();
    if (!picked)
      console_exit(1);
    return *picked;
  }
  if (console_on_terminal())
    list_echoes(list.echoes, states, linked);
  std::string legend = marks_legend(states, linked);
  if (!legend.empty())
    console_write("\n " + list_shown + ": " + grouped(list.echoes.size()) +
                  (list.echoes.size() == 1 ? " echo" : " echoes") + legend);
  console_write("\nEcho tags to define (masks with * and ?; Enter for every "
                "echo): ");
  return choose_by_masks(console_line(choice_line), list.echoes, states);
}

// What the run asks the uplink for: every echo this run defined in a file,
// unless the tosser file carried it before the run, another program gave it
// the tosser's line meanwhile (that one asks for it), or the reply the list
// is says the uplink links it (`linked`, by the list's places; empty for a
// list that says nothing of links).
std::vector<std::string> to_ask(planned_areas &areas, const echo_plan &plan,
                                const written &blocks,
                                const std::optional<written> &lines,
                                const std::vector<bool> &linked) {
  std::vector<std::string> tags;
  tags.reserve(areas.size());
  for (std::size_t i = 0; i < areas.size(); ++i) {
    bool defined = blocks.out[i] || (lines && lines->out[i]);
    bool carried = lines && (!plan.line_due[i] || lines->elsewhere[i]);
    bool links = !linked.empty() && linked[plan.echoes[i]];
    if (defined && !carried && !links)
      tags.push_back(areas.at(i).msgname.str());
  }
  return tags;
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
  run_files files = files_of(argv1, argv2, tosser);
  unfinished_runs interrupted(files.named);
  auto everywhere = [&](const std::string &tag) {
    return files.everywhere(tag);
  };
  std::vector<echo_state> states = states_of(list, files, interrupted.tags());
  std::vector<bool> chosen = choose(list, states, linked, list_shown);
  std::size_t count =
      static_cast<std::size_t>(std::count(chosen.begin(), chosen.end(), true));
  if (count == 0) {
    interrupted.settle(everywhere);
    end_with("Nothing chosen", 1);
  }
  note_unannounced(argv2, tosser);
  base_map bases = bases_of(list, chosen, states, files);

  bool squish_cfg = tosser == file_kind::squish_cfg;
  listed_form form;
  form.tags = grouped(count) + (count == 1 ? " echo from " : " echoes from ") +
              list_shown;
  form.description = "from " + list_shown;
  form.areas = [&] {
    std::vector<std::string> tags;
    for (std::size_t e : plan_echoes(list.echoes, chosen, base, *files.ctl,
                                     files.tosser, bases, squish_cfg)
                             .echoes)
      tags.emplace_back(list.echoes[e].tag);
    return tags;
  };
  get_list_info(form, {squish_path, [&] {
                         echo_plan plan =
                             plan_echoes(list.echoes, chosen, base, *files.ctl,
                                         files.tosser, bases, squish_cfg);
                         planned_areas areas(plan, list.echoes, base, bases);
                         note_skipped(list, list_shown);
                         note_linked(plan, linked, from_reply.complete,
                                     list_shown);
                         for (const std::string &why_not : plan.left_out)
                           console_write("\n Not defined: " + why_not);
                         note_husky_lines(areas, plan);
                         note_passthrough(areas, plan, bases, files);
                         if (areas.size() == 0)
                           console_write("\n Nothing to define: every chosen "
                                         "echo was left out");
                         else
                           note_areas(areas);
                       }});
  // The path is closed once, as for one area, and every echo takes it.
  close_path(base.path);
  echo_plan plan = plan_echoes(list.echoes, chosen, base, *files.ctl,
                               files.tosser, bases, squish_cfg);
  // The notes have said so: nothing is written and no request offered.
  if (plan.echoes.empty())
    console_exit(1);

  planned_areas planned(plan, list.echoes, base, bases);
  std::vector<std::string> tags;
  tags.reserve(planned.size());
  for (std::size_t i = 0; i < planned.size(); ++i)
    tags.push_back(planned.at(i).msgname.str());
  // Kept until every file has every echo, so that a run that does not get
  // that far is finished by the next.
  run_record record;
  if (failure why_not = record.begin(files.named, tags))
    end_with("Can't keep the run journal\n" + why_not.text(), 5);
  tags.clear();

  area_list blocks_list{planned.size(),
                        [&](std::size_t i) { return planned_area(planned, i); },
                        [&](std::size_t i) { return bool(plan.block_due[i]); }};
  written blocks = write_blocks(argv1, blocks_list, true);
  // A tosser hears only of echoes that the BBS has.
  area_list lines_list{
      planned.size(), [&](std::size_t i) { return planned_area(planned, i); },
      [&](std::size_t i) {
        return plan.line_due[i] &&
               (!plan.block_due[i] || blocks.out[i] || blocks.elsewhere[i]);
      }};
  std::optional<written> lines;
  if (tosser == file_kind::squish_cfg)
    lines = write_echoarea_lines(*argv2, lines_list, true);
  if (tosser == file_kind::areas_bbs)
    lines = write_areas_lines(*argv2, lines_list, true);
  if (tosser == file_kind::husky)
    lines = write_husky_lines(*argv2, lines_list, true);

  if (!write_failed)
    record.end();
  interrupted.settle(everywhere);
  closing_menu(arg, argv1, argv2, to_ask(planned, plan, blocks, lines, linked));
}

} // namespace tollivan
