// SQUISH.CFG, the Squish tosser's configuration: what is read of it, the
// EchoArea line that announces a new area to it, and taking one out.
#pragma once

#include "model/model.h"
#include "model/removal.h"
#include "platform/platform.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tollivan {

// The longest word Squish reads from SQUISH.CFG: it copies each word into a
// buffer of 64 bytes.
inline constexpr std::size_t squish_word_max = 63;

// True for the keywords of SQUISH.CFG's area lines (EchoArea, NetArea,
// LocalArea, BadArea, DupeArea), in any letter case.
bool squish_area_keyword(std::string_view word);

// Reads SQUISH.CFG into `f`: its line end and the tags of its EchoArea,
// NetArea, LocalArea, BadArea and DupeArea lines, those but EchoArea's as
// local, and those of passthru echoes (the flag -0). A line whose first
// word begins with ";" or "%" is a comment. Read from byte `from` on, it
// gives what was added after a first reading.
failure read_squish_cfg(const std::string &file, known_file &f,
                        std::int64_t from = 0);

// The bases the EchoArea lines of SQUISH.CFG `file` name for the tags of
// `tags` (in upper case): a Squish base with a -$ flag, else a *.MSG
// folder.
failure squish_cfg_bases(const std::string &file,
                         const std::unordered_set<std::string> &tags,
                         base_map &out);

// The area's EchoArea line, "\n", the line and "\n".
std::string echoarea_line(const area_def &a);

// The echoes SQUISH.CFG's bytes define, in file order: its EchoArea lines,
// each under its tag.
std::vector<defined_echo> squish_cfg_echoes(std::string_view bytes);

// What each EchoArea line of `defs` (as squish_cfg_echoes gives them) says
// of its echo: the base's file, the word after the tag, and the nodes the
// words after it name.
std::vector<echo_facts> squish_cfg_facts(std::string_view bytes,
                                         const std::vector<defined_echo> &defs);

// The file's bytes with each line that defines one of `tags` commented
// out, after a comment line that gives `date`; `defined` is what the bytes
// define, as squish_cfg_echoes gives it.
removal remove_from_squish_cfg(std::string_view bytes,
                               const std::vector<defined_echo> &defined,
                               const std::vector<std::string> &tags,
                               std::string_view date);

} // namespace tollivan
