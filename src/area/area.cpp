/*
 * Defines four area calls that return at once and change nothing.
 */
#include "area/area.h"

namespace tollivan {

void get_info(int) {}
void write_msg(const std::string &, int) {}
void write_area(const std::string &) {}
void write_sqsh(const std::string &) {}

} // namespace tollivan
