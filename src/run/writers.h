// Writing a run's areas to the files it extends: the area control block and
// each tosser's line, in each file's own line end and dialect. A single
// area is a list of one.
#pragma once

#include "model/model.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// The areas a write covers: `count` of them, the i-th made by `at(i)` when
// the writer comes to it (valid until the next call), so that a list of
// thousands is never held as records all at once; `wanted(i)` says whether
// the file is to get it (every one when it is not given).
struct area_list {
  std::size_t count = 0;
  std::function<area_def(std::size_t)> at;
  std::function<bool(std::size_t)> wanted;
};
// A single area as a list of one.
area_list one_area(const area_def &a);

// What became of the areas of a list in one file.
struct written {
  bool failed = false;         // the append failed: none of them went out
  std::vector<bool> out;       // the area's text went out
  std::vector<bool> elsewhere; // another program defined its tag there since
                               // the file was read: it was left out
};

// Appends the areas' blocks to the area control file `name`; each area's
// tag and block name are then known to be defined there. A list (`listed`)
// is counted in the progress line ("Writing 12 areas to FILE...") and gets
// the bytes each area would get alone. Sets block_written.
//
// Every append goes out under the file's exclusive lock, which another copy
// appending at the same time takes too, in pieces covered by the journal
// (see append_to_file).
written write_blocks(const std::string &name, const area_list &areas,
                     bool listed);
// The same for the EchoArea lines of SQUISH.CFG, the lines of AREAS.BBS and
// the EchoArea or LocalArea lines of a Husky configuration (to the file of
// its last area line, each line that fidoconfig can take, under the
// configuration's LockFile). A tosser is told only of areas whose blocks
// the BBS has.
written write_echoarea_lines(const std::string &name, const area_list &areas,
                             bool listed);
written write_areas_lines(const std::string &name, const area_list &areas,
                          bool listed);
written write_husky_lines(const std::string &name, const area_list &areas,
                          bool listed);

// One append: the entries of the wanted areas, in the file's line end.
struct append_job {
  std::string name;  // the file as the run names it
  known_file *file;  // what the run knows of it: what it defines
  bool crlf = false; // its line end
  const area_list *areas = nullptr;
  // The area's entry, each line break a line feed; empty for none.
  std::function<std::string(const area_def &)> entry;
  std::string_view one; // what an entry is: "block", "line"
  bool listed = false;  // a list, counted in the progress line
  std::string lock;     // a lock file to hold meanwhile (a Husky LockFile)
  // The entries are lines of a Husky configuration: the file's last line
  // gets the line ends that let them stand on their own (see
  // husky_facts::target_breaks).
  bool husky = false;
};

// Writes the progress line "Writing input to NAME..." (or "Writing 12
// areas to NAME..." for a list) and appends the job's entries to the file
// `name` (as open_append finds it; created when missing), then ends the
// line with " Done!", or with " Failed: " and the reason.
//
// Under the file's lock, and before the first byte goes out, it reads what
// another program added to the file since the run read it and leaves out
// the areas whose tags that defines (" Note: TAG was defined meanwhile by
// another program; it is left out"), and records in the journal what goes
// out. A text of more than a megabyte goes out in several writes. Once it
// is on disk, the name must still stand for the file written to: when
// another program has renamed another file over it meanwhile, what was
// appended is taken out of the old file again and the entries go to the
// file the name now names, a few times before it fails. A write that does
// not go out whole is cut off again, leaving the file as it was; where that
// cannot be done the sysop is told that the `what` is in the file.
//
// In a dry run nothing is opened, locked or recorded: the entries are noted
// for the report as if they went out, and the progress line ends with
// " Not written (dry run)".
written append_to_file(const append_job &job);

// "12 areas": what a write of many areas says it writes.
std::string areas_count(std::size_t n);

} // namespace tollivan
