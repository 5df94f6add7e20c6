// What the area writers and the form share about the files a run extends.
#pragma once

#include "run/area.h"
#include "model/model.h"

#include <string>

namespace tollivan {

// The file `name` of the given kind as the run knows it, read first when
// the run has not named it before.
known_file &known_as(const std::string &name, file_kind kind);

// What stands in the way of appending to `file`, the file the run names
// `name` as found on disk: "Can't write NAME" or "Can't read NAME" and the
// reason, each line ended; empty when nothing does.
std::string extend_problem(const std::string &name, const std::string &file);

// True when the area's base is a Squish base (else *.MSG).
bool squish_base(const newarea &v);

// The name an area's own block gets in the area control file `ctl`: its
// base name, the dots replaced by underscores in a MsgArea block, where a
// dot would separate message divisions.
std::string block_name(std::string_view areaname, const known_file &ctl);

// The area's block in the dialect of the area control file `ctl`.
std::string block_for(const area_def &a, const known_file &ctl);

// True when the block of the area, or the blocks of the areas, went to the
// area control file; else says that `file` (the tosser's) is not told of
// them. The tosser is told only of an area the BBS has.
bool announced(std::string_view file);

// "12 areas": what a write of many areas says it writes.
std::string areas_count(std::size_t n);

} // namespace tollivan
