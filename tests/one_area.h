// The area the records hold written to one file, as a pass of the one-area
// run writes it.
#pragma once

#include "model/model.h"
#include "run/writers.h"

#include <string>

namespace tollivan {

inline void write_block(const std::string &name) {
  area_def a = current_area();
  write_blocks(name, one_area(a), false);
}

inline void write_echoarea_line(const std::string &name) {
  area_def a = current_area();
  write_echoarea_lines(name, one_area(a), false);
}

inline void write_areas_line(const std::string &name) {
  area_def a = current_area();
  write_areas_lines(name, one_area(a), false);
}

} // namespace tollivan
