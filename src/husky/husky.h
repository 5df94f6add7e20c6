// A Husky tosser's configuration (fidoconfig): what is read of it, and the
// EchoArea or LocalArea line that announces a new area to it.
#pragma once

#include "model/model.h"
#include "platform/platform.h"

#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// True for the keywords of fidoconfig's area lines (EchoArea, LocalArea,
// NetmailArea, BadArea, DupeArea), and for the keywords that tell a
// fidoconfig file by its setup (Address, Link, include); any letter case.
bool husky_area_keyword(std::string_view word);
bool husky_config_keyword(std::string_view word);

// Reads the configuration `f.name` and every file it includes into `f`:
// its tags and its husky facts. A file that cannot be read (outside
// conditional blocks), or what fidoconfig refuses (an address out of its
// grammar, a file included twice), leaves the reason in f.husky.failure.
void read_husky(known_file &f);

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
