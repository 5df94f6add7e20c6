#include "run/options.h"

#include "model/text.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tollivan {

namespace {

std::string refusal(const std::string &text) {
  return "tollivan: " + text + "\nTry 'tollivan --help'.\n";
}

// What an option sets, once its argument (if it takes one) is read.
using set_option = void (*)(command_line &, const std::string &argument);

struct option {
  std::string_view name;     // "--echolist"; "--" for the end of options
  std::string_view short_of; // "-l", or empty
  // "FILE" when it takes one, else empty; "COMMAND..." takes every word up
  // to "--" or the end, each given to `set`.
  std::string_view argument;
  std::string_view help;
  set_option set;
  bool run = false; // it chooses the run: one of them at a time
};

constexpr option options[] = {
    {"--config", "-c", "FILE",
     "read FILE as TOLLIVAN.CFG (else $TOLLIVAN_CONFIG)",
     [](command_line &c, const std::string &file) { c.config = file; }},
    {"--husky", "", "FILE", "FILE is the tosser file, a Husky configuration",
     [](command_line &c, const std::string &file) { c.husky = file; }},
    {"--dry-run", "-n", "",
     "ask everything, write nothing, show what would change",
     [](command_line &c, const std::string &) { c.dry_run = true; }},
    {"--echolist", "-l", "FILE",
     "define the echoes chosen from an uplink's list",
     [](command_line &c, const std::string &file) { c.echo_list = file; },
     true},
    {"--remove", "-r", "", "take echoes out of AREAFILE and TOSSERFILE",
     [](command_line &c, const std::string &) { c.remove = true; }, true},
    {"--show", "", "FILE", "print the stored message FILE (request or reply)",
     [](command_line &c, const std::string &file) { c.show = file; }, true},
    {"--ask", "", "COMMAND...", "store a request of AreaFix commands (below)",
     [](command_line &c, const std::string &command) {
       c.ask->push_back(command);
     },
     true},
    {"--aka", "", "N", "before --ask: ask from address entry N (0 to 12)",
     [](command_line &c, const std::string &n) {
       if (std::optional<std::int64_t> k = to_number(n, 0, 12))
         c.aka = static_cast<int>(*k);
       else
         c.error = refusal("--aka takes an address entry, 0 to 12: " + n);
     }},
    {"--replies", "", "", "list the uplinks' replies in the netmail folder",
     [](command_line &c, const std::string &) { c.replies = true; }, true},
    {"--status", "", "",
     "show where the BBS, the tosser and the uplink disagree",
     [](command_line &c, const std::string &) { c.status = true; }, true},
    {"--help", "-h", "", "this text",
     [](command_line &c, const std::string &) { c.help = true; }},
    {"--version", "-V", "", "the version",
     [](command_line &c, const std::string &) { c.version = true; }},
    {"--", "", "", "the rest are file names, even those beginning with -",
     nullptr},
};

constexpr std::string_view many = "...";

const option *find_option(std::string_view word) {
  for (const option &o : options)
    if (o.set &&
        (word == o.name || (!o.short_of.empty() && word == o.short_of)))
      return &o;
  return nullptr;
}

// --aka names the entry of a request: alone it has nothing to do.
void check_request_entry(command_line &c) {
  if (c.error.empty() && c.aka && !c.ask)
    c.error = refusal("--aka goes before --ask");
  if (c.error.empty() && (c.ask || c.replies) && c.files.size() > 1)
    c.error = refusal(std::string(c.ask ? "--ask" : "--replies") +
                      " takes no file: " + c.files[1]);
}

// A second word that chooses a run is refused: one run does one thing.
bool choose_run(command_line &c, const std::string &word) {
  if (c.run.empty()) {
    c.run = word;
    return true;
  }
  c.error = refusal(c.run + " and " + word + " are two runs; give one of them");
  return false;
}

// What the files say of the run: SETUP is a run of its own, --show takes
// no file, and --husky names the tosser file itself.
void check_files(command_line &c) {
  if (c.files.size() >= 2 && iequals(c.files[1], "SETUP") &&
      !choose_run(c, c.files[1]))
    return;
  if (c.show && c.files.size() >= 2)
    c.error = refusal("--show takes no other file: " + c.files[1]);
  else if (c.husky && c.files.size() >= 3)
    c.error =
        refusal("--husky and " + c.files[2] + " both name the tosser file");
}

} // namespace

command_line read_command_line(const std::vector<std::string> &words) {
  command_line c;
  c.files.push_back(words.empty() ? "tollivan" : words[0]);
  bool reading_options = true;
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string_view w = words[i];
    if (reading_options && w == "--") {
      reading_options = false;
      continue;
    }
    if (!reading_options || w.size() < 2 || w[0] != '-') {
      c.files.emplace_back(w);
      continue;
    }
    // --name=value gives the value with the option.
    std::size_t eq = w.starts_with("--") ? w.find('=') : std::string_view::npos;
    const option *o = find_option(w.substr(0, eq));
    if (!o || (eq != std::string_view::npos && o->argument.empty())) {
      c.error = refusal("unknown option '" + words[i] + "'");
      return c;
    }
    if (o->run && !choose_run(c, std::string(w.substr(0, eq))))
      return c;
    // --ask takes every word up to "--" as a command, "-TAG" too.
    if (o->argument.ends_with(many)) {
      c.ask.emplace();
      for (++i; i < words.size() && words[i] != "--"; ++i)
        o->set(c, words[i]);
      continue;
    }
    std::string argument;
    if (eq != std::string_view::npos) {
      argument = std::string(w.substr(eq + 1));
    } else if (!o->argument.empty()) {
      if (i + 1 == words.size()) {
        c.error = refusal("option '" + words[i] + "' needs " +
                          (o->argument == "FILE" ? "a file" : "a number"));
        return c;
      }
      argument = words[++i];
    }
    o->set(c, argument);
    if (!c.error.empty())
      return c;
    // --help and --version answer at once, whatever follows.
    if (c.help || c.version)
      return c;
  }
  check_files(c);
  check_request_entry(c);
  return c;
}

