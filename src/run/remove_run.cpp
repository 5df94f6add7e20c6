// The remove run: the echoes that the files of the run define, chosen on a
// pick list or by tag masks, taken out of each file by commenting their
// lines out, and asked off at the uplinks they are linked to.
//
// Each file is read whole once, before the choice, and listed (a Husky
// configuration with every file it includes, whose bytes are read once an
// echo of it is chosen). Once the sysop has seen what goes and said yes,
// the tosser's files are written first, under the tosser's LockFile, then
// the area control file, then the request: each file goes out whole or not
// at all, and a failure stops the run before the next file. What the
// definitions taken out say of their bases and links is read from them
// last. The message bases are never touched.
#include "run/run.h"

#include "areafix/request.h"
#include "areasbbs/areas_bbs.h"
#include "console/console.h"
#include "dialogue/picklist.h"
#include "husky/husky.h"
#include "maximus/area_file.h"
#include "model/address.h"
#include "model/model.h"
#include "model/removal.h"
#include "model/rules.h"
#include "platform/platform.h"
#include "run/dry_run.h"
#include "run/journal.h"
#include "run/writers.h"
#include "squish/squish_cfg.h"

#include <algorithm>
#include <ctime>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tollivan {

namespace {

// The longest line of tag masks taken from a byte stream; a longer one is
// refused rather than cut, which could leave a mask that names another echo.
constexpr std::size_t choice_line = 65536;

// How often a file that changed between its reading and its writing is
// read and planned again before the run gives up on it.
constexpr int start_overs = 3;

[[noreturn]] void end_with(const std::string &why, int status) {
  console_write("\n");
  console_write(why);
  console_write("\n");
  console_exit(status);
}

// A file of the run, read whole, with what it defines and what taking the
// chosen echoes out of it gives.
struct removal_file {
  std::string name;   // as the run names it
  std::string target; // the file a write to it goes to
  file_kind kind = file_kind::area_control;
  whole_file read;
  std::vector<defined_echo> defined;
  std::vector<husky_area> areas;                  // a Husky file's area lines
  std::vector<std::vector<std::string>> defaults; // and the links they take
  removal planned;
};

// ---- reading ---------------------------------------------------------------

// "Can't read NAME" and the reason, as the checks before a form say it.
std::string complaint(const char *what, const std::string &name,
                      const std::string &why) {
  return std::string(what) + shown_name(name) + "\n" + why;
}

// The file a write to `name` goes to; the run ends when there is none.
std::string target_of(const std::string &name) {
  result<std::string> target = write_target(name);
  if (target)
    return *target;
  if (target.error().is(sys_error::unsafe_link))
    end_with(complaint("Can't write ", name,
                       shown_name(name) +
                           " is a link Tollivan will not follow here"),
             5);
  end_with(complaint("Can't read ", name, target.error().text()), 5);
}

whole_file read_all(const std::string &name, const std::string &target) {
  result<whole_file> w = read_whole(target);
  if (!w)
    end_with(complaint("Can't read ", name, w.error().text()), 5);
  return std::move(*w);
}

// What the file defines.
void list_definitions(removal_file &f) {
  std::string_view bytes = f.read.bytes;
  switch (f.kind) {
  case file_kind::area_control:
    f.defined = area_file_echoes(bytes);
    break;
  case file_kind::squish_cfg:
    f.defined = squish_cfg_echoes(bytes);
    break;
  case file_kind::areas_bbs:
    f.defined = areas_bbs_echoes(bytes);
    break;
  case file_kind::husky:
    f.defined.clear();
    f.defined.reserve(f.areas.size());
    for (const husky_area &a : f.areas)
      f.defined.push_back(a.echo);
    break;
  }
}

// What each of the definitions `taken` (of the file, in file order) says of
// its echo.
std::vector<echo_facts> facts_of(const removal_file &f,
                                 const std::vector<defined_echo> &taken) {
  std::string_view bytes = f.read.bytes;
  switch (f.kind) {
  case file_kind::area_control:
    return area_file_facts(bytes, taken);
  case file_kind::squish_cfg:
    return squish_cfg_facts(bytes, taken);
  case file_kind::areas_bbs:
    return areas_bbs_facts(bytes, taken);
  case file_kind::husky:
    break;
  }
  std::unordered_map<std::size_t, const husky_area *> at; // by first line
  for (const husky_area &a : f.areas)
    at.emplace(a.echo.first, &a);
  std::vector<husky_area> areas;
  for (const defined_echo &d : taken)
    areas.push_back(*at.at(d.first));
  return husky_area_facts(bytes, areas, f.defaults);
}

removal_file read_file(const std::string &name, file_kind kind) {
  removal_file f;
  f.name = name;
  f.kind = kind;
  f.target = target_of(name);
  f.read = read_all(name, f.target);
  list_definitions(f);
  return f;
}

// The tosser's files of the run: SQUISH.CFG or AREAS.BBS, or the files of
// a Husky configuration that hold area lines, in reading order, with its
// LockFile and the includes it did not follow.
struct tosser_files {
  std::vector<removal_file> files;
  std::string lock;
  std::vector<std::string> unfollowed;
};

// The areas of one reading of the configuration `name`; the run ends when
// fidoconfig or Tollivan cannot go on with it.
husky_areas scan_husky(const std::string &name, tosser_files &out) {
  known_file k;
  k.name = name;
  k.kind = file_kind::husky;
  husky_areas areas;
  read_husky(k, &areas);
  if (!k.husky.failure.empty())
    end_with(k.husky.failure, 5);
  out.lock = k.husky.lock_file;
  out.unfollowed = k.husky.unfollowed;
  return areas;
}

// The files of the Husky configuration `name` that hold area lines, with
// those lines. Their bytes are read when the echoes to take out are known,
// and then checked to hold the lines still.
tosser_files read_husky_files(const std::string &name) {
  tosser_files out;
  husky_areas read = scan_husky(name, out);
  std::vector<std::vector<husky_area>> of_file(read.files.size());
  for (husky_area &a : read.areas)
    of_file[a.file].push_back(std::move(a));
  for (std::size_t i = 0; i < read.files.size(); ++i) {
    if (of_file[i].empty())
      continue;
    removal_file &f = out.files.emplace_back();
    f.name = read.files[i];
    f.kind = file_kind::husky;
    f.target = target_of(f.name);
    f.areas = std::move(of_file[i]);
    f.defaults = read.defaults;
    list_definitions(f);
  }
  return out;
}

[[noreturn]] void keeps_changing(const std::string &name) {
  end_with(
      complaint("Can't read ", name, failure::of(sys_error::changed).text()),
      5);
}

// True when taking echoes out could change the file: it defines one that
// may be taken out.
bool may_change(const removal_file &f) {
  if (f.kind != file_kind::husky)
    return !f.defined.empty();
  return std::any_of(f.areas.begin(), f.areas.end(), [](const husky_area &a) {
    return a.hold == husky_hold::none;
  });
}

// A file that the run could not write ends it before the choice.
void refuse_unwritable(const removal_file &f) {
  if (!may_change(f))
    return;
  if (failure why = replace_problem(f.target))
    end_with(complaint("Can't write ", f.name, why.text()), 5);
}

// ---- the choice ------------------------------------------------------------

// The echoes of the run as the pick list shows them: each tag once, with
// columns for the files that define it. The tags are those of the files'
// definitions, valid while the files are as read.
struct echo_rows {
  std::deque<std::string> texts; // the columns' texts, each kept once
  std::deque<listed_echo> echoes;
};

// How a tosser's file is named in its column, and why its line stays.
std::string tosser_column(const std::string &file, husky_hold hold) {
  std::string c = shown_name(file);
  if (hold == husky_hold::in_block || hold == husky_hold::included)
    c += " (stays: conditional block)";
  else if (hold == husky_hold::comment_maybe)
    c += " (stays: commentChar in a block)";
  return c;
}

// The rows of the echoes that `ctl` and `tosser` define; their columns only
// when `shown`: a byte stream is shown no list.
echo_rows rows_of(const removal_file &ctl,
                  const std::vector<removal_file> &tosser, bool shown) {
  struct row {
    std::string_view tag;
    bool in_ctl = false;
    const removal_file *file = nullptr; // the tosser's file that defines it
    husky_hold hold = husky_hold::none;
  };
  echo_rows out;
  if (!shown) {
    // Chosen by masks only: a tag defined twice is chosen twice, which
    // takes it out once.
    for (const defined_echo &d : ctl.defined)
      out.echoes.push_back({d.tag, {}});
    for (const removal_file &f : tosser)
      for (const defined_echo &d : f.defined)
        out.echoes.push_back({d.tag, {}});
    return out;
  }
  std::vector<row> rows;
  std::unordered_map<std::string_view, std::size_t> at;
  std::size_t all = ctl.defined.size();
  for (const removal_file &f : tosser)
    all += f.defined.size();
  rows.reserve(all);
  at.reserve(all);
  auto row_of = [&](std::string_view tag) -> row & {
    auto [it, added] = at.try_emplace(tag, rows.size());
    if (added)
      rows.push_back({tag});
    return rows[it->second];
  };
  for (const defined_echo &d : ctl.defined)
    row_of(d.tag).in_ctl = true;
  for (const removal_file &f : tosser)
    for (std::size_t i = 0; i < f.defined.size(); ++i) {
      row &r = row_of(f.defined[i].tag);
      if (!r.file) {
        r.file = &f;
        if (f.kind == file_kind::husky)
          r.hold = f.areas[i].hold;
      }
    }
  // The columns of many rows are the same text, kept once.
  std::string ctl_name = shown_name(ctl.name);
  std::unordered_map<std::string, std::string_view> columns;
  for (const row &r : rows) {
    std::string c = r.in_ctl ? ctl_name : std::string(ctl_name.size(), ' ');
    if (r.file)
      c += "  " + tosser_column(r.file->name, r.hold);
    auto it = columns.find(c);
    if (it == columns.end())
      it = columns.emplace(c, out.texts.emplace_back(c)).first;
    out.echoes.push_back({r.tag, it->second});
  }
  return out;
}

// The tags chosen: on a terminal drawn on, from the pick list; else the
// line of tag masks (a dumb terminal is shown the echoes first). Nothing
// is never the default: an empty line chooses nothing.
std::vector<std::string> choose(const echo_rows &rows,
                                const std::string &heading) {
  std::vector<echo_state> none(rows.echoes.size(), echo_state::fresh);
  const std::vector<bool> no_link_column;
  std::vector<bool> chosen;
  if (console_on_terminal() && console_draws()) {
    auto picked =
        pick_echoes(rows.echoes, none, no_link_column, heading, {.all = false});
    console_clear();
    if (!picked)
      console_exit(1);
    chosen = *picked;
  } else {
    if (console_on_terminal())
      list_echoes(rows.echoes, none, no_link_column);
    console_write("\nEcho tags to take out (masks with * and ?): ");
    bool cut = false;
    std::string line = console_line(choice_line, cut);
    if (cut)
      end_with("Nothing chosen: the line of tag masks is longer than " +
                   grouped(choice_line - 1) + " bytes",
               1);
    if (words(line).empty())
      end_with("Nothing chosen", 1);
    chosen = choose_by_masks(line, rows.echoes, none);
  }
  std::vector<std::string> tags;
  for (std::size_t i = 0; i < chosen.size(); ++i)
    if (chosen[i])
      tags.emplace_back(rows.echoes[i].tag);
  if (tags.empty())
    end_with("Nothing chosen", 1);
  return tags;
}

// ---- the plan --------------------------------------------------------------

// The date a taken-out definition's comment line gives: 2027-01-04.
std::string today() {
  std::tm t = message_clock();
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &t);
  return buf;
}

