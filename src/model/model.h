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

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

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
// What the stored message holds: a To: name of 35 bytes and a subject (the
// password) of 71.
inline constexpr std::size_t to_name_s = 36;
inline constexpr std::size_t password_s = 72;

// Paths are typed with at most path_s-1 characters; their fields keep one
// more, so the closing separator the writers add always fits.
using path_text = text<path_s + 1>;

// One address entry of the node.
struct fidonet {
  text<node_s> node;    // own address, zone:net/node[.point]; may gain ".0"
  text<hub_s> hub;      // the uplink's address, same form; may gain ".0"
  text<to_name_s> name; // To: name of the uplink request, e.g. AreaFix
  text<password_s> password; // uplink password, the request's subject
  text<8> flags;             // delivery flag letters: C, H, K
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

// One area as its writers see it: the values in force (the path closed,
// the tag and the base name in upper case), the details of its extra
// options with the number of override entries they hold, the address entry
// the area uses (null when there is none), and the base an existing
// definition of the echo names (a Squish base, or a *.MSG folder without
// its closing separator), which the area then takes instead of the path
// and the tag.
struct area_def {
  const newarea &values;
  const temp &details;
  int overrides;
  const fidonet *entry;
  std::string_view base = {};
};

// One echo of an uplink's list: its tag in upper case, and its description
// trimmed and cut to the form's description field, as the list has it (see
// printable()). Both point into text that the list keeps.
struct listed_echo {
  std::string_view tag;
  std::string_view description;
};

// A description as an area gets it: a blank for each tab or other control
// byte, which would reach the area's block as it is.
std::string printable(std::string_view description);

// The base that an existing definition of an echo names, as its file gives
// it: a Squish base, or a *.MSG folder without its closing separator; a
// passthrough echo of a tosser has none.
struct defined_base {
  std::string file;
  bool squish = true;
  bool passthrough = false;
};
// The bases found for the tags looked for, by tag in upper case.
using base_map = std::unordered_map<std::string, defined_base>;
// A base file word as a definition names it, without the closing
// separator of a *.MSG folder.
std::string unclosed(std::string_view base);

// The kinds of file a run extends besides its configuration.
enum class file_kind { area_control, squish_cfg, areas_bbs, husky };

// Words a file defines, in upper case: those it held when it was read, and
// those the run has added since. The held words stand one after another in
// a deque, which grows without copying what it holds, and their hashes side
// by side in a vector: reading a file of many areas costs neither a string
// nor a node for each word. A lookup scans the hashes; once lookups have
// cost about what sorting them costs, it goes through a sorted index.
class defined_words {
public:
  // Whether the word, in upper case, is held or added.
  bool contains(std::string_view w) const;
  // A word the file held, kept in upper case behind `prefix`; an empty one
  // is none.
  void hold(std::string_view w, std::string_view prefix = {});
  // Whether the file held no word.
  bool none_held() const { return hashes_.empty(); }
  // The held words, in the order the file held them.
  std::vector<std::string> held_words() const;
  // Calls each() with every held word in that order, without a string of
  // its own for each (a view valid during the call).
  template <class F> void each_held(F &&each) const {
    std::string word;
    auto at = text_.begin();
    for (std::size_t end : ends_) {
      auto to = text_.begin() + static_cast<std::ptrdiff_t>(end);
      word.assign(at, to);
      each(std::string_view(word));
      at = to;
    }
  }

  std::unordered_set<std::string> added; // by the run, after the reading

private:
  bool is(std::size_t i, std::string_view w) const;
  bool look_up(std::uint32_t hash, std::string_view w) const;

