// Configuration: the file TOLLIVAN.CFG, its writer, loader and the setup
// dialogue that creates it.
#pragma once

#include <string>
#include <string_view>

namespace tollivan {

// The file's name as created; an existing one is found in any letter case.
inline constexpr const char *config_name = "tollivan.cfg";

// The whole file's lines as write_config_data puts them out, from `setup`
// and fido[0..count], each ended by a bare line feed.
std::string config_text(int count);
// Writes the configuration file from `setup` and fido[0..count], first
// closing both paths with their separator; in the line end of the file it
// replaces, the system's own for a new one.
void write_config_data(int count);
// Ends the program with status 2 and the reason, before setup asks
// anything, when the configuration file could not be written: a link that
// cannot be read or is not to be followed, an old file that cannot be looked
// at or is not a regular file, a folder that takes no new file.
void check_config_target();
// The setup dialogue, which offers what an existing file holds; writes the
// file and ends the program.
[[noreturn]] void get_config_data();
// Reads the configuration file line by line, each line into `base`, `fido`
// and `total_aka`, or offers to create a missing file; ends
// the run with status 2 on a file that exists but cannot be read or is not
// a regular file.
void read_config_file();
// Reads an existing configuration file as read_config_file does, leaving
// what it does not hold (a Keys line, say) as it was; false when there is
// none.
bool load_config_file();
// Interprets one configuration line.
void search_for_keywords(std::string_view line);

} // namespace tollivan
