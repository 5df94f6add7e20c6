// Run control: the program's entry, the runs (one area per pass, an echo
// list), the intro and usage screens and the closing menu.
#pragma once

#include "dialogue/form.h"
#include "model/model.h"

#include <optional>
#include <string>
#include <vector>

namespace tollivan {

// The program: --help and --version, else passes until an exit ends it.
int main(int argc, char **argv);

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

} // namespace tollivan
