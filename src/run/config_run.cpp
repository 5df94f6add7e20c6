// The run's configuration: read on the first pass, or made by the setup
// dialogue (`tollivan SETUP`, or when there is none and the sysop wants one).
#include "run/run.h"

#include "config/config.h"
#include "console/console.h"
#include "dialogue/setup.h"
#include "husky/husky.h"
#include "model/model.h"
#include "platform/platform.h"
#include "run/dry_run.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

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

// Where the run looked for its configuration.
std::string where_looked() {
  std::string name = shown_name(run_config.name);
  switch (run_config.source) {
  case config_source::option:
    return " Looked for " + name + ", named by --config";
  case config_source::environment:
    return " Looked for " + name + ", named by $TOLLIVAN_CONFIG";
  case config_source::folder:
    break;
  }
  result<std::string> here = current_folder();
  return " Looked for TOLLIVAN.CFG, in any letter case, in " +
         (here ? shown_name(*here) : std::string("the current folder"));
}

// Asks whether to create the missing file; never returns.
[[noreturn]] void missing_file() {
  console_clear();
  console_write("\n\n\n\n");
  console_write("\n\nError Opening TOLLIVAN.CFG file!!!\n\n");
  console_write(wrap_text(where_looked(), " "));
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

// From here on the files' text is shown and typed in the configuration's
// code page, when it names one.
void use_code_page(const config_read &r) {
  if (r.code_page)
    console_code_page(charset.view(), *r.code_page, terminal_charset());
}

// The values an existing configuration file holds, which the setup
// dialogue offers; false when there is none.
bool offer_existing() {
  config_read r = load_config_file(run_config.name);
  if (r.state == config_state::unusable)
    unusable(r.why);
  if (r.state == config_state::missing)
    return false;
  use_code_page(r);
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

// The Husky configuration setup offers values from: --husky, else the
// remembered HuskyConfig, else $FIDOCONFIG; empty when none is named.
std::string setup_husky() {
  if (!husky_option.empty())
    return husky_option;
  if (!settings.husky_config.empty())
    return settings.husky_config;
  return environment("FIDOCONFIG");
}

// Offers a value where the field has none and the value fits it whole.
template <std::size_t N> bool offer(text<N> &field, std::string_view value) {
  if (!field.empty() || value.empty() || value.size() >= N)
    return false;
  field = value;
  return true;
}

bool same_address(std::string_view a, std::string_view b) {
  return husky_address(a) == husky_address(b);
}

// Offers for the entry the first link that uses the entry's address as
// ours (its ourAka, else the first Address): its Aka as the hub, AreaFix
// as the To: name, its areafixPwd (else its Password) as the password; a
// note names the other links that use the address. An entry whose hub is
// another link is left alone. True when anything is offered.
bool offer_hub(fidonet &e, const husky_facts::setup_offer &o,
               std::vector<std::string> &notes) {
  if (e.node.empty())
    return false;
  std::vector<const husky_facts::link_offer *> uses;
  for (const husky_facts::link_offer &l : o.links) {
    std::string_view ours = l.our_aka;
    if (ours.empty() && !o.addresses.empty())
      ours = o.addresses[0];
    if (!l.aka.empty() && !ours.empty() && same_address(ours, e.node))
      uses.push_back(&l);
  }
  if (uses.empty())
    return false;
  const husky_facts::link_offer &hub = *uses[0];
  if (uses.size() > 1) {
    std::string links;
    for (std::size_t i = 0; i < uses.size(); ++i)
      links += (i == 0                 ? ""
                : i + 1 == uses.size() ? " and "
                                       : ", ") +
               uses[i]->aka;
    notes.push_back(" Note: " + e.node.str() +
                    " is our address for the links " + links +
                    "; the first is offered as its hub");
  }
  if (!e.hub.empty() && !same_address(e.hub, hub.aka))
    return false;
  bool offered = offer(e.hub, hub.aka);
  offered = offer(e.name, "AreaFix") || offered;
  return offer(e.password,
               hub.areafix_pwd.empty() ? hub.password : hub.areafix_pwd) ||
         offered;
}

// Offers what the Husky configuration holds where setup has no value yet:
// its Address lines as the primary address and the AKAs, each entry's hub
// (offer_hub), and its netmail folder when the NetmailArea is a *.MSG one.
// A configuration that cannot be read ends setup, status 5. True when
// anything is offered; `notes` gets what the sysop should know of it.
bool offer_husky(std::vector<std::string> &notes) {
  std::string name = setup_husky();
  if (name.empty())
    return false;
  known_file f;
  f.name = name;
  f.kind = file_kind::husky;
  read_husky(f);
  if (!f.husky.failure.empty()) {
    console_clear();
    console_write("\n\n" + f.husky.failure + "\n");
    console_exit(5);
  }
  const husky_facts::setup_offer &o = f.husky.offer;
  bool offered = false;
  std::size_t count = std::min(o.addresses.size(), fido.size());
  for (std::size_t j = 0; j < count; ++j)
    offered = offer(fido[j].node, o.addresses[j]) || offered;
  if (count > 0)
    total_aka = std::max(total_aka, static_cast<int>(count) - 1);
  for (int j = 0; j <= total_aka; ++j)
    offered = offer_hub(fido[static_cast<std::size_t>(j)], o, notes) || offered;
  if (o.netmail_msg)
    offered = offer(setup.netpath, o.netmail_path) || offered;
  return offered;
}

} // namespace

void read_config_file() {
  config_read r = load_config_file(run_config.name);
  if (r.state == config_state::missing)
    missing_file();
  if (r.state == config_state::unusable)
    unusable(r.why);
  use_code_page(r);
  if (!r.keys)
    base.key = "    ";
  console_write("\n\n");
}

void get_config_data() {
  bool offering = offer_existing();
  std::vector<std::string> notes;
  offering = offer_husky(notes) || offering;
  if (std::string why = config_target_problem(run_config.name); !why.empty()) {
    console_clear();
    console_write("\n\n");
    cannot_create(why);
  }
  int n = ask_setup(offering, offering ? total_aka : 0, [&] {
    for (const std::string &note : notes)
      console_write("\n" + wrap_text(note, "       "));
  });
  result<std::string> found = find_name(run_config.name);
  std::string file = found ? *found : run_config.name;
  // The name as created: a file of the current folder as ./NAME.
  std::string shown = shown_name(leaf_start(file) == 0 ? "./" + file : file);
  if (dry_run) {
    config_bytes b = config_file_bytes(run_config.name, n);
    if (!b.failure.empty())
      cannot_create(b.failure);
    pending_config(run_config.name, b.file, std::move(b.bytes));
    console_write(" Not written (dry run): " + shown + "\n");
    console_exit(1);
  }
  config_written wrote = write_config_data(run_config.name, n);
  if (!wrote.failure.empty())
    cannot_create(wrote.failure);
  console_write(" Written to " + shown + "\n");
  if (!wrote.note.empty()) {
    console_write("\n ");
    console_write(wrote.note);
    console_write("\n");
  }
  console_exit(1);
}

bool quiet_config(int &status) {
  config_read r = load_config_file(run_config.name);
  if (r.state == config_state::loaded) {
    use_code_page(r);
    return true;
  }
  std::string why = r.state == config_state::missing
                        ? "there is no TOLLIVAN.CFG (tollivan SETUP makes "
                          "one).\n" +
                              std::string(trim(where_looked()))
                        : r.why;
  write_all(2, "tollivan: " + why + "\n");
  status = 2;
  return false;
}

} // namespace tollivan