// What the sysop chose: the tags in upper case, in the order shown and as
// a set, and the date that their comment lines give.
struct choice {
  std::vector<std::string> tags;
  std::unordered_set<std::string> named;
  std::string date;
};

// Plans taking the echoes chosen out of the file; false when the file is a
// Husky one that no longer holds the lines read from it.
bool plan(removal_file &f, const choice &c) {
  const std::vector<std::string> &tags = c.tags;
  const std::string &date = c.date;
  f.planned = {};
  // A file that defines none of them stays as it is.
  if (std::none_of(
          f.defined.begin(), f.defined.end(),
          [&](const defined_echo &d) { return c.named.contains(d.tag); }))
    return true;
  if (f.kind == file_kind::husky)
    f.read = read_all(f.name, f.target);
  std::string_view bytes = f.read.bytes;
  switch (f.kind) {
  case file_kind::area_control:
    f.planned = remove_from_area_file(bytes, f.defined, tags, date);
    break;
  case file_kind::squish_cfg:
    f.planned = remove_from_squish_cfg(bytes, f.defined, tags, date);
    break;
  case file_kind::areas_bbs:
    f.planned = remove_from_areas_bbs(bytes, f.defined, tags, date);
    break;
  case file_kind::husky:
    std::optional<removal> r =
        remove_from_husky_file(bytes, f.areas, tags, date);
    if (!r)
      return false;
    f.planned = std::move(*r);
    break;
  }
  return true;
}

