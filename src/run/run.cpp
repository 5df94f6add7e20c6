#include "run/run.h"

#include "run/area.h"
#include "config/config.h"
#include "console/console.h"
#include "console/start.h"
#include "model/model.h"
#include "platform/platform.h"
#include "areafix/request.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace tollivan {

namespace {

// The address from which the latest version can be requested.
constexpr const char *home_address = "9:999/999";

// True when `tail`, a path's last separator (of either kind) and what
// follows it, names the file `name`, given with its leading backslash,
// regardless of letter case.
bool names_file(std::string_view tail, std::string_view name) {
  return tail.size() == name.size() && iequals(tail.substr(1), name.substr(1));
}

// Writes the text of --help or --version; the status is 0 once standard
// output has taken all of it, 1 with the reason on standard error when it
// has not.
int print(std::string_view text) {
  if (write_all(1, text))
    return 0;
  write_all(2, "tollivan: cannot write to standard output: " +
                   std::string(std::strerror(errno)) + "\n");
  return 1;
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

// The request for the echoes of an echo-list run, or for the area just
// defined; true when it is stored.
bool store_request(const std::vector<std::string> *tags) {
  return tags ? write_request(*tags) : write_netmail_message();
}

} // namespace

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

const char *help_text() {
  return " Options:\n"
         "   --echolist FILE, -l FILE\n"
         "                   define the echoes chosen from an uplink's list\n"
         "   --help, -h      this text\n"
         "   --version, -V   the version\n"
         "   --              what follows is a file name, also when it "
         "begins with -\n\n"
         " Exit status:\n"
         "   0  --help or --version\n"
         "   1  the normal end: everything confirmed was written\n"
         "   2  the configuration is missing, unreadable or not written\n"
         "   3  input ended before the dialogue was finished\n"
         "   4  the terminal is smaller than 80 x 24\n"
         "   5  a file cannot be read or written, something confirmed was not\n"
         "      written whole, or the echo list lists no echo\n"
         "  64  an unknown option\n"
         " 130  ended by a signal (Ctrl-C)\n";
}

void draw_intro() {
  console_clear();
  console_cursor(cursor_shape::hidden);
  console_write(" \n\n\n\n\n\n\n\n");
  console_write("\t\t\t      TOLLIVAN v");
  console_write(ver);
  console_write("\n\n\t\t   The message area maker for FidoNet sysops");
  console_write("\n\t\tCompiled on ");
  console_write(dat);
  console_write(" by the Tollivan developers");
  console_write("\n\t\t     Free software under the MIT License");
  console_write("\n\n\n\n\n\n\n\n");
  console_write("Press Any Key to Proceed");
  console_key();
}

void show_syntax() {
  console_clear();
  console_write(syntax_text());
  console_write("\n\n Press and key to continue...");
  console_key();
  console_cursor(cursor_shape::normal);
  console_exit(1);
}

void farewell() {
  console_write("\n\nThanks for using Tollivan version ");
  console_write(ver);
  console_write("\n");
  console_write("\n Remember: The latest version can");
  console_write("\n always be FREQ'ed from ");
  console_write(home_address);
  console_write("\n with the Magic name of TOLLIVAN\n");
}

std::optional<file_kind> begin_pass(int arg, const std::string &argv1,
                                    const std::string *argv2) {
  if (arg >= 2 && iequals(argv1, "SETUP"))
    get_config_data();
  if (arg < 2)
    show_syntax();
  if (test == 0)
    read_config_file();
  ++test;
  console_cursor(cursor_shape::normal);
  console_clear();

  // The last path separator in the second argument, and what follows it.
  std::optional<std::string_view> file1;
  if (argv2) {
    std::size_t cut = argv2->find_last_of("\\/");
    if (cut != std::string::npos)
      file1 = std::string_view(*argv2).substr(cut);
  }
  // A bare name matches only the first test of a pair, a name with a path
  // only the second, so each tosser file gets at most one line a pass.
  bool squish =
      (argv2 && iequals(*argv2, str2)) || (file1 && names_file(*file1, str22));
  bool areas =
      (argv2 && iequals(*argv2, str1)) || (file1 && names_file(*file1, str11));
  // A Husky configuration goes by the names its tosser looks for.
  std::string_view leaf = argv2 ? (file1 ? file1->substr(1) : *argv2) : "";
  bool husky = iequals(leaf, "config") || iequals(leaf, "fidoconfig");
  // Read once a run, and checked every pass, before the form asks anything.
  check_file(argv1, file_kind::area_control);
  std::optional<file_kind> tosser;
  if (squish)
    tosser = file_kind::squish_cfg;
  else if (areas)
    tosser = file_kind::areas_bbs;
  else if (husky)
    tosser = file_kind::husky; // never created: one that cannot be read
                               // ends the run before the form
  if (tosser)
    check_file(*argv2, *tosser);
  return tosser;
}

void set_files(int arg, const std::string &argv1, const std::string *argv2) {
  std::optional<file_kind> tosser = begin_pass(arg, argv1, argv2);
  get_info(arg);
  // The base lies in the path's folder: every file names it by the closed
  // path and the tag, and the next area starts from this path.
  close_path(base.path);
  write_msg(argv1, arg);
  if (tosser == file_kind::squish_cfg)
    write_area(*argv2);
  if (tosser == file_kind::areas_bbs)
    write_sqsh(*argv2);
  if (tosser == file_kind::husky)
    write_husky(*argv2);
}

void closing_menu(int argc, const std::string &argv1, const std::string *argv2,
                  const std::vector<std::string> *tags) {
  fidonet *entry = origin_entry();
  console_write("\n\nWould you like to create another entry? ");
  console_write("\n\n (1) No, Quit Now\n");
  console_write(" (2) Yes and use the ");
  console_write(upper(argv1));
  if (argc == 2)
    console_write(" file\n");
  else if (argc >= 3 && argv2) {
    console_write(" and ");
    console_write(upper(*argv2));
    console_write(" files\n");
  }
  // Only an echo the BBS now has can be linked at the uplink: for a Local
  // area, or one whose block was not written, 3 and 4 are neither shown nor
  // taken.
  bool echo = has(base.bast, '1') && block_written;
  if (echo) {
    console_write(" (3) No, Quit Now, but create request message to ");
    if (entry)
      console_write(entry->hub);
    console_write("\n (4) Yes and create request message to ");
    if (entry)
      console_write(entry->hub);
    console_write("\n");
  }
  for (;;) {
    console_write("\nSelect Choice: ");
    int key = console_single_key(false);
    if (key == '1') {
      console_clear();
      console_write("\n\n");
      farewell();
      console_cursor(cursor_shape::normal);
      console_exit(run_status());
    }
    if (key == '2')
      return;
    if (key == '3' && echo) {
      if (!store_request(tags))
        console_exit(run_status());
      farewell();
      console_cursor(cursor_shape::normal);
      console_exit(run_status());
    }
    if (key == '4' && echo) {
      store_request(tags);
      return;
    }
    console_write("\n Invalid Selection, please try again\n");
  }
}

int main(int argc, char **argv) {
  // The program's name, then the file arguments; "--" ends the options, and
  // a lone "-" is a file name.
  binary_standard_streams();
  std::vector<std::string> words = program_arguments(argc, argv);
  std::vector<std::string> args{words.empty() ? "tollivan" : words[0]};
  std::optional<std::string> echo_list;
  bool options = true;
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string_view a = words[i];
    if (options && a == "--") {
      options = false;
    } else if (options && a.size() > 1 && a[0] == '-') {
      if (a == "--help" || a == "-h") {
        return print(std::string(syntax_text()) + help_text());
      }
      if (a == "--version" || a == "-V") {
        return print("tollivan " + std::string(ver) + "\n");
      }
      if (a.starts_with("--echolist=")) {
        echo_list = std::string(a.substr(a.find('=') + 1));
        continue;
      }
      if (a == "--echolist" || a == "-l") {
        if (i + 1 == words.size()) {
          write_all(2, "tollivan: option '" + words[i] +
                           "' needs a file\nTry 'tollivan --help'.\n");
          return 64;
        }
        echo_list = words[++i];
        continue;
      }
      write_all(2, "tollivan: unknown option '" + words[i] +
                       "'\nTry 'tollivan --help'.\n");
      return 64;
    } else {
      args.emplace_back(a);
    }
  }
  int count = static_cast<int>(args.size());
  ignore_file_size_signal();
  console_start();
  console_select_mode(console_mode());
  std::string argv1 = count >= 2 ? args[1] : "";
  const std::string *argv2 = count >= 3 ? &args[2] : nullptr;
  if (echo_list)
    echolist_run(*echo_list, count, argv1, argv2);
  for (;;) {
    if (test == 0)
      draw_intro();
    set_files(count, argv1, argv2);
    closing_menu(count, argv1, argv2);
  }
}

} // namespace tollivan
