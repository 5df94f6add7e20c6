// Configuration: the file TOLLIVAN.CFG, its writer, loader and the setup
// dialogue that creates it.
#pragma once

namespace tollivan {

// Writes the configuration file from `setup` and fido[0..count].
void write_config_data(int count);
// The setup dialogue; writes the file and ends the program.
[[noreturn]] void get_config_data();
// Reads the configuration file into `buf`, or offers to create it.
void read_config_file();
// Interprets `buf` into `base`, `fido` and `total_aka`.
void search_for_keywords();

} // namespace tollivan