// Plans each file of the Husky configuration `top`, read again while one
// no longer holds the lines read from it.
void plan_husky(tosser_files &husky, const std::string &top, const choice &c) {
  for (int tries = 0;; ++tries) {
    if (std::all_of(husky.files.begin(), husky.files.end(),
                    [&](removal_file &f) { return plan(f, c); }))
      return;
    if (tries == start_overs)
      keeps_changing(top);
    husky = read_husky_files(top);
  }
}

std::string lines_of(const defined_echo &d) {
  if (d.first == d.last)
    return "line " + std::to_string(d.first);
  return "lines " + std::to_string(d.first) + " to " + std::to_string(d.last);
}

// One line per definition that goes and per one that stays.
void show_plan(const removal_file &f) {
  std::string name = shown_name(f.name);
  for (const defined_echo &d : f.planned.taken)
    console_write(" " + name + ": the area " + outside_text(d.tag) + " (" +
                  lines_of(d) + ")\n");
  for (const kept_echo &k : f.planned.kept)
    console_write(" " + name + ": the area " + outside_text(k.echo.tag) +
                  " stays (" + k.why + ")\n");
}

// The tags taken out of any file, in the order of the files' writing.
std::vector<std::string>
taken_tags(const std::vector<const removal_file *> &files) {
  std::vector<std::string> tags;
  std::unordered_set<std::string> seen;
  for (const removal_file *f : files)
    for (const defined_echo &d : f->planned.taken)
      if (seen.insert(d.tag).second)
        tags.push_back(d.tag);
  return tags;
}

