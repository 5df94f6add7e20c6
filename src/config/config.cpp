/*
 * Reads and writes no configuration; get_config_data just ends the run with status 1.
 */
#include "config/config.h"

#include "console/console.h"

namespace tollivan {

void write_config_data(int) {}
void get_config_data() { console_exit(1); }
void read_config_file() {}
void search_for_keywords() {}

} // namespace tollivan
