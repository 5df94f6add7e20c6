// TOLLIVAN.CFG, the program's own configuration: its reader and its writer.
// A text file of keyword lines: value lines (AreaPath, NetPath, Type,
// Access, Keys, Messages, Attribute, Other, and Charset, the code page of
// the files) and one address line per entry (Address, Aka01 to Aka12).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tollivan {

// The file's name as created; an existing one is found in any letter case.
inline constexpr const char *config_name = "tollivan.cfg";

// What reading the configuration came to.
enum class config_state {
  loaded,   // `base`, `fido` and `total_aka` hold what it says
  missing,  // there is no such file
  unusable, // it is there but cannot be used: `why` says why
};
struct config_read {
  config_state state = config_state::missing;
  std::string why;   // "Can't read TOLLIVAN.CFG: ...", "TOLLIVAN.CFG line 3..."
  bool keys = false; // a Keys line was read
  // The characters of the code page a Charset line names (see `charset`).
  std::optional<std::array<std::string, 256>> code_page{};
};

// Reads the configuration file line by line, each line into `base`, `fido`
// and `total_aka` as soon as it is read, leaving what the file does not
// hold (a Keys line, say) as it was.
config_read load_config_file();

// The whole file's lines as write_config_data puts them out, from `setup`
// and fido[0..count], each ended by a bare line feed.
std::string config_text(int count);
// Writes the configuration file from `setup` and fido[0..count], first
// closing both paths with their separator; in the line end of the file it
// replaces, the system's own for a new one. The file is replaced whole:
// the new text goes to a file beside the old one that nobody sees, renamed
// over it only once every byte is on disk. The file it replaces keeps its
// mode, less the others' bits when an entry holds a password; `note` then
// says so ("Note: TOLLIVAN.CFG holds uplink passwords, ..."). A read error
// on the old file (read again to learn its line end) is a failure, and the
// old file stays.
struct config_written {
  std::string failure; // why it was not written; empty when it was
  std::string note;    // what the sysop is to know of what was written
};
config_written write_config_data(int count);
// Why the configuration file could not be written, found before anything
// is asked: a link that cannot be read or is not to be followed, an old
// file that cannot be looked at or is not a regular file, a folder that
// takes no new file. Empty when nothing stands in the way.
std::string config_target_problem();

} // namespace tollivan
