// Run control: the program's entry, the runs (one area per pass, an echo
// list), the intro and usage screens and the closing menu.
#pragma once

#include "areafix/request.h"
#include "dialogue/form.h"
#include "model/model.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// The program: --help, --version and --show, else passes until an exit
// ends it.
int main(int argc, char **argv);

// Writes the text of a run that asks nothing (--help, --version, --ask,
// --replies, --status) to standard output, as console_plain() gives it;
// the status is 0 once standard output has taken all of it, 1 with the
// reason on standard error when it has not.
int print(std::string_view text);

// Reads the configuration for a run that asks nothing: true when it is
// loaded; else false, with the reason on standard error and the status to
// end with (2) in `status`.
bool quiet_config(int &status);

// `tollivan --ask COMMAND...`: one request to the uplink of the address
// entry `entry` (0 the primary address), each command a line. Gives the
// status: 64 for a command refused, before anything is read or written.
int ask_run(const std::vector<std::string> &commands, int entry);
// `tollivan --replies`: the replies in the netmail folder, one a line.
int replies_run();
// `tollivan --status AREAS.CTL [TOSSER]`, `files` the program's name and
// the files: where the BBS, the tosser and the uplinks disagree. 0 when
// every side agrees, 1 when not.
int status_run(const std::vector<std::string> &files);

// Where the run's configuration is: the file -c names, else the one
// $TOLLIVAN_CONFIG names, else TOLLIVAN.CFG in the current folder (found in
// any letter case, created as tollivan.cfg). Set once, before the first
// pass; setup writes the file the run reads.
enum class config_source { option, environment, folder };
struct config_place {
  std::string name;
  config_source source;
};
extern config_place run_config;
// The Husky configuration named by --husky or the configuration's
// HuskyConfig: the run's tosser file whatever its name. Empty when none is.
extern std::string husky_option;

// The start of every pass of every run: the usage screen without a file,
// the setup for SETUP, and on the first pass the refusal of a first file
// that is no area control file (status 64) and the configuration.
void open_run(int arg, const std::string &argv1);
// The kind of the tosser file the second argument names, if any: a Husky
// configuration for --husky, else as its name says (SQUISH.CFG, AREAS.BBS,
// config or fidoconfig).
std::optional<file_kind> tosser_kind(const std::string *argv2);
// On the first pass of a run: the journal can be kept, or the run ends,
// and what removals interrupted runs left unfinished is said (a dry run
// only says what the journal holds of interrupted runs).
void open_journal();
// On the first pass of a run that writes: what interrupted runs left in
// the files `names` is repaired before they are read, and a file changed
// otherwise ends the run; true when something was cut off.
bool repair_first(const std::vector<std::string> &names);
// The start of every pass: open_run, the journal, and the files of the run
// read and checked before the form. Gives the kind of the tosser file the
// second argument names, if any.
std::optional<file_kind> begin_pass(int arg, const std::string &argv1,
                                    const std::string *argv2);
// Before the form: the note that a second file Tollivan announces nothing
// to gets no line.
void note_unannounced(const std::string *argv2,
                      std::optional<file_kind> tosser);
// What the files of a one-area run have to say about the form's answers:
// the path SQUISH.CFG can read, and the notes before the confirmation (the
// tag or block name defined already, what the Husky line leaves out).
form_checks one_area_checks();
// One pass: loads the configuration on the first, then the form and the
// writers. argv2 is null when there is no second argument. Gives the tags
// to ask the uplink for: the area's, when this pass defined it and no
// other program gave the tosser its line meanwhile.
std::vector<std::string> set_files(int arg, const std::string &argv1,
                                   const std::string *argv2);
// The echo-list run: the echoes chosen from the list `list_name`, defined
// through one pass of the form and asked for in one request. Returns when
// the sysop goes on to define one more area.
void echolist_run(const std::string &list_name, int arg,
                  const std::string &argv1, const std::string *argv2);

void draw_intro();
[[noreturn]] void show_syntax();
// Ends the run, or returns when the next pass is to begin. The request asks
// for `tags`, and is offered for an EchoMail area only when there are any.
void closing_menu(int argc, const std::string &argv1, const std::string *argv2,
                  const std::vector<std::string> &tags);
void farewell();

// Reads the configuration on the first pass: a missing file leads to the
// question whether to create one, a file that cannot be used ends the run
// with status 2.
void read_config_file();
// The setup dialogue, which offers what an existing file holds; writes the
// file and ends the program.
[[noreturn]] void get_config_data();

// What storing a request of ours came to: its messages, and why the state
// folder keeps no record of them (none when it does).
struct lines_stored {
  request_outcome outcome;
  failure unrecorded;
};

// Stores a request of ours from `entry` in the netmail folder, `lines` its
// text lines: each message gets a MSGID whose serial no earlier request has
// had (of the run, or in the records), and its name is flushed to disk
// before `stored(m)`, when given, is told of message m (from 0); then each
// message stored is recorded in the state folder.
lines_stored store_lines(fidonet &entry, const std::vector<std::string> &lines,
                         const std::function<void(std::size_t)> &stored = {});
// The serial the next request's first MSGID gets.
std::uint32_t next_serial();
// The note that a request has no record, after the messages stored.
std::string unrecorded_note(const failure &why);

// Where a stored message went, under the folder's name as configured:
// " Stored as netmail/8.msg", and the temporary file it left behind.
std::string where_stored(const stored_request &m);

// Prints the stored message in the file `path` as a sysop reads it; its
// subject is masked when it is a request of ours (see show.cpp). Gives the
// status: 0, 5 for a file that is no stored message, 2 for a configuration
// that cannot be used.
int show_run(const std::string &path);

// `text` broken into rows of at most 79 columns, between words or after a
// path separator (inside a word only where it has neither), each row after
// the first beginning with `indent`.
std::string wrap_text(std::string_view text, std::string_view indent);

// The name requests are sent from: the configuration's From, else
// Tollivan. The robots' replies are addressed to it.
std::string_view our_name();

// Stores the request for the echoes `tags` from the address entry the area
// uses, and says where each message went; true when every message is
// stored. A failure is reported, and the run is to end with the status of a
// failed write. The echoes of requests that interrupted runs did not store
// from the same entry are asked for first, in their own request; each
// message's echoes stay in the journal until it is on disk.
bool write_request(const std::vector<std::string> &tags);
// How many echoes of interrupted runs' requests from the address entry the
// area uses are not asked for yet.
std::size_t unasked_count();

// The same from the address entry `entry` (null for none), to link the
// echoes (`sign` '+') or to unlink them ('-': each line "-TAG").
bool write_request_to(fidonet *entry, const std::vector<std::string> &tags,
                      char sign);

// The remove run: the echoes that the area control file `argv1` and the
// tosser file `argv2` (if any) define, chosen, taken out of each file by
// commenting their lines out, and asked off at their uplinks. Ends the
// program.
[[noreturn]] void remove_run(int arg, const std::string &argv1,
                             const std::string *argv2);

} // namespace tollivan
