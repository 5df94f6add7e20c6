// The netmail folder as the runs that look at the uplink read it: the
// replies of the uplinks' robots, each split reply joined, and the requests
// of ours that are still there.
#pragma once

#include "areafix/asking.h"
#include "areafix/replies.h"
#include "msgbase/msgapi.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// A reply found in the folder: what it says, and the files of its parts.
struct found_reply {
  reply said;
  std::vector<std::string> files; // its parts' files, in order
  std::uint32_t number = 0;       // its first part's message number
};

// What the folder holds for those runs.
struct netmail_read {
  std::vector<found_reply> replies;    // in the order of their first parts
  std::vector<own_request> requests;   // ours, by message number
  std::vector<std::string> unreadable; // "FILE: reason", for each message
                                       // that could not be read
  std::string failure; // "Can't read FOLDER: reason"; empty when it was read
};

// Reads the folder `folder`: its replies from `uplinks` and the requests
// of ours (sent from `from`) to them.
netmail_read read_netmail(std::string_view folder,
                          std::span<const uplink> uplinks,
                          std::string_view from);

// Replies newest first, by their dates and then their numbers, the
// security violations before every other (nothing works until they are
// mended).
std::vector<const found_reply *> newest_first(const netmail_read &n);

// A reply's date as the runs show it: "2027-01-04 15:48", "no date".
std::string date_shown(const reply_date &d);
// The day alone: "2027-01-04".
std::string day_shown(const reply_date &d);

// The lines not understood as their places show them: "lines 4, 9" within
// one message, "15.msg line 2, 16.msg line 7" across the parts, "..." for
// those not kept.
std::string places_shown(const found_reply &f);

// What a reply is, in words: "list of available echoes", "security
// violation: password error" (its words from outside shown as
// outside_text() shows them), with ", 3 parts" or ", a part missing".
std::string kind_shown(const reply &r);
// The robot's name: "hpt", "SBBSecho", ...
std::string_view robot_shown(robot r);
// How many echoes a reply names: in its list and its results, each once.
std::size_t echoes_named(const reply &r);

// The hub of an address entry, as TOLLIVAN.CFG gives it.
std::string hub_shown(int entry);
// A note for each message that could not be read.
std::string unreadable_notes(const std::vector<std::string> &unreadable);

// Rows of cells as lines of aligned columns, two blanks apart, each line
// after `indent`; the last cell of a row is not padded.
std::string aligned(const std::vector<std::vector<std::string>> &rows,
                    std::string_view indent);

} // namespace tollivan
