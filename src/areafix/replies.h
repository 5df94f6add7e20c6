// The replies of an uplink's AreaFix robot, read strictly.
//
// A reply is a stored netmail message addressed to one of our addresses and
// coming from the hub of an address entry. Its body is read by the dialect
// of the robot that wrote it (hpt, SBBSecho or CrashMail II, told apart by
// subject), line by line: each line is a known line of that dialect, empty,
// or not understood; a line is never guessed into a tag. What a reply says
// comes out as a `reply` record: its kind, the echoes it lists, the result
// of each + and - command, and where the lines not understood stand.
//
// A reply split into several messages is read as one: join_parts() puts the
// parts of one uplink's messages together by each robot's own marks.
#pragma once

#include "model/address.h"
#include "model/model.h"
#include "msgbase/msgapi.h"

#include <compare>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tollivan {

// An address entry as a reply is matched with it.
struct uplink {
  int entry = 0;    // its index among the address entries
  fido_address own; // our address in it
  fido_address hub; // the hub's, whose robot replies
};

// The entries whose own and hub addresses are both addresses, each with
// its index in `entries`.
std::vector<uplink> uplinks_of(std::span<const fidonet> entries);

// The index in `uplinks` of the one the message comes from, addressed to us:
// net, node and point of both ends as the header, FMPT and TOPT give them,
// and the zones of its INTL line. A message without INTL names no zone and
// stays within one zone, so it matches an uplink whose own and hub
// addresses share a zone. Nothing when it comes from none.
std::optional<std::size_t> answering_uplink(const stored_text &m,
                                            std::span<const uplink> uplinks);

// The robots whose replies are read. htick's FileFix writes hpt's subjects;
// its PID tells it apart.
enum class robot { none, hpt, htick, sbbsecho, crashmail };

// What a reply is.
enum class reply_kind {
  not_reply,        // not from an uplink to us, or no robot's reply
  available,        // a list of the echoes the uplink offers
  linked,           // a list of the echoes linked to us
  unlinked,         // a list of the echoes offered and not linked to us
  results,          // the result of each + and - command
  results_and_list, // results, then the list of linked echoes
  security,         // the request was refused whole: see `violation`
  notice,           // help, rules, a notice: it names no echo
  file_areas,       // a file-area robot's reply: it names no echo
};

// What a robot says it did with a + or - command; the robot's own words
// stay beside it.
enum class outcome {
  added,          // linked now
  already_linked, // was linked already
  forwarded,      // asked of the uplink's own uplink: pending
  not_found,      // no such echo here, nor forwarded
  no_access,      // the echo is there, but not for us
  unlinked,       // unlinked now
  not_linked,     // was not linked
  mandatory,      // may not be unlinked: still linked
  failed,         // the robot could not read or carry out the line
  other,          // a rescan note and the like: no change of link
};

// An echo of a list reply.
struct listed_area {
  std::string tag;         // as the robot wrote it
  std::string description; // without hpt's quotes; empty when none
  bool linked = false;     // linked to us, by the list's mark or kind
};

// The result of a command for one tag, or one mask.
struct tag_result {
  std::string tag;
  outcome status = outcome::other;
  std::string words; // the robot's status words, as written
};

// A line of a reply: the message among those read, and its line number
// within that message's text (control lines not counted), from 1.
struct line_at {
  std::size_t message = 0;
  std::size_t line = 0;
  bool operator==(const line_at &) const = default;
};

// A reply's date and time; year 0 when the message gives none.
struct reply_date {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  auto operator<=>(const reply_date &) const = default;
};

// A message's date: its date text ("DD Mon YY  HH:MM:SS", or SEAdog's
// "Www DD Mon YY HH:MM"), else the stamp of its writing; year 0 when it
// gives neither.
reply_date message_date(const stored_text &m);

// How many of the lines not understood are kept by their place.
inline constexpr std::size_t lines_kept = 5;

// A reply, as read.
struct reply {
  std::optional<int> entry; // the address entry it answers; none: not ours
  robot from = robot::none; // who wrote it; none when it is not a reply
  reply_kind kind = reply_kind::not_reply;
  std::vector<listed_area> list;   // the echoes a list names, in its order
  std::vector<tag_result> results; // per tag, in the reply's order
  // Results for a mask ('*', '?'), which names no one echo.
  std::vector<tag_result> mask_results;
  // Request lines the robot could not read, as it quotes them.
  std::vector<std::string> refused;
  std::string violation; // why a request was refused whole
  // How many echoes the list's footer says it holds; none without a footer.
  std::optional<std::size_t> stated;
  // The request asked for the list with a mask (hpt's quote shows
  // `%LIST RU.*`): the list need not name every echo.
  bool list_masked = false;
  std::vector<std::size_t> parts; // the messages read, in their order
  bool complete = true;           // no part of a split reply is missing
  reply_date date;                // of its first part
  std::string msgid;              // the MSGID kludge's value; empty: none
  std::string replied;            // the REPLY kludge's value; empty: none
  std::size_t not_understood = 0;
  std::vector<line_at> first_not_understood; // the first lines_kept of them
};

// A message's marks of being one part of a split reply.
struct part_marks {
  robot from = robot::none;
  std::string subject; // without the part's suffix
  // The part's number: hpt's " (N)", CrashMail's " (part N)" (1 for a
  // first part, which bears none); 0 when the message is not numbered.
  std::size_t number = 0;
  bool continues = false; // the text says a next part follows
  bool continued = false; // the text says it follows an earlier part
};

// The robot a message comes from, by its subject, From and PID, and its
// marks of a split reply.
part_marks marks_of(const stored_text &m);

// Reads one message as a reply to one of `uplinks`; a part of a split reply
// is read alone, and is not complete.
reply read_reply(const stored_text &m, std::span<const uplink> uplinks);

// Reads the messages of one uplink, in the order they were stored, joining
// the parts of each split reply by its robot's marks: hpt numbers them in
// the subject, CrashMail numbers them and says so at each cut, SBBSecho
// repeats the subject and ends each part but the last with its note. Every
// message is in exactly one reply, the replies in the order of their first
// parts. A reply with a part missing is not complete (hpt says nothing of
// its last part: one lost after the others goes unseen).
std::vector<reply> join_parts(std::span<const stored_text> messages,
                              std::span<const uplink> uplinks);

} // namespace tollivan
