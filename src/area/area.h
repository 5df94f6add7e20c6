// Area definition: the form that collects one area and the writers that
// append it to the area control file and announce it to the tosser.
#pragma once

#include <string>

namespace tollivan {

// The area form; returns when the sysop has confirmed the area.
void get_info(int arg);
// Appends the area's block to the area control file `fname`.
void write_msg(const std::string &fname, int arg);
// Appends the area's EchoArea line to the tosser configuration file.
void write_area(const std::string &fname2);
// Appends the area's line to the area list file.
void write_sqsh(const std::string &fname3);

} // namespace tollivan
