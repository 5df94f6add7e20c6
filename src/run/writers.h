// Writing a run's areas to the files it extends: the area control block and
// each tosser's line, in each file's own line end and dialect. A single
// area is a list of one.
#pragma once

#include "model/model.h"

#include <span>
#include <string>
#include <string_view>

namespace tollivan {

// Writes the progress line "Writing input to NAME..." (the name in upper
// case), then appends `text` to the file `name` (opened as typed, or as the
// existing file whose name differs only in letter case; created when
// missing), each line break going out as CR LF when `crlf`, else as a bare
// LF, in one write under an exclusive lock, so that another copy appending
// at the same time can neither split it nor be cut by it, and flushed to
// disk. A write that does not go out whole, or whose file fails to close,
// is cut off again, leaving the file as it was; where that cannot be done
// the sysop is told that the `what` ("block", "line") is in the file.
// Anything but a regular file is refused unwritten. Ends the progress line
// with " Done!", or with " Failed: " and the reason. True when the text
// went out whole. `progress` names what goes out in the progress line:
// "input", or "12 areas". In a dry run nothing is opened: the text is noted
// for the report and the progress line ends with " Not written (dry run)".
bool append_to_file(const std::string &name, std::string_view text, bool crlf,
                    std::string_view what, std::string_view progress = "input");

// Appends the areas' blocks to the area control file `name` in one append;
// each area's tag and block name are then known to be defined there. A
// list (`listed`) is counted in the progress line ("Writing 12 areas to
// FILE...") and gets the bytes each area would get alone.
void write_blocks(const std::string &name, std::span<const area_def> areas,
                  bool listed);
// The same for the EchoArea lines of SQUISH.CFG, the lines of AREAS.BBS and
// the EchoArea or LocalArea lines of a Husky configuration (to the file of
// its last area line, each line that fidoconfig can take). A tosser is told
// only of areas whose blocks the BBS has.
void write_echoarea_lines(const std::string &name,
                          std::span<const area_def> areas, bool listed);
void write_areas_lines(const std::string &name, std::span<const area_def> areas,
                       bool listed);
void write_husky_lines(const std::string &name, std::span<const area_def> areas,
                       bool listed);

// "12 areas": what a write of many areas says it writes.
std::string areas_count(std::size_t n);

} // namespace tollivan
