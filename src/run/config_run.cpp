// The run's configuration: read on the first pass, or made by the setup
// dialogue (`tollivan SETUP`, or when there is none and the sysop wants one).
#include "run/run.h"

#include "config/config.h"
#include "console/console.h"
#include "dialogue/setup.h"
#include "model/model.h"
#include "platform/platform.h"

#include <string>

namespace tollivan {

namespace {

// Ends the run on a configuration file that exists but cannot be used,
// where the missing-file question would stand; the file is left alone.
[[noreturn]] void unusable(const std::string &why) {
  console_clear();
  console_write("\n\n\n\n\n\n");
  console_write(why);
  console_write("\n");
  console_cursor(cursor_shape::normal);
  console_exit(2);
}

// Asks whether to create the missing file; never returns.
[[noreturn]] void missing_file() {
  console_clear();
  console_write("\n\n\n\n");
  console_write("\n\nError Opening TOLLIVAN.CFG file!!!\n\n");
  for (;;) {
    console_write("\n\nWould you like to create one?  [Y/n]  ");
    int key = console_single_key(true);
    if (key == 'Y' || key == 'y' || key == key_enter)
      get_config_data();
    if (key == 'N' || key == 'n') {
      console_write("\n\nMake sure it's in the current directory and retry");
      console_cursor(cursor_shape::normal);
      console_exit(2);
    }
    console_write("\nInvalid Selection");
  }
}

// Ends setup with the reason the configuration cannot be written.
[[noreturn]] void cannot_create(const std::string &why) {
  console_write("Can't create TOLLIVAN.CFG file\n");
  console_write(why);
  console_write("\n");
  console_exit(2);
}

// The values an existing configuration file holds, which the setup
// dialogue offers; false when there is none.
bool offer_existing() {
  config_read r = load_config_file();
  if (r.state == config_state::unusable)
    unusable(r.why);
  if (r.state == config_state::missing)
    return false;
  setup.msgaccess = base.msgaccess;
  setup.attrib = base.attrib;
  setup.key = base.key;
  setup.renum_max = base.renum_max;
  setup.tip = base.tip;
  setup.other = base.other;
  setup.path = base.path;
  setup.netpath = base.netpath;
  return true;
}

} // namespace

void read_config_file() {
  config_read r = load_config_file();
  if (r.state == config_state::missing)
    missing_file();
  if (r.state == config_state::unusable)
    unusable(r.why);
  if (!r.keys)
    base.key = "    ";
  console_write("\n\n");
}

void get_config_data() {
  bool offering = offer_existing();
  if (std::string why = config_target_problem(); !why.empty()) {
    console_clear();
    console_write("\n\n");
    cannot_create(why);
  }
  int n = ask_setup(offering, offering ? total_aka : 0);
  config_written wrote = write_config_data(n);
  if (!wrote.failure.empty())
    cannot_create(wrote.failure);
  if (!wrote.note.empty()) {
    console_write("\n ");
    console_write(wrote.note);
    console_write("\n");
  }
  console_exit(1);
}

bool quiet_config(int &status) {
  config_read r = load_config_file();
  if (r.state == config_state::loaded)
    return true;
  std::string why = r.state == config_state::missing
                        ? "Can't read TOLLIVAN.CFG: there is none in the "
                          "current folder (tollivan SETUP makes one)"
                        : r.why;
  write_all(2, "tollivan: " + why + "\n");
  status = 2;
  return false;
}

} // namespace tollivan
