// The one-area run: each pass reads and checks the files before the form,
// asks for one area and appends it to every file of the run.
#include "run/run.h"

#include "console/console.h"
#include "dialogue/form.h"
#include "husky/husky.h"
#include "model/model.h"
#include "run/dry_run.h"
#include "run/files.h"
#include "run/journal.h"
#include "run/writers.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

namespace {

// The journal can be kept, or the run ends before the form.
void check_journal() {
  std::string problem = journal_problem();
  if (problem.empty())
    return;
  write_failed = true;
  console_write(problem);
  console_exit(run_status());
}

// What interrupted runs left in the files, repaired before they are read;
// a file changed otherwise ends the run. True when something was cut off.
bool repair(const std::vector<run_file> &files) {
  repair_result r = repair_interrupted(files);
  if (r.sound)
    return r.cut;
  write_failed = true;
  console_exit(run_status());
}

// The file `name` stands for, as the journal knows it.
std::vector<run_file> as_run_files(const std::vector<std::string> &names) {
  std::vector<run_file> files;
  for (const std::string &name : names)
    if (result<std::string> path = write_target(name))
      files.push_back({name, *path});
  return files;
}

// A file the pass cannot extend ends the run before the form.
void check_file(const std::string &name, file_kind kind) {
  std::string problem = know_file(name, kind);
  if (problem.empty())
    return;
  write_failed = true;
  console_write(problem);
  console_exit(run_status());
}

// A first file that is no area control file ends the run before anything
// is asked: appended to, a tosser's file would stop the tosser.
void refuse_area_file(const std::string &name) {
  std::string why = area_file_refusal(name);
  if (why.empty())
    return;
  console_clear();
  console_write("\n");
  console_write(why);
  console_write("\n");
  console_exit(64);
}

// Right before the confirmation: where the area's echo tag is defined
// already, and where its block's name is used. The sysop decides whether to
// go on.
void note_defined_twice() {
  std::string where = defined_in(base);
  if (!where.empty()) {
    console_write("\n Note: ");
    console_write(base.msgname);
    console_write(" is already defined in ");
    console_write(where);
    // A Husky tosser refuses a tag defined twice: it gets no line.
    const known_file *config = husky_config();
    if (config && config->tags.contains(base.msgname.str()))
      console_write(where == shown_name(config->name)
                        ? "; no line is added there"
                        : "; no line is added to " + shown_name(config->name));
  }
  name_use name = name_used_in(base);
  if (!name.files.empty()) {
    console_write("\n Note: the area name ");
    console_write(name.name);
    console_write(" is already used in ");
    console_write(name.files);
  }
}

// Then what the line to a Husky configuration leaves out, or why it is not
// written.
void note_husky_line() {
  const known_file *config = husky_config();
  if (!config)
    return;
  for (const std::string &note : husky_line(current_area(), *config).notes) {
    console_write("\n Note: ");
    console_write(outside_text(note));
  }
}

} // namespace

form_checks one_area_checks() {
  return {squish_path, [] {
            note_defined_twice();
            note_husky_line();
          }};
}

void open_run(int arg, const std::string &argv1) {
  if (arg >= 2 && iequals(argv1, "SETUP"))
    get_config_data();
  if (arg < 2)
    show_syntax();
  if (test == 0) {
    refuse_area_file(argv1);
    read_config_file();
  }
  ++test;
  console_cursor(cursor_shape::normal);
  console_clear();
}

std::optional<file_kind> tosser_kind(const std::string *argv2) {
  if (!argv2)
    return std::nullopt;
  if (!husky_option.empty())
    return file_kind::husky; // --husky: whatever its name
  return tosser_named(*argv2);
}

void open_journal() {
  if (test != 1)
    return;
  if (dry_run) {
    for (const std::string &line : journal_pending())
      console_write(line + "\n");
    return;
  }
  check_journal();
  report_interrupted_removals();
}

bool repair_first(const std::vector<std::string> &names) {
  return test == 1 && !dry_run && repair(as_run_files(names));
}

std::optional<file_kind> begin_pass(int arg, const std::string &argv1,
                                    const std::string *argv2) {
  open_run(arg, argv1);
  std::optional<file_kind> tosser = tosser_kind(argv2);
  // What interrupted runs left is repaired on the first pass, before the
  // files are read; a Husky configuration's files are known once it is.
  open_journal();
  std::vector<std::string> names{argv1};
  if (tosser && tosser != file_kind::husky)
    names.push_back(*argv2);
  repair_first(names);
  // Read once a run, and checked every pass, before the form asks anything.
  // A Husky configuration is never created: one that cannot be read ends
  // the run before the form.
  check_file(argv1, file_kind::area_control);
  if (tosser)
    check_file(*argv2, *tosser);
  if (tosser == file_kind::husky) {
    std::vector<std::string> files;
    for (const file_seen &f : known_as(*argv2, *tosser).husky.files)
      files.push_back(f.path);
    if (repair_first(files)) {
      forget_known(*argv2, *tosser);
      check_file(*argv2, *tosser);
    }
  }
  return tosser;
}

void note_unannounced(const std::string *argv2,
                      std::optional<file_kind> tosser) {
  if (argv2 && !tosser)
    console_write(wrap_text(unannounced_note(*argv2), "       "));
}

std::vector<std::string> set_files(int arg, const std::string &argv1,
                                   const std::string *argv2) {
  std::optional<file_kind> tosser = begin_pass(arg, argv1, argv2);
  note_unannounced(argv2, tosser);
  get_info(one_area_checks());
  // The base lies in the path's folder: every file names it by the closed
  // path and the tag, and the next area starts from this path.
  close_path(base.path);
  area_def a = current_area();
  written block = write_blocks(argv1, one_area(a), false);
  std::optional<written> line;
  if (tosser == file_kind::squish_cfg)
    line = write_echoarea_lines(*argv2, one_area(a), false);
  if (tosser == file_kind::areas_bbs)
    line = write_areas_lines(*argv2, one_area(a), false);
  if (tosser == file_kind::husky)
    line = write_husky_lines(*argv2, one_area(a), false);
  bool defined = block.out[0] || (line && line->out[0]);
  if (!defined || (line && line->elsewhere[0]))
    return {};
  return {std::string(trim(base.msgname.view()))};
}

} // namespace tollivan
