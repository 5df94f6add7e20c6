// Appending a block or a line to a text file named by the sysop.
#pragma once

#include <string>
#include <string_view>

namespace tollivan {

// Appends `text` to the file `name` (opened as typed, or as the existing
// file whose name differs only in letter case; created when missing), each
// line break going out as CR LF, in one write under an exclusive lock, so
// that another copy appending at the same time can neither split it nor be
// cut by it. A write that does not go out whole is cut off again, leaving
// the file as it was. `fd` holds the descriptor while the file is open and
// -1 afterwards. Ends the console's progress line with " Done!", or with
// " Failed: " and the reason.
void append_to_file(const std::string &name, std::string_view text, int &fd);

} // namespace tollivan