bool confirm_removal(std::size_t n) {
  for (;;) {
    console_write(n == 1
                      ? "\nTake out this echo? (Y/N) "
                      : "\nTake out these " + grouped(n) + " echoes? (Y/N) ");
    int key = console_single_key(false);
    if (key == 'Y' || key == 'y') {
      console_write("\n");
      return true;
    }
    if (key == 'N' || key == 'n')
      return false;
    console_write("\n Invalid Selection, please try Again\n");
  }
}

// ---- writing ---------------------------------------------------------------

// Reads the file again and plans it anew, after it changed since it was
// read; a Husky file with the whole configuration, whose lines it shares.
void start_over(removal_file &f, const std::string &husky_top,
                const choice &c) {
  if (f.kind != file_kind::husky) {
    f.read = read_all(f.name, f.target);
    list_definitions(f);
    plan(f, c);
    return;
  }
  for (int tries = 0; tries < start_overs; ++tries) {
    tosser_files fresh = read_husky_files(husky_top);
    auto same =
        std::find_if(fresh.files.begin(), fresh.files.end(),
                     [&](const removal_file &g) { return g.name == f.name; });
    if (same == fresh.files.end()) {
      f.areas.clear();
      list_definitions(f);
    } else {
      f = std::move(*same);
    }
    if (plan(f, c))
      return;
  }
  keeps_changing(f.name);
}

std::string echoes_count(std::size_t n) {
  return grouped(n) + (n == 1 ? " echo" : " echoes");
}

