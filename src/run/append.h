// Appending a block or a line to a text file named by the sysop.
#pragma once

#include <string>
#include <string_view>

namespace tollivan {

// Writes the progress line "Writing input to NAME..." (the name in upper
// case), then appends `text` to the file `name` (opened as typed, or as the
// existing file whose name differs only in letter case; created when missing),
// each line break going out as CR LF when `crlf`, else as a bare LF, in one
// write under an exclusive lock, so that another copy appending at the same
// time can neither split it nor be cut by it, and flushed to disk. A write
// that does not go out whole, or whose file fails to close, is cut off again,
// leaving the file as it was; where that cannot be done the sysop is told that
// the `what` ("block", "line") is in the file. Anything but a regular file is
// refused unwritten. Ends the progress line with " Done!", or with " Failed: "
// and the reason. True when the text went out whole.
// `progress` names what goes out in the progress line: "input", or
// "12 areas".
bool append_to_file(const std::string &name, std::string_view text, bool crlf,
                    std::string_view what, std::string_view progress = "input");

} // namespace tollivan
