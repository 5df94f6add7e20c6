// The command line: the options, each declared once with its help text, so
// that the parser and --help cannot drift apart.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tollivan {

// What the command line asks for.
struct command_line {
  std::vector<std::string> files; // the program's name first, then the files
  std::optional<std::string> echo_list; // --echolist FILE
  // --ask COMMAND...: the words after it, up to "--" or the end.
  std::optional<std::vector<std::string>> ask;
  std::optional<int> aka; // --aka N: the address entry a request is from
  bool replies = false;   // --replies
  bool status = false;    // --status
  bool help = false;
  bool version = false;
  std::string error; // "tollivan: ...\nTry 'tollivan --help'.\n"; status 64
};

// Reads the command line's words (the program's name first): options up to
// "--", the rest file names; a lone "-" is a file name.
command_line read_command_line(const std::vector<std::string> &words);

// The usage text of the usage screen and of --help.
const char *syntax_text();
// What --help adds to the usage text: the options and the exit statuses.
std::string help_text();

} // namespace tollivan