// Writes the file's planned bytes whole; true when they went out (or, in a
// dry run, were noted).
bool write_file(removal_file &f, const std::string &husky_top,
                const choice &c) {
  std::size_t n = taken_tags({&f}).size();
  console_write("Taking " + echoes_count(n) + " out of " + shown_name(f.name) +
                "...");
  if (dry_run) {
    pending_removal(f.name, f.target, f.read.bytes, f.planned.bytes,
                    f.planned.taken);
    console_write(" Not written (dry run)\n");
    return true;
  }
  failure why;
  for (int tries = 0;; ++tries) {
    why = replace_whole(f.target, f.planned.bytes, f.read.stamp);
    if (!why.is(sys_error::changed) || tries == start_overs)
      break;
    start_over(f, husky_top, c);
    // Another program took them out meanwhile.
    if (f.planned.taken.empty()) {
      console_write(" Nothing left to take out\n");
      return true;
    }
  }
  if (!why) {
    console_write(" Done!\n");
    return true;
  }
  write_failed = true;
  console_write(" Failed: " + why.text() + "\n " + shown_name(f.name) +
                " is as it was\n");
  return false;
}

// The files written so far, for the words of a failure.
[[noreturn]] void stop_after(const std::vector<std::string> &written) {
  std::string done;
  for (std::size_t i = 0; i < written.size(); ++i)
    done += (i == 0                    ? ""
             : i + 1 == written.size() ? " and "
                                       : ", ") +
            shown_name(written[i]);
  console_write(" Nothing more is written");
  if (!done.empty())
    console_write("; the echoes are out of " + done + " already");
  console_write("\n");
  console_exit(run_status());
}

// ---- what stays, and the uplink --------------------------------------------

// What the definitions of echoes say, by tag.
using facts_by_tag = std::unordered_map<std::string, std::vector<echo_facts>>;

// The facts of the definitions taken out of a file, by tag: all of them,
// or those of the tags `lacking` lacks (the file gives them no base).
void facts_taken(const removal_file &f, facts_by_tag &out,
                 const facts_by_tag *lacking = nullptr) {
  // Whether the tag has a base among `lacking`'s facts.
  auto based = [&](const std::string &tag) {
    auto it = lacking->find(tag);
    return it != lacking->end() &&
           std::any_of(it->second.begin(), it->second.end(),
                       [](const echo_facts &e) { return !e.base.empty(); });
  };
  std::vector<defined_echo> taken;
  for (const defined_echo &d : f.planned.taken)
    if (!lacking || !based(d.tag))
      taken.push_back(d);
  std::vector<echo_facts> facts = facts_of(f, taken);
  for (std::size_t i = 0; i < facts.size(); ++i)
    out[taken[i].tag].push_back(std::move(facts[i]));
}

// A link as a sysop writes it: zone:net/node, and the point when it has one.
std::string shown_link(std::string link) {
  if (link.ends_with(".0"))
    link.resize(link.size() - 2);
  return link;
}

std::string joined(const std::vector<std::string> &items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i)
    out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return out;
}

// Where the bases of the echoes taken out stay: as the tosser names them,
// or where it names none, as the area control file does (`facts`, the
// tosser's first).
void say_bases(const std::vector<std::string> &tags,
               std::initializer_list<const facts_by_tag *> named) {
  console_write("\n The message bases are not touched; they stay where they "
                "are:\n");
  for (const std::string &tag : tags) {
    std::vector<std::string> bases;
    for (const facts_by_tag *facts : named)
      if (auto it = facts->find(tag); bases.empty() && it != facts->end())
        for (const echo_facts &e : it->second)
          if (!e.base.empty() &&
              std::find(bases.begin(), bases.end(), e.base) == bases.end())
            bases.push_back(e.base);
    console_write("  " + outside_text(tag) + ": " +
                  (bases.empty() ? std::string("no base is named")
                                 : outside_text(joined(bases))) +
                  "\n");
  }
}

// An address entry whose hub links echoes taken out of the tosser, and the
// requests for it.
struct uplink {
  fidonet *entry;
  std::vector<std::string> tags; // to unlink
};

// What the links of the echoes taken out of the tosser's files ask for:
// the requests of each address entry whose hub is one of them (each hub
// once, in the order of the entries), and a note for the links that are no
// hub, which lose the echo without a request.
struct unlinking {
  std::vector<uplink> uplinks;
  std::vector<std::string> notes;
};

