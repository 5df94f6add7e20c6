// Run control: the program's entry, the runs (one area per pass, an echo
// list), the intro and usage screens and the closing menu.
#pragma once

#include "areafix/request.h"
#include "dialogue/form.h"
#include "model/model.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// The program: --help and --version, else passes until an exit ends it.
int main(int argc, char **argv);

// Writes the text of a run that asks nothing (--help, --version, --ask,
// --replies, --status) to standard output; the status is 0 once standard
// output has taken all of it, 1 with the reason on standard error when it
// has not.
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

// The start of every pass: the usage screen without a file, the setup for
// SETUP, the configuration on the first pass, and the files of the run read
// and checked before the form. Gives the kind of the tosser file the second
// argument names, if any.
std::optional<file_kind> begin_pass(int arg, const std::string &argv1,
                                    const std::string *argv2);
// What the files of a one-area run have to say about the form's answers:
// the path SQUISH.CFG can read, and the notes before the confirmation (the
// tag or block name defined already, what the Husky line leaves out).
form_checks one_area_checks();
// One pass: loads the configuration on the first, then the form and the
// writers. argv2 is null when there is no second argument.
void set_files(int arg, const std::string &argv1, const std::string *argv2);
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

// Reads the configuration on the first pass: a missing file leads to the
// question whether to create one, a file that cannot be used ends the run
// with status 2.
void read_config_file();
// The setup dialogue, which offers what an existing file holds; writes the
// file and ends the program.
[[noreturn]] void get_config_data();

// Stores a request of ours from `entry` in the netmail folder, `lines` its
// text lines: each message gets a MSGID whose serial no earlier request of
// the run has had.
request_outcome store_lines(fidonet &entry,
                            const std::vector<std::string> &lines);

// The name the requests are sent from; the robots' replies are addressed
// to it.
std::string_view request_from();

// Where a stored message went, under the folder's name as configured:
// " Stored as netmail/8.msg", and the temporary file it left behind.
std::string where_stored(const stored_request &m);

// Stores the request for the echoes `tags` from the address entry the area
// uses, and says where each message went; true when every message is
// stored. A failure is reported, and the run is to end with the status of a
// failed write.
bool write_request(const std::vector<std::string> &tags);

} // namespace tollivan
