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
  bool remove = false;    // --remove
  std::optional<std::string> show;   // --show FILE
  std::optional<std::string> config; // --config FILE
  std::optional<std::string> husky;  // --husky FILE
  bool dry_run = false;              // --dry-run
  bool help = false;
  bool version = false;
  // The word that chose a run other than the one-area run ("-l", "SETUP");
  // empty for that one.
  std::string run;
  std::string error; // "tollivan: ...\nTry 'tollivan --help'.\n"; status 64
};

// Reads the command line's words (the program's name first): options up to
// "--", the rest file names; a lone "-" is a file name. One run at a time:
// a second word that chooses a run is refused, as is a second file beside
// --husky, which names the tosser file itself.
command_line read_command_line(const std::vector<std::string> &words);

// The usage text of the usage screen, which a run without files shows.
const char *syntax_text();
// What --help prints: the usage, the options one a line, and the exit
// statuses.
std::string help_text();

} // namespace tollivan
