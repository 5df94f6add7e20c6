// The files a run extends, as far as the run knows them: each is read once,
// before the first area is confirmed, by the reader of its kind, and what
// the run appends to it is remembered (`known`, in the model).
#pragma once

#include "model/model.h"
#include "platform/platform.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// The file `name` of the given kind as the run knows it, read first when
// the run has not named it before.
known_file &known_as(const std::string &name, file_kind kind);

// Forgets what the run read of the file, so that it is read again.
void forget_known(const std::string &name, file_kind kind);

// Reads the file once a run, and checks every pass that it can be extended:
// gives "Can't read FILE" or "Can't write FILE" and the reason, each line
// ended, when it cannot (a file that does not exist is new, unless its
// folder cannot take it; a link or a case twin that write_target does not
// take is "FILE is a link Tollivan will not follow here"; for a Husky
// configuration, the file its area lines go to, or the text of
// husky.failure), else an empty text.
std::string know_file(const std::string &name, file_kind kind);

// What stands in the way of appending to `file`, the file the run names
// `name` as write_target finds it (links followed, so a new file is made
// in the folder a link points into): "Can't write NAME" or "Can't read
// NAME" and the reason, each line ended; empty when nothing does.
std::string extend_problem(const std::string &name, const std::string &file);

// The kind of tosser file a run's second file is by its name: SQUISH.CFG,
// AREAS.BBS (either alone or with a path before it), or a Husky
// configuration by the names its tosser looks for (config, fidoconfig);
// nothing for any other name.
std::optional<file_kind> tosser_named(const std::string &name);

// Reads the file `name` of the given kind into `f`, for a run that writes
// nothing: "Can't read NAME" and the reason, each line ended, when it
// cannot be read (also when it does not exist); empty when it was read.
std::string read_only(const std::string &name, file_kind kind, known_file &f);

// The tags that another program defined in the file `f` since the run
// read it or last appended to it: read from the file `path` (as it is now,
// `now`) after what the run knew of it, or all of it when it is another
// file than the one read; for a Husky configuration, from every file of it.
// Those tags are known to be defined there from then on.
std::vector<std::string> defined_meanwhile(known_file &f,
                                           const std::string &path,
                                           const file_state &now);
// The run's own append to the file `path` of `f` left it as `after`.
void now_appended(known_file &f, const std::string &path,
                  const file_state &after);

// Why the file `name` cannot be the run's area control file: it is named
// SQUISH.CFG, AREAS.BBS, config or fidoconfig (any letter case), or holds a
// tosser's area lines or fidoconfig's keywords and no Area or MsgArea line
// ("FILE looks like a tosser's configuration, not an area control file"),
// or its lines other than comments hold no keyword of an area control file
// at all ("FILE does not look like an area control file"). Empty when it
// can be: also when it is empty, holds comments only, or does not exist.
std::string area_file_refusal(const std::string &name);

// The note for a second file that gets no line, since its name is none of
// SQUISH.CFG, AREAS.BBS or a Husky configuration's; it tells a file that
// does not exist, and one that reads as a Husky file.
std::string unannounced_note(const std::string &name);

// The Husky configuration the run extends, as it knows it; null when the
// run extends none.
const known_file *husky_config();

// True when the run extends a file of that kind.
bool extends(file_kind kind);

// Why SQUISH.CFG, when the run extends it, could not read the word that
// names the base of the area `base` holds with the path `path`; nothing
// when it can.
std::optional<std::string> squish_path(std::string_view path);

// The files, in upper case and joined by " and ", that define the area's
// echo tag already, or were extended with it earlier in the run; empty when
// there are none.
std::string defined_in(const newarea &v);

// The area control files that hold an Area or MsgArea block of the name the
// area's own block gets (a top-level one: areas inside a message division
// are named DIVISION.AREA), or were given one earlier in the run; `name` is
// that block name, both empty when there are none.
struct name_use {
  std::string name;
  std::string files;
};
name_use name_used_in(const newarea &v);

} // namespace tollivan
