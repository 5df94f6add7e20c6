// The status view: for every echo known to any side, whether the area
// control file and the tosser file define it, what the uplink last said of
// it, and whether a request of ours waits for an answer; then where the
// sides disagree, each kind with the command that would settle it.
//
// What the uplink said is read from its replies in the order they were
// written (their dates, then their numbers), so the newest word wins: a
// later reply overrides an earlier one for the same echo, and an echo that
// a later full list leaves out (a complete reply, not asked with a mask)
// is no longer linked (a list of linked echoes) or offered (a list of
// available ones). Our requests are read in the same order: a request
// waits until a reply after it, or one whose REPLY names it, speaks of its
// echo or gives a full list.
#pragma once

#include "areafix/asking.h"
#include "areafix/replies.h"
#include "model/model.h"
#include "run/netmail.h"

#include <optional>
#include <string>
#include <vector>

namespace tollivan {

// What the uplink last said of an echo.
enum class word {
  none,      // nothing yet
  linked,    // linked, by a list, or already linked
  available, // offered and not linked
  unlinked,  // not linked: unlinked, not linked, left out of a full list
  added,     // linked now, by a result
  forwarded, // asked of the uplink's own uplink: pending
  not_found, // neither here nor forwarded, or left out of a full list
  refused,   // there, but not for us
  failed,    // the robot could not carry the line out
};

// An uplink's word on an echo, and where it comes from.
struct uplink_word {
  word said = word::none;
  reply_date date;
  int entry = 0;
};

// A request of ours that waits for an answer.
struct waiting_ask {
  char sign = '+';
  reply_date date;
  int entry = 0;
};

// How a file defines an echo.
enum class defines { no, yes, local, passthrough };

struct status_row {
  std::string tag;
  defines bbs = defines::no;
  defines tosser = defines::no;
  uplink_word uplink;
  std::optional<waiting_ask> asked;
};

// The kinds of disagreement.
enum class disagreement {
  not_linked,    // defined here, but the uplink does not link it
  not_in_bbs,    // linked, but the BBS has no area for it
  not_in_tosser, // in the BBS, but the tosser does not carry it
  unanswered,    // asked, and not answered for more than 7 days
};
inline constexpr std::size_t disagreement_kinds = 4;

// What the sides come to.
struct status_view {
  std::vector<status_row> rows; // sorted by tag
  // The newest reply of an uplink, when it refused our request whole.
  std::vector<const found_reply *> violations;
  // The rows of each kind of disagreement, by their places in `rows`.
  std::vector<std::size_t> kinds[disagreement_kinds];
  // Echoes defined here of which no uplink has said anything.
  std::size_t unknown = 0;
};

// What the status view is made from.
struct status_sides {
  const known_file *bbs = nullptr;
  const known_file *tosser = nullptr; // null when the run names none
  const netmail_read *netmail = nullptr;
  std::vector<own_request> requests; // ours, from the folder and records
  reply_date today;
};

// The status of every echo the sides know.
status_view status_of(const status_sides &s);

// The words a disagreement's command is run with: the area control file
// and the tosser file as the command line named them.
struct status_files {
  std::string area_file;
  std::string tosser_file; // empty when none
  std::size_t uplinks = 1; // how many entries have a hub
};

// The view as the run prints it: the violations first, the table, the
// notes, and the count of each kind of disagreement with the command that
// would settle it, or that every side agrees.
std::string status_text(const status_view &v, const status_sides &s,
                        const status_files &files);

// True when something disagrees: the run ends with status 1.
bool disagrees(const status_view &v);

} // namespace tollivan
