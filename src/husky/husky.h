// A Husky tosser's configuration (fidoconfig): what is read of it, and the
// EchoArea or LocalArea line that announces a new area to it.
#pragma once

#include "model/model.h"
#include "model/removal.h"
#include "platform/platform.h"

#include <deque>
#include <optional>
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

// Why an area line of a Husky configuration is never touched: whichever
// branch fidoconfig takes, the line must be right.
enum class husky_hold {
  none,
  in_block,      // it stands inside a conditional block
  included,      // its file is included from inside a conditional block
  comment_maybe, // a commentChar inside a conditional block may be in force
};

// One EchoArea or LocalArea line of a Husky configuration, as the remove
// run lists it and takes it out.
struct husky_area {
  std::size_t file = 0; // the file that holds it, in husky_areas::files
  defined_echo echo;    // its tag and lines, those of a continued line all
  char comment = '#';   // the comment character in force at the line
  husky_hold hold = husky_hold::none;
  // The links EchoAreaDefaults gives an EchoArea there in every branch, in
  // husky_areas::defaults (0: none, and for a LocalArea).
  std::size_t defaults = 0;

  friend bool operator==(const husky_area &, const husky_area &) = default;
};

// The area lines of a configuration and its includes, in the order read.
struct husky_areas {
  std::vector<std::string> files; // each file read, as the configuration
                                  // names it (found in any letter case)
  std::deque<husky_area> areas;   // a deque: many never move
  // Each set of links EchoAreaDefaults gave, as zone:net/node.point.
  std::vector<std::vector<std::string>> defaults{{}};

  friend bool operator==(const husky_areas &, const husky_areas &) = default;
};

// Reads the configuration `f.name` and every file it includes into `f`:
// its tags and its husky facts (every file read, with its identity and
// length, and the LockFile), and, when `areas` is given, every EchoArea and
// LocalArea line into it. A file that cannot be read (outside
// conditional blocks), or what fidoconfig refuses (an address out of its
// grammar, a file included twice), leaves the reason in f.husky.failure.
void read_husky(known_file &f, husky_areas *areas = nullptr);

// What each area line of `areas` (of one file whose bytes are `bytes`, in
// file order) says of its echo: its base (none for Passthrough) and its
// links, an EchoArea's with those of `defaults` (husky_areas::defaults).
std::vector<echo_facts>
husky_area_facts(std::string_view bytes, const std::vector<husky_area> &areas,
                 const std::vector<std::vector<std::string>> &defaults);

// The bytes of one file of the configuration with each area line that
// defines one of `tags` commented out, among `areas` (that file's, as
// read_husky gives them): after a comment line that gives `date`, each
// physical line of it gets the comment character in force there in front,
// and one that would go on in the next line gets it after its closing
// backslash too, so that it stands alone. A line that husky_hold keeps is
// not touched; `kept` says why. Nothing when the bytes no longer hold a
// line to take out where the reading found it (the file changed since):
// read the configuration again.
std::optional<removal> remove_from_husky_file(
    std::string_view bytes, const std::vector<husky_area> &areas,
    const std::vector<std::string> &tags, std::string_view date);

// An area line's tag as fidoconfig takes it: without the double quotes of a
// word that starts and ends with one.
std::string_view husky_tag(std::string_view word);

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
