// What the area writers and the form share about the files a run extends.
#pragma once

#include "model/model.h"

#include <string>

namespace tollivan {

// The file `name` of the given kind as the run knows it, read first when
// the run has not named it before.
known_file &known_as(const std::string &name, file_kind kind);

// True when the area's base is a Squish base (else *.MSG).
bool squish_base();

// The name the area's own block gets in the area control file `ctl`: the
// base name, its dots replaced by underscores in a MsgArea block, where a
// dot would separate message divisions.
std::string block_name(const known_file &ctl);

} // namespace tollivan
