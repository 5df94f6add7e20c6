// The Maximus area control file, in its 2.x dialect of Area ... End Area
// blocks or its 3.x dialect of MsgArea ... End MsgArea blocks (which may
// stand inside MsgDivisionBegin ... MsgDivisionEnd): what is read of it,
// the block that defines a new area in it, and taking an echo's block out.
#pragma once

#include "model/model.h"
#include "model/removal.h"
#include "platform/platform.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tollivan {

// Reads the area control file `file` into `f`: its line end, whether it
// speaks the 3.x dialect (a MsgArea, division or FileArea line and no Area
// line), its tags (MsgName and Tag lines), the tags of local and netmail
// areas among them, and its block names (an area in a division is named
// DIVISION.AREA, as the compiler names it). A line whose first word begins
// with ";" or "%" is a comment. Read from byte `from` on, it gives what was
// added after a first reading.
failure read_area_file(const std::string &file, known_file &f,
                       std::int64_t from = 0);

// The bases the blocks of the area control file `file` name for the tags of
// `tags` (in upper case): an Area block's EchoMail, Local, NetMail or
// Conference path and its Type, a MsgArea block's Path and its Style.
failure area_file_bases(const std::string &file,
                        const std::unordered_set<std::string> &tags,
                        base_map &out);

// True for a word that begins a line of an area control file, in either
// dialect and in any letter case (Area, MsgArea, MsgInfo, ACS, Style, End
// ...); `block` only for those that open an area's block (Area, MsgArea).
bool area_control_keyword(std::string_view word);
bool area_block_keyword(std::string_view word);

// The bytes an area's block is, each line break a line feed: in 2.x form,
// and in 3.x form under the block name `name`.
std::string area_block(const area_def &a);
std::string msgarea_block(const area_def &a, std::string_view name);

// The name an area's own block gets in the area control file `ctl`: its
// base name, the dots replaced by underscores in a MsgArea block, where a
// dot would separate message divisions.
std::string block_name(std::string_view areaname, const known_file &ctl);

// The area's block in the dialect of the area control file `ctl`.
std::string block_for(const area_def &a, const known_file &ctl);

// The echoes the file's bytes define, in file order: each Area or MsgArea
// block with a MsgName or Tag line, under each tag it names, with its first
// and last line. A netmail block (Style Net or Matrix) is none.
std::vector<defined_echo> area_file_echoes(std::string_view bytes);

// What each block of `defs` (as area_file_echoes gives them) says of its
// echo: its base, the value of its Path line (3.x) or of the EchoMail,
// Local or NetMail line that holds one (2.x); an area file names no links.
std::vector<echo_facts> area_file_facts(std::string_view bytes,
                                        const std::vector<defined_echo> &defs);

// The file's bytes with every block that defines one of `tags` commented
// out, each after a comment line that gives `date`; `defined` is what the
// bytes define, as area_file_echoes gives it.
removal remove_from_area_file(std::string_view bytes,
                              const std::vector<defined_echo> &defined,
                              const std::vector<std::string> &tags,
                              std::string_view date);

} // namespace tollivan
