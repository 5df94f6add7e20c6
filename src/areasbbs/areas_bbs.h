// AREAS.BBS, the area list file: what is read of it, and the line that
// announces a new area to it.
#pragma once

#include "model/model.h"
#include "platform/platform.h"

#include <string>

namespace tollivan {

// Reads AREAS.BBS into `f`: its line end and the tags of its area lines
// (the word after the path; a "$" before the path, with or without a blank
// after it, marks a Squish base). The first line of content is the origin
// line when it holds a "!"; a line whose first word begins with ";" is a
// comment.
failure read_areas_bbs(const std::string &file, known_file &f);

// The area's line, "\n", the line and "\n": "$" for a Squish base, the
// base's file, the tag and, for an echo, the hub.
std::string areas_line(const area_def &a);

} // namespace tollivan
