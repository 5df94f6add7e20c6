// TOLLIVAN.CFG, the program's own configuration: its reader and its writer.
// A text file of keyword lines: value lines (AreaPath, NetPath, Type,
// Access, Keys, Messages, Attribute, Other, and Charset, the code page of
// the files), one address line per entry (Address, Aka01 to Aka12), and
// what it remembers for the runs (AreaFile, TosserFile or HuskyConfig,
// From).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tollivan {

// The file's name as created in the current folder; an existing one is
// found in any letter case.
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

// Reads the configuration file `path` (found in any letter case) line by
// line, each line into `base`, `fido`, `total_aka` and `settings` as soon
// as it is read, leaving what the file does not hold (a Keys line, say) as
// it was.
config_read load_config_file(const std::string &path);

// The whole file's lines as write_config_data puts them out, from `setup`,
// fido[0..count] and `settings`, each ended by a bare line feed.
std::string config_text(int count);
// Writes the configuration file `path` (an existing one found in any letter
// case, through a link) from `setup`, fido[0..count] and `settings`, first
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
config_written write_config_data(const std::string &path, int count);
// What write_config_data would write, for a run that writes nothing: the
// file it would replace or make, and its bytes; or why that cannot be told.
struct config_bytes {
  std::string failure;
  std::string file;
  std::string bytes;
};
config_bytes config_file_bytes(const std::string &path, int count);
// Why the configuration file `path` could not be written, found before
// anything is asked: a link that cannot be read or is not to be followed,
// an old file that cannot be looked at or is not a regular file, a folder
// that takes no new file. Empty when nothing stands in the way.
std::string config_target_problem(const std::string &path);

// A line of the file as it may be shown: the password field of an address
// line as "********".
std::string masked_config_line(std::string_view line);

} // namespace tollivan
