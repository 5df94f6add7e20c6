// Writing a run's areas to the files it extends: the area control block and
// each tosser's line, in each file's own line end and dialect. A single
// area is a list of one.
#pragma once

#include "model/model.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tollivan {

// The areas a write covers: `count` of them, the i-th made by `at(i)` when
// the writer comes to it (valid until the next call), so that a list of
// thousands is never held as records all at once.
struct area_list {
  std::size_t count = 0;
  std::function<area_def(std::size_t)> at;
};
// A single area as a list of one.
area_list one_area(const area_def &a);

// Writes the progress line "Writing input to NAME..." (the name in upper
// case), then appends `bytes`, each line break already in the file's line
// end, to the file `name` (as open_append finds it: as typed, or as the
// existing file whose name differs only in letter case, through a link
// that may be followed there; created when missing) in one write under an
// exclusive lock, so that another copy appending at the same time can
// neither split it nor be cut by it, and flushed to disk. A write that does
// not go out whole, or whose file fails to close, is cut off again, leaving
// the file as it was; where that cannot be done the sysop is told that the
// `what` ("block", "line") is in the file. Anything but a regular file is
// refused unwritten. Ends the progress line with " Done!", or with
// " Failed: " and the reason. True when the bytes went out whole.
// `progress` names what goes out in the progress line: "input", or "12
// areas". In a dry run nothing is opened: the bytes are noted for the
// report, and the progress line ends with " Not written (dry run)".
bool append_to_file(const std::string &name, std::string_view bytes,
                    std::string_view what, std::string_view progress = "input");

// Appends the areas' blocks to the area control file `name` in one append;
// each area's tag and block name are then known to be defined there. A
// list (`listed`) is counted in the progress line ("Writing 12 areas to
// FILE...") and gets the bytes each area would get alone.
void write_blocks(const std::string &name, const area_list &areas, bool listed);
// The same for the EchoArea lines of SQUISH.CFG, the lines of AREAS.BBS and
// the EchoArea or LocalArea lines of a Husky configuration (to the file of
// its last area line, each line that fidoconfig can take). A tosser is told
// only of areas whose blocks the BBS has.
void write_echoarea_lines(const std::string &name, const area_list &areas,
                          bool listed);
void write_areas_lines(const std::string &name, const area_list &areas,
                       bool listed);
void write_husky_lines(const std::string &name, const area_list &areas,
                       bool listed);

// "12 areas": what a write of many areas says it writes.
std::string areas_count(std::size_t n);

} // namespace tollivan