unlinking unlinking_of(const std::vector<std::string> &tags,
                       const facts_by_tag &facts) {
  unlinking u;
  std::vector<uplink> &out = u.uplinks;
  std::unordered_map<std::string, std::size_t> hub_at;
  for (int j = 0; j <= total_aka; ++j) {
    fidonet &e = fido[static_cast<std::size_t>(j)];
    std::optional<fido_address> hub = parse_address(e.hub);
    if (hub && hub_at.try_emplace(four_d(*hub), out.size()).second)
      out.push_back({&e, {}});
  }
  for (const std::string &tag : tags) {
    auto it = facts.find(tag);
    if (it == facts.end())
      continue;
    std::vector<std::string> downlinks;
    std::unordered_set<std::size_t> asked;
    for (const echo_facts &e : it->second)
      for (const std::string &link : e.links) {
        auto hub = hub_at.find(link);
        if (hub == hub_at.end()) {
          std::string shown = shown_link(link);
          if (std::find(downlinks.begin(), downlinks.end(), shown) ==
              downlinks.end())
            downlinks.push_back(shown);
        } else if (asked.insert(hub->second).second) {
          out[hub->second].tags.push_back(tag);
        }
      }
    if (!downlinks.empty())
      u.notes.push_back(joined(downlinks) +
                        (downlinks.size() == 1 ? " loses " : " lose ") +
                        outside_text(tag) + ": downlinks get no request");
  }
  std::erase_if(out, [](const uplink &e) { return e.tags.empty(); });
  return u;
}

// The closing menu of a removal whose echoes have uplinks: quit, or quit
// and ask each uplink to unlink them.
[[noreturn]] void closing_menu(const std::vector<uplink> &uplinks) {
  std::vector<std::string> hubs;
  for (const uplink &u : uplinks)
    hubs.emplace_back(u.entry->hub.view());
  console_write("\n\nWould you like to take out another echo? ");
  console_write("\n\n (1) No, Quit Now\n");
  console_write(wrap_text(" (3) No, Quit Now, but create request message to " +
                              joined(hubs),
                          "     ") +
                "\n");
  for (;;) {
    console_write("\nSelect Choice: ");
    int key = console_single_key(false);
    if (key == '1') {
      console_clear();
      console_write("\n\n");
      break;
    }
    if (key == '3') {
      for (const uplink &u : uplinks)
        if (!write_request_to(u.entry, u.tags, '-'))
          console_exit(run_status());
      break;
    }
    console_write("\n Invalid Selection, please try again\n");
  }
  farewell();
  console_cursor(cursor_shape::normal);
  console_exit(run_status());
}

// The tosser's files the second argument names, read.
tosser_files read_tosser(const std::string *argv2,
                         std::optional<file_kind> kind) {
  if (kind == file_kind::husky)
    return read_husky_files(*argv2);
  tosser_files t;
  if (kind)
    t.files.push_back(read_file(*argv2, *kind));
  return t;
}

// What goes out of each file, planned and shown, in the order of writing;
// gives the tags taken out of any.
std::vector<std::string> plan_all(removal_file &ctl, tosser_files &tosser,
                                  std::optional<file_kind> kind,
                                  const std::string *argv2, const choice &c) {
  if (kind == file_kind::husky)
    plan_husky(tosser, *argv2, c);
  else
    for (removal_file &f : tosser.files)
      plan(f, c);
  plan(ctl, c);
  std::vector<const removal_file *> order;
  for (const removal_file &f : tosser.files)
    order.push_back(&f);
  order.push_back(&ctl);
  console_write("\n\n");
  for (const removal_file *f : order)
    show_plan(*f);
  return taken_tags(order);
}

// The journal's record of the removal, on disk before the first file is
// replaced, so that a run ended between two files is told of later; a
// removal the journal cannot keep goes on with a note.
removal_record record_removal(const removal_file &ctl,
                              const tosser_files &tosser,
                              const std::vector<std::string> &taken) {
  removal_record record;
  if (dry_run)
    return record;
  std::vector<run_file> files;
  for (const removal_file &f : tosser.files)
    if (!f.planned.taken.empty())
      files.push_back({f.name, f.target});
  if (!ctl.planned.taken.empty())
    files.push_back({ctl.name, ctl.target});
  if (failure why = record.begin(files, taken))
    console_write("\n Note: the run journal does not keep this removal: " +
                  why.text() + "\n");
  return record;
}