const char *syntax_text() {
  return "\n\n Syntax for using TOLLIVAN.EXE is as follows:\n\n\n"
         "              TOLLIVAN FILENAME.CTL <SQUISH.CFG> <AREAS.BBS> "
         "<config> \n\n"
         "               The SQUISH.CFG, AREAS.BBS and config are optional. If "
         "\n               you'd like TOLLIVAN to also add the new area "
         "\n                  into one of these files, use one of: \n\n"
         "                      TOLLIVAN FILENAME.CTL SQUISH.CFG\n"
         "                                    or \n"
         "                      TOLLIVAN FILENAME.CTL AREAS.BBS\n"
         "                                    or \n"
         "                      TOLLIVAN FILENAME.CTL /etc/ftn/config\n\n"
         "               TOLLIVAN SETUP will create and prompt for info "
         "\n                       for the TOLLIVAN.CFG file"
         "\n\n   TOLLIVAN --echolist FIDONET.NA FILENAME.CTL ... defines the "
         "echoes of a list"
         "\n";
}

// The commands --ask takes, and which robots take them.
constexpr std::string_view ask_help =
    "\n"
    " AreaFix commands for --ask, each a line of the request:\n"
    "   %LIST      the echoes the uplink offers      hpt, SBBSecho, CrashMail\n"
    "   %QUERY     the echoes linked to us           hpt, SBBSecho, CrashMail\n"
    "   %UNLINKED  the echoes offered, not linked    hpt, SBBSecho, CrashMail\n"
    "   %HELP      the robot's help                  hpt, SBBSecho, CrashMail\n"
    "   %LINKED    as %QUERY                         hpt only\n"
    "   %AVAIL     what the uplink's uplinks offer   hpt only\n"
    "   +TAG       link the echo; -TAG unlink it     all three\n"
    "   CrashMail answers %LINKED and %AVAIL `Unknown command`, SBBSecho\n"
    "   passes over them; masks in a TAG (* and ?) are for hpt and "
    "CrashMail.\n";

std::string help_text() {
  // Each option's names, its short name first, then its help from column
  // 26, or on a line of its own below names that reach it.
  constexpr std::size_t help_col = 26;
  std::string out =
      "Usage: tollivan [OPTIONS] AREAFILE [TOSSERFILE]\n"
      "       tollivan [OPTIONS] -l LIST AREAFILE [TOSSERFILE]\n"
      "       tollivan [OPTIONS] -r AREAFILE [TOSSERFILE]\n"
      "       tollivan [OPTIONS] SETUP\n"
      "       tollivan [OPTIONS] --show FILE.msg\n"
      "       tollivan [OPTIONS] [--aka N] --ask COMMAND...\n"
      "       tollivan [OPTIONS] --replies\n"
      "       tollivan [OPTIONS] --status [AREAFILE [TOSSERFILE]]\n"
      "\n"
      "Defines message areas in a BBS's area control file (AREAFILE),\n"
      "announces them to the tosser (TOSSERFILE: SQUISH.CFG, AREAS.BBS or a\n"
      "Husky configuration) and asks the uplink's AreaFix for the echoes;\n"
      "with -r it takes echoes out of them again (their lines commented out,\n"
      "the message bases left alone) and asks the uplink to unlink them.\n"
      "Without AREAFILE the files come from TOLLIVAN.CFG (AreaFile, and\n"
      "TosserFile or HuskyConfig); without them the usage screen is shown.\n"
      "\n"
      "Options:\n";
  for (const option &o : options) {
    std::string names =
        o.short_of.empty() ? "    " : std::string(o.short_of) + ", ";
    names += o.name;
    if (!o.argument.empty())
      names += " " + std::string(o.argument);
    out += "  " + names;
    if (names.size() + 2 < help_col)
      out += std::string(help_col - names.size() - 2, ' ');
    else
      out += "\n" + std::string(help_col, ' ');
    out += std::string(o.help) + "\n";
  }
  out += ask_help;
  out +=
      "\n"
      "Exit status:\n"
      "   0  --help, --version, --show, --ask, --replies, or --status when\n"
      "      every side agrees\n"
      "   1  the normal end: everything confirmed was written; --status when\n"
      "      something disagrees\n"
      "   2  the configuration is missing, unreadable or not written\n"
      "   3  input ended before the dialogue was finished\n"
      "   4  the terminal is smaller than 80 x 24\n"
      "   5  a file cannot be read or written, something confirmed was not\n"
      "      written whole, a request was not stored, the echo list lists no\n"
      "      echo, or FILE.msg is no stored message\n"
      "  64  an unknown option or a wrong command line (two runs at once, a\n"
      "      tosser's file named as the area control file, a command --ask\n"
      "      does not take)\n"
      " 130  ended by a signal (Ctrl-C)\n";
  return out;
}

} // namespace tollivan
