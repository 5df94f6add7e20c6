// The program's entry: the command line, then the run it asks for.
#include "run/run.h"

#include "console/console.h"
#include "console/start.h"
#include "model/model.h"
#include "platform/platform.h"
#include "run/options.h"

#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

int print(std::string_view text) {
  failure why = write_all(1, text);
  if (!why)
    return 0;
  write_all(2,
            "tollivan: cannot write to standard output: " + why.text() + "\n");
  return 1;
}

namespace {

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
    return print(std::string(syntax_text()) + help_text());
  if (c.version)
    return print("tollivan " + std::string(ver) + "\n");
  if (c.ask)
    return ask_run(*c.ask, c.aka.value_or(0));
  if (c.replies)
    return replies_run();
  if (c.status)
    return status_run(c.files);
  int count = static_cast<int>(c.files.size());
  ignore_file_size_signal();
  console_start();
  console_select_mode(console_mode());
  std::string argv1 = count >= 2 ? c.files[1] : "";
  const std::string *argv2 = count >= 3 ? &c.files[2] : nullptr;
  if (c.echo_list)
    echolist_run(*c.echo_list, count, argv1, argv2);
  for (;;) {
    if (test == 0)
      draw_intro();
    set_files(count, argv1, argv2);
    closing_menu(count, argv1, argv2);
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
