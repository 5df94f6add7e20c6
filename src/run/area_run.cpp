// The one-area run: each pass reads and checks the files before the form,
// asks for one area and appends it to every file of the run.
#include "run/run.h"

#include "console/console.h"
#include "dialogue/form.h"
#include "husky/husky.h"
#include "model/model.h"
#include "run/files.h"
#include "run/writers.h"

#include <optional>
#include <string>
#include <string_view>

namespace tollivan {

namespace {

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

std::optional<file_kind> begin_pass(int arg, const std::string &argv1,
                                    const std::string *argv2) {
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

  // Read once a run, and checked every pass, before the form asks anything.
  check_file(argv1, file_kind::area_control);
  // A Husky configuration is never created: one that cannot be read ends
  // the run before the form.
  std::optional<file_kind> tosser;
  if (argv2 && !husky_option.empty())
    tosser = file_kind::husky; // --husky: whatever its name
  else if (argv2)
    tosser = tosser_named(*argv2);
  if (tosser)
    check_file(*argv2, *tosser);
  return tosser;
}

void note_unannounced(const std::string *argv2,
                      std::optional<file_kind> tosser) {
  if (argv2 && !tosser)
    console_write(wrap_text(unannounced_note(*argv2), "       "));
}

void set_files(int arg, const std::string &argv1, const std::string *argv2) {
  std::optional<file_kind> tosser = begin_pass(arg, argv1, argv2);
  note_unannounced(argv2, tosser);
  get_info(one_area_checks());
  // The base lies in the path's folder: every file names it by the closed
  // path and the tag, and the next area starts from this path.
  close_path(base.path);
  area_def a = current_area();
  write_blocks(argv1, one_area(a), false);
  if (tosser == file_kind::squish_cfg)
    write_echoarea_lines(*argv2, one_area(a), false);
  if (tosser == file_kind::areas_bbs)
    write_areas_lines(*argv2, one_area(a), false);
  if (tosser == file_kind::husky)
    write_husky_lines(*argv2, one_area(a), false);
}

} // namespace tollivan