// Writes the tosser's files, under its LockFile, then the area control file;
// ends the run at the first that fails.
void write_all(removal_file &ctl, tosser_files &tosser,
               const std::string *argv2, const choice &c) {
  std::vector<std::string> written;
  auto write = [&](removal_file &f) {
    if (f.planned.taken.empty())
      return;
    if (!write_file(f, argv2 ? *argv2 : std::string(), c))
      stop_after(written);
    written.push_back(f.name);
  };
  console_write("\n");
  {
    // The tosser does not run while its files change.
    lock_file lock;
    bool changes = std::any_of(
        tosser.files.begin(), tosser.files.end(),
        [](const removal_file &f) { return !f.planned.taken.empty(); });
    if (changes && !tosser.lock.empty() && !dry_run)
      if (failure why = take_lock(lock, tosser.lock)) {
        write_failed = true;
        console_write(complaint("Can't write ", *argv2, why.text()) + "\n");
        stop_after(written);
      }
    for (removal_file &f : tosser.files)
      write(f);
  }
  write(ctl);
}

} // namespace

void remove_run(int arg, const std::string &argv1, const std::string *argv2) {
  draw_intro();
  open_run(arg, argv1);
  std::optional<file_kind> kind = tosser_kind(argv2);
  // What interrupted runs left in the files is repaired before they are
  // read; a Husky configuration's files are known once it is.
  open_journal();
  std::vector<std::string> names{argv1};
  if (kind && kind != file_kind::husky)
    names.push_back(*argv2);
  repair_first(names);
  removal_file ctl = read_file(argv1, file_kind::area_control);
  tosser_files tosser = read_tosser(argv2, kind);
  if (kind == file_kind::husky) {
    std::vector<std::string> files;
    for (const removal_file &f : tosser.files)
      files.push_back(f.target);
    if (repair_first(files))
      tosser = read_tosser(argv2, kind);
  }
  refuse_unwritable(ctl);
  for (const removal_file &f : tosser.files)
    refuse_unwritable(f);

  std::string heading = shown_name(argv1);
  if (argv2)
    heading += " and " + shown_name(*argv2);
  choice c;
  {
    echo_rows rows = rows_of(ctl, tosser.files, console_on_terminal());
    if (rows.echoes.empty())
      end_with(heading + (argv2 ? " define" : " defines") + " no echo", 1);
    c.tags = choose(rows, heading);
  }
  c.named.insert(c.tags.begin(), c.tags.end());
  c.date = today();
  if (argv2 && !kind)
    console_write("\n" +
                  wrap_text(" Note: " + shown_name(*argv2) +
                                " is left alone: Tollivan takes echoes out of "
                                "SQUISH.CFG, AREAS.BBS or a Husky "
                                "configuration",
                            "       "));
  for (const std::string &not_followed : tosser.unfollowed)
    console_write("\n Note: " + outside_text(not_followed));

  std::vector<std::string> taken = plan_all(ctl, tosser, kind, argv2, c);
  if (taken.empty())
    end_with(" Nothing to take out", 1);
  if (!confirm_removal(taken.size()))
    end_with(" Nothing was taken out", 1);
  removal_record record = record_removal(ctl, tosser, taken);
  write_all(ctl, tosser, argv2, c);
  record.end();

  // What the definitions taken out said: the tosser's, whose links say
  // where a request goes, and the area control file's.
  facts_by_tag linked, in_ctl;
  for (const removal_file &f : tosser.files)
    facts_taken(f, linked);
  facts_taken(ctl, in_ctl, &linked);
  std::vector<const removal_file *> files;
  for (const removal_file &f : tosser.files)
    files.push_back(&f);
  files.push_back(&ctl);
  taken = taken_tags(files);
  say_bases(taken, {&linked, &in_ctl});
  unlinking unlink = unlinking_of(taken, linked);
  for (const std::string &note : unlink.notes)
    console_write(" Note: " + note + "\n");
  if (!unlink.uplinks.empty())
    closing_menu(unlink.uplinks);
  farewell();
  console_cursor(cursor_shape::normal);
  console_exit(run_status());
}

} // namespace tollivan
