// A Husky tosser's configuration (fidoconfig): what is read of it, and the
// EchoArea or LocalArea line that announces a new area to it.
#pragma once

#include "model/model.h"
#include "platform/platform.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tollivan {

// True for the keywords of fidoconfig's area lines (EchoArea, LocalArea,
// NetmailArea, BadArea, DupeArea), and for the keywords that tell a
// fidoconfig file by its setup (Address, Link, include); any letter case.
bool husky_area_keyword(std::string_view word);
bool husky_config_keyword(std::string_view word);

// Reads the configuration `f.name` and every file it includes into `f`:
// its tags and its husky facts (every file read, with its identity and
// length, and the LockFile). A file that cannot be read (outside
// conditional blocks), or what fidoconfig refuses (an address out of its
// grammar, a file included twice), leaves the reason in f.husky.failure.
void read_husky(known_file &f);

// The tags that the area lines of one of the configuration's files define
// from byte `from` on, what another program added after the file was read,
// with each of `comments` as a comment character. `seen` gets the file's
// identity and the offset its reading ended at.
failure husky_tags_from(const std::string &file, std::int64_t from,
                        std::string_view comments,
                        std::vector<std::string> &tags, file_state &seen);

// The bases the EchoArea and LocalArea lines of the configuration's files
// name for the tags of `tags` (in upper case): a Squish base, or a *.MSG
// one with -b Msg; a Passthrough line names none.
void husky_bases(const known_file &config,
                 const std::unordered_set<std::string> &tags, base_map &out);

// The line ends that a line appended after a file's last bytes `tail` needs
// before it to stand on its own, as fidoconfig reads lines: one when the
// last line lacks its line end, one more when that line goes on in the
// next (it ends in a blank and a backslash, CRs aside).
int husky_line_breaks(std::string_view tail);

// An address as fidoconfig compares it: zone:net/node.point, a missing
// point being 0 and a domain left out. A text that is no address is given
// back as it is.
std::string husky_address(std::string_view address);

// The line for the area and what was left out of it.
struct husky_entry {
  std::string line; // the line and its line feed; empty when none is written
  std::vector<std::string> notes; // each note's text, in order
};

// The line that announces the area `a` to the configuration `config` as its
// reader knows it. The area's tag defined already gives no line and no
// note: the duplicate note says so.
husky_entry husky_line(const area_def &a, const known_file &config);

} // namespace tollivan
