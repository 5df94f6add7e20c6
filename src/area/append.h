// Appending a block or a line to a text file named by the sysop.
#pragma once

#include <string>
#include <string_view>

namespace tollivan {

// Appends `text` to the file `name` (opened as typed, or as the existing
// file whose name differs only in letter case; created when missing), each
// line break going out as CR LF, in one write so that nobody else appending
// at the same time can split it. `fd` holds the descriptor while the file is
// open and -1 afterwards. Ends the console's progress line with " Done!", or
// with " Failed: " and the reason when the text did not go out whole.
void append_to_file(const std::string &name, std::string_view text, int &fd);

} // namespace tollivan
