// The program's records and global state.
//
// A run keeps everything it knows in the globals below, from start to exit:
// `base` is the area being defined (pre-filled with the configuration's
// defaults, then overwritten by the form), `tempp` the form's typed answers
// and the details of the extra options, `setup` the setup dialogue's values,
// and `fido` the node's address entries (0 the primary address, 1 to 12 the
// AKAs; `total_aka` is the highest one in use). Every operation reads and
// writes these directly. reset_state() puts them all back as they are at
// start, for the tests.
#pragma once

#include "model/text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tollivan {

// Field widths, the terminating NUL counted: a field of width n holds n-1.
inline constexpr std::size_t name_s = 17;
inline constexpr std::size_t access_s = 16;
inline constexpr std::size_t keys_s = 35;
inline constexpr std::size_t info_s = 71;
inline constexpr std::size_t mname_s = 31;
inline constexpr std::size_t tip_s = 11;
inline constexpr std::size_t path_s = 52;
inline constexpr std::size_t renum_s = 5;
inline constexpr std::size_t attrib_s = 25;
inline constexpr std::size_t other_s = 22;
inline constexpr std::size_t bar_s = 15;
inline constexpr std::size_t node_s = 25;
inline constexpr std::size_t hub_s = 25;

// Paths are typed with at most path_s-1 characters; their fields keep one
// more, so the closing separator the writers add always fits.
using path_text = text<path_s + 1>;

// One address entry of the node.
struct fidonet {
  text<node_s> node; // own address, zone:net/node[.point]; may gain ".0"
  text<hub_s> hub;   // the uplink's address, same form; may gain ".0"
  text<25> name;     // To: name of the uplink request, such as AreaFix
  text<12> password; // uplink password, the request's subject
  text<8> flags;     // delivery flag letters: C, H, K
};

// The area form's typed answers (`tempp`) or the setup dialogue's values
// (`setup`, which uses the first eight fields only).
struct temp {
  text<access_s> msgaccess;
  text<keys_s> key;
  text<tip_s> tip;
  path_text path;
  path_text netpath; // setup only
  text<renum_s> renum_max;
  text<attrib_s> attrib;         // digits typed: 1 to 4
  text<other_s> other;           // digits typed: extra options 1 to 9
  std::array<text<30>, 16> over; // MsgOverride entries, `z1` of them
  text<5> origin;                // index into `fido`, as decimal text
  text<50> origin1;              // origin line (option 7)
  text<4> days;                  // renumbering age in days (option 8)
  text<bar_s> bar;               // barricade file name (option 4)
};

// The area being defined.
struct newarea {
  text<name_s> areaname; // message base name, upper case
  text<access_s> msgaccess;
  text<keys_s> key; // four blanks when the configuration has no Keys
  text<info_s> msginfo;
  text<mname_s> msgname;   // echo tag, upper case
  text<tip_s> tip;         // "SQUISH" or "*.MSG"
  path_text path;          // where the message base lies
  path_text netpath;       // the netmail directory
  text<renum_s> renum_max; // messages to keep
  text<attrib_s> attrib;   // digit set: 1 to 4
  text<other_s> other;     // digit set: extra options 1 to 9
  text<4> bast;            // digit set: 1 EchoMail, 2 Local
};

extern std::array<fidonet, 13> fido;
extern int total_aka; // highest AKA index in use, 0 to 12
extern newarea base;
extern temp tempp;
extern temp setup;

extern std::string buf;   // the configuration line being interpreted
extern int test;          // passes begun; 0 until the configuration is loaded
extern int lines;         // configuration lines interpreted
extern int z1;            // MsgOverride entries of the current area
extern int x, y;          // value position of the prompt being answered
extern int x1, y1;        // where the default hint is written
extern int x2, y2;        // cursor saved while the hint is written
extern int handle;        // area control file, open while its block goes out
extern int handle1;       // tosser file, open while its line goes out
extern const char *file1; // last path separator in the second argument
extern bool write_failed; // something the sysop confirmed was not written

inline constexpr const char *str1 = "areas.bbs";
inline constexpr const char *str2 = "squish.cfg";
inline constexpr const char *str11 = "\\areas.bbs";
inline constexpr const char *str22 = "\\squish.cfg";
inline constexpr const char *sqsh = "squish";
inline constexpr char ver[5] = ".010";
inline constexpr char dat[9] = "10/25/93";

// Puts every global back to its value at start.
void reset_state();

// The status a run ends with once its work is done: 5 when something the
// sysop confirmed was not written whole, else 1 (the DOS program's normal
// end).
inline int run_status() { return write_failed ? 5 : 1; }

// True when the digit occurs anywhere in a digit-set field.
inline bool has(std::string_view field, char digit) {
  return field.find(digit) != std::string_view::npos;
}

// The leading decimal number of a text: blanks and tabs skipped, an optional
// sign, then the digits up to the first other character; 0 without digits.
// The magnitude stops growing at 1,000,000, so no run of digits overflows or
// wraps round into a small number that a range check would accept.
int leading_number(std::string_view s);

// The address entry an area uses: k is the leading decimal number of
// `tempp.origin` (0 when it has none); the entry is fido[k] when k lies
// between 0 and `total_aka`, else there is none (null).
int origin_index();
fidonet *origin_entry();

// ASCII upper and lower case; other bytes are left alone.
std::string upper(std::string_view s);
bool iequals(std::string_view a, std::string_view b);
// has() for an upper-case letter, found in either case.
bool has_letter(std::string_view field, char letter);

template <std::size_t N> void upper_in_place(text<N> &t) {
  for (char &c : t)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
}

// Closes a directory path with its separator when it lacks one: a slash for
// a path written with slashes only, a backslash otherwise (also when empty).
template <std::size_t N> void close_path(text<N> &p) {
  if (!p.empty() && (p.back() == '\\' || p.back() == '/'))
    return;
  bool slashes = p.view().find('/') != std::string_view::npos &&
                 p.view().find('\\') == std::string_view::npos;
  p.append(slashes ? "/" : "\\");
}

// The file to open for a name given by the sysop: the name itself when it
// exists, else an existing file in the same directory whose name differs
// only in letter case, else the name as given (to be created). Nothing when
// the directory could not be listed (errno says why): a file of another
// case may be there, and one created beside it would be a second one.
std::optional<std::string> find_existing(const std::string &name);

} // namespace tollivan
