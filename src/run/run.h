// Run control: the program's entry, the per-entry driver that defines one
// area per pass, the intro and usage screens and the closing menu.
#pragma once

#include <string>

namespace tollivan {

// The program: --help and --version, else passes until an exit ends it.
int main(int argc, char **argv);
// One pass: loads the configuration on the first, then the form and the
// writers. argv2 is null when there is no second argument.
void set_files(int arg, const std::string &argv1, const std::string *argv2);
void draw_intro();
[[noreturn]] void show_syntax();
// Ends the run, or returns when the next pass is to begin.
void closing_menu(int argc, const std::string &argv1, const std::string *argv2);
void farewell();
// The usage text of the usage screen and of --help.
const char *syntax_text();
// What --help adds to the usage text: the options and the exit statuses.
const char *help_text();

} // namespace tollivan
