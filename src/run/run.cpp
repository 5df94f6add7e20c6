// The program's entry: the command line, then the run it asks for.
#include "run/run.h"

#include "config/config.h"
#include "console/console.h"
#include "console/start.h"
#include "model/model.h"
#include "platform/platform.h"
#include "run/dry_run.h"
#include "run/options.h"

#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

config_place run_config{config_name, config_source::folder};
std::string husky_option;

int print(std::string_view text) {
  failure why = write_all(1, console_plain(text));
  if (!why)
    return 0;
  write_all(2,
            "tollivan: cannot write to standard output: " + why.text() + "\n");
  return 1;
}

namespace {

// The configuration the run reads: -c FILE, else $TOLLIVAN_CONFIG, else
// TOLLIVAN.CFG here.
config_place config_for(const command_line &c) {
  if (c.config)
    return {*c.config, config_source::option};
  if (std::string named = environment("TOLLIVAN_CONFIG"); !named.empty())
    return {named, config_source::environment};
  return {config_name, config_source::folder};
}

// A run that names no file takes those the configuration remembers (none
// for SETUP); --husky, or the configuration's HuskyConfig, names the tosser
// file.
void take_files(command_line &c) {
  if (c.files.size() == 1 &&
      load_config_file(run_config.name).state == config_state::loaded &&
      !settings.area_file.empty()) {
    c.files.push_back(settings.area_file);
    if (!c.husky && !settings.tosser_file.empty())
      c.files.push_back(settings.tosser_file);
    else if (!c.husky && !settings.husky_config.empty())
      c.husky = settings.husky_config;
  }
  if (!c.husky)
    return;
  husky_option = *c.husky;
  if (c.files.size() == 2 && !iequals(c.files[1], "SETUP"))
    c.files.push_back(husky_option);
}

// Memory ran out somewhere in the run: said in words, with the status of
// a write that failed, since nothing more is written. What the run held
// is freed by then, so the words can be shown.
[[noreturn]] void out_of_memory() {
  try {
    console_write("\nOut of memory; nothing more is written\n");
    console_exit(5);
  } catch (const std::bad_alloc &) {
    write_all(2, "tollivan: out of memory\n");
    exit_program(5);
  }
}

// The run the command line asks for.
int run(int argc, char **argv) {
  command_line c = read_command_line(program_arguments(argc, argv));
  if (!c.error.empty()) {
    write_all(2, c.error);
    return 64;
  }
  if (c.help)
    return print(help_text());
  if (c.version)
    return print("tollivan " + std::string(ver) + "\n");
  run_config = config_for(c);
  if (c.show)
    return show_run(*c.show);
  dry_run = c.dry_run;
  if (c.ask)
    return ask_run(*c.ask, c.aka.value_or(0));
  if (c.replies)
    return replies_run();
  take_files(c);
  if (c.status)
    return status_run(c.files);
  int count = static_cast<int>(c.files.size());
  ignore_file_size_signal();
  console_start();
  console_select_mode(console_mode());
  dry_run = c.dry_run;
  if (dry_run)
    console_before_exit([] { console_write(dry_run_report()); });
  std::string argv1 = count >= 2 ? c.files[1] : "";
  const std::string *argv2 = count >= 3 ? &c.files[2] : nullptr;
  if (c.remove)
    remove_run(count, argv1, argv2);
  if (c.echo_list)
    echolist_run(*c.echo_list, count, argv1, argv2);
  for (;;) {
    if (test == 0)
      draw_intro();
    std::vector<std::string> tags = set_files(count, argv1, argv2);
    closing_menu(count, argv1, argv2, tags);
  }
}

} // namespace

int main(int argc, char **argv) {
  binary_standard_streams();
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc &) {
    out_of_memory();
  }
}

} // namespace tollivan
