// AREAS.BBS, the area list file: what is read of it, the line that
// announces a new area to it, and taking one out.
#pragma once

#include "model/model.h"
#include "model/removal.h"
#include "platform/platform.h"

#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// Reads AREAS.BBS into `f`: its line end and the tags of its area lines
// (the word after the path; a "$" before the path, with or without a blank
// after it, marks a Squish base; a "#" that begins the path, a passthru
// echo, which has none). The first line of content is the origin
// line when it holds a "!"; a line whose first word begins with ";" is a
// comment.
failure read_areas_bbs(const std::string &file, known_file &f);

// The area's line, "\n", the line and "\n": "$" for a Squish base, the
// base's file, the tag and, for an echo, the hub.
std::string areas_line(const area_def &a);

// The echoes AREAS.BBS's bytes define, in file order: each area line under
// its tag (never the origin line).
std::vector<defined_echo> areas_bbs_echoes(std::string_view bytes);

// The file's bytes with each line that defines one of `tags` commented
// out, after a comment line that gives `date`. The first area line stays
// (in `kept`) when taking it out would make a line with a "!" the first
// line of content, which is read as the origin line.
removal remove_from_areas_bbs(std::string_view bytes,
                              const std::vector<std::string> &tags,
                              std::string_view date);

} // namespace tollivan