  std::deque<char> text_;             // the held words, one after another
  std::deque<std::size_t> ends_;      // where each of them ends in text_
  std::vector<std::uint32_t> hashes_; // and its hash
  std::string upper_;                 // hold(): the word in upper case
  // (hash, word) sorted by hash, built by the lookup that finds scanning
  // has cost enough; a cache, so that lookups stay const.
  mutable std::vector<std::pair<std::uint32_t, std::size_t>> index_;
  mutable std::size_t scans_ = 0; // lookups made by scanning
};

// A file as the run read it: its identity and the length it had then, or
// after this run's own appends to it, so that what others added since can
// be read. A size of -1: there was no file.
struct file_seen {
  std::string path; // the file read, as it was opened
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = -1;
};

// What a Husky configuration tells, with the files it includes, besides
// its tags. The area lines go to the end of `target`; what counts for them
// is what the tosser has read before that point, whichever branch of its
// conditional blocks it takes.
struct husky_facts {
  std::vector<std::string> addresses; // the node's, as zone:net/node.point
  std::vector<std::string> links;     // the links' Aka, in the same form
  // The file of the last EchoArea or LocalArea line outside conditional
  // blocks, its line end, and the line ends a line appended to it needs
  // first to stand on its own: one when the file's last line lacks its line
  // end, one more when that line goes on in the next.
  std::string target;
  bool target_crlf = true;
  int target_breaks = 0;
  bool target_in_block = false; // it ends inside a conditional block
  std::string comments = "#";   // every comment character maybe in force there
  // EchoAreaDefaults in force there: the links they give every EchoArea in
  // every branch, and the file of one that maybe makes it passthrough.
  std::vector<std::string> default_links;
  std::string passthrough;
  // An include that was not followed, as "FILE line N is not followed: NAME"
  // (with the reason when it could not be read).
  std::vector<std::string> unfollowed;
  std::string failure; // why fidoconfig or Tollivan cannot go on, if so
  std::vector<file_seen> files; // every file read, as its reading ended
  std::string lock_file;        // the LockFile the tosser holds while it runs
  // What the setup dialogue offers from the configuration, as written there
  // and outside every conditional block: the Address lines in order, each link,
  // and the netmail area.
  struct link_offer {
    std::string aka;         // its Aka
    std::string our_aka;     // its ourAka; empty: the first Address
    std::string areafix_pwd; // its areafixPwd
    std::string password;    // its Password
  };
  struct setup_offer {
    std::vector<std::string> addresses;
    std::vector<link_offer> links;
    std::string netmail_path; // the NetmailArea's path
    bool netmail_msg = false; // ... when it is a *.MSG folder (-b Msg)
  };
  setup_offer offer;
};

// What TOLLIVAN.CFG says besides the defaults and the addresses: the files
// a run that names none takes, and the name requests are sent from. Filled
// by the loader and written back as it is by the setup dialogue.
struct remembered {
  std::string area_file;    // AreaFile: the area control file
  std::string tosser_file;  // TosserFile: a tosser file known by its name
  std::string husky_config; // HuskyConfig: a Husky configuration, any name
  text<to_name_s> from;     // From: the request's from-name; empty: Tollivan
};

// A file the run extends, as far as the run knows it: what the file held
// when it was read, once, before the first area was confirmed, and what the
// run has appended to it since.
struct known_file {
  std::string name; // as given on the command line
  file_kind kind = file_kind::area_control;
  bool crlf = true;     // its line end: CR LF, or a bare LF
  bool msgarea = false; // an area control file of MsgArea blocks
  defined_words tags;   // echo tags
  defined_words names;  // area names of its blocks
  // Of its tags, those of areas that carry no echomail (local, netmail, bad
  // and dupe areas), and the echoes a tosser passes through without a base.
  defined_words local;
  defined_words passthrough;
  husky_facts husky; // a Husky configuration's facts
  file_seen seen;    // the file as read (a Husky one: husky.files)
};

extern std::array<fidonet, 13> fido;
extern int total_aka; // highest AKA index in use, 0 to 12
extern newarea base;
extern temp tempp;
extern temp setup;
extern remembered settings;

extern int test;           // passes begun; 0 until the configuration is loaded
extern int z1;             // MsgOverride entries of the current area
extern int x, y;           // value position of the prompt being answered
extern int x1, y1;         // where the default hint is written
extern bool write_failed;  // something the sysop confirmed was not written
extern bool block_written; // the current area's block is in its file
extern std::vector<known_file> known; // in the order the run first names them
// The highest MSGID serial the run has given a request: the next request
// of the run, even within the same second, gets a higher one.
extern std::uint32_t last_serial;
// The code page of the files the run reads and writes, TOLLIVAN.CFG
// included, as its Charset line names it; empty: bytes shown as they are.
extern text<32> charset;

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

// The address entry an area uses: k is the leading decimal number of
// `tempp.origin` (0 when it has none); the entry is fido[k] when k lies
// between 0 and `total_aka`, else there is none (null).
int origin_index();
fidonet *origin_entry();

// The area the form has just confirmed: `base`, `tempp`, `z1` and its entry.
area_def current_area();

// True when the area's base is a Squish base (else *.MSG).
bool squish_base(const newarea &v);

// The word by which the tosser lines name an area's base: the path, closed
// with its separator (see close_path), and the whole echo tag; a *.MSG base
// is a folder, closed with the path's separator too, unless the file names
// folders without it (`close_folder` false: AREAS.BBS).
std::string base_file(std::string_view path, std::string_view tag, bool squish,
                      bool close_folder = true);
std::string base_file(const newarea &v, bool close_folder = true);
// The same for an area, which may take the base of an existing definition.
std::string base_file(const area_def &a, bool close_folder = true);
// Where an area's block puts its base: the closed path and the tag, or the
// base of an existing definition.
std::string base_location(const area_def &a);

// ASCII upper and lower case; other bytes are left alone.
std::string upper(std::string_view s);
std::string lower(std::string_view s);

// The first word of a text after any blanks and tabs, and what follows it;
// the word is empty when there is none.
std::pair<std::string_view, std::string_view> next_word(std::string_view s);
// The first word of what follows a keyword (`rest`), unless the line was
// only read in part (`cut`) and that word reaches the end of the part,
// where it may go on: then none.
std::string_view whole_word(std::string_view rest, bool cut);
// The words of a line, split at runs of blanks and tabs.
std::vector<std::string_view> words(std::string_view line);
// has() for an upper-case letter, found in either case.
bool has_letter(std::string_view field, char letter);

template <std::size_t N> void upper_in_place(text<N> &t) {
  std::transform(t.begin(), t.end(), t.begin(), ascii_upper);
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

} // namespace tollivan
