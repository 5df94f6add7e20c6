// A dry run: the whole dialogue, and nothing written. Every write of a run
// asks `dry_run` first; in a dry run it notes here what it would have
// written instead, and the run's last words show it all.
#pragma once

#include <string>
#include <string_view>

namespace tollivan {

// True for a run that writes nothing (--dry-run).
extern bool dry_run;

// Notes the bytes an append would add to the file `file` (found so on
// disk), which the run names `name`.
void pending_append(const std::string &name, const std::string &file,
                    std::string_view bytes);
// Notes that the configuration file `file`, which the run names `name`,
// would be replaced by `bytes`.
void pending_config(const std::string &name, const std::string &file,
                    std::string bytes);
// Notes a request message, as the bytes of its file, that would be stored
// in the netmail folder `folder`.
void pending_message(const std::string &folder, std::string bytes);

// What a dry run would have written: for each file that would change its
// unified diff, then each request message as --show prints it, its
// password masked. Text from the files and answers shows each control byte
// as '?'.
std::string dry_run_report();

} // namespace tollivan
