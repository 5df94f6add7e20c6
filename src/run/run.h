// Run control: the program's entry, the per-entry driver that defines one
// area per pass, the intro and usage screens and the closing menu.
#pragma once

#include "model/model.h"

#include <optional>
#include <string>
#include <vector>

namespace tollivan {

// The program: --help and --version, else passes until an exit ends it.
int main(int argc, char **argv);
// One pass: loads the configuration on the first, then the form and the
// writers. argv2 is null when there is no second argument.
void set_files(int arg, const std::string &argv1, const std::string *argv2);
// The start of every pass: the usage screen without a file, the setup for
// SETUP, the configuration on the first pass, and the files of the run read.
// Gives the kind of the tosser file the second argument names, if any.
std::optional<file_kind> begin_pass(int arg, const std::string &argv1,
                                    const std::string *argv2);
// The echo-list run: the echoes chosen from the list `list_name`, defined
// through one pass of the form and asked for in one request. Returns when
// the sysop goes on to define one more area.
void echolist_run(const std::string &list_name, int arg,
                  const std::string &argv1, const std::string *argv2);
void draw_intro();
[[noreturn]] void show_syntax();
// Ends the run, or returns when the next pass is to begin. The request asks
// for `tags`, or, when it is null, for the area just defined.
void closing_menu(int argc, const std::string &argv1, const std::string *argv2,
                  const std::vector<std::string> *tags = nullptr);
void farewell();
// The usage text of the usage screen and of --help.
const char *syntax_text();
// What --help adds to the usage text: the options and the exit statuses.
const char *help_text();

} // namespace tollivan
