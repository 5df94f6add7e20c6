// AREAS.BBS, the area list file: what is read of it, the line that
// announces a new area to it, and taking one out.
#pragma once

#include "model/model.h"
#include "model/removal.h"
#include "platform/platform.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tollivan {

// Reads AREAS.BBS into `f`: its line end and the tags of its area lines
// (the word after the path; a "$" before the path, with or without a blank
// after it, marks a Squish base; a "#" that begins the path, a passthru
// echo, which has none). The first line of content is the origin
// line when it holds a "!"; a line whose first word begins with ";" is a
// comment. Read from byte `from` on, it gives what was added after a first
// reading.
failure read_areas_bbs(const std::string &file, known_file &f,
                       std::int64_t from = 0);

// The bases the lines of AREAS.BBS `file` name for the tags of `tags` (in
// upper case): a Squish base after a "$", else a *.MSG folder.
failure areas_bbs_bases(const std::string &file,
                        const std::unordered_set<std::string> &tags,
                        base_map &out);

// The area's line, "\n", the line and "\n": "$" for a Squish base, the
// base's file, the tag and, for an echo, the hub.
std::string areas_line(const area_def &a);

// The echoes AREAS.BBS's bytes define, in file order: each area line under
// its tag (never the origin line).
std::vector<defined_echo> areas_bbs_echoes(std::string_view bytes);

// What each area line of `defs` (as areas_bbs_echoes gives them) says of
// its echo: the base's file, the path without its "$", and the nodes the
// words after the tag name.
std::vector<echo_facts> areas_bbs_facts(std::string_view bytes,
                                        const std::vector<defined_echo> &defs);

// The file's bytes with each line that defines one of `tags` commented
// out, after a comment line that gives `date`. The first area line stays
// (in `kept`) when taking it out would make a line with a "!" the first
// line of content, which is read as the origin line. `defined` is what
// the bytes define, as areas_bbs_echoes gives it.
removal remove_from_areas_bbs(std::string_view bytes,
                              const std::vector<defined_echo> &defined,
                              const std::vector<std::string> &tags,
                              std::string_view date);

} // namespace tollivan
