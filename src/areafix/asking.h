// What a request asks of a robot: the commands `--ask` stores, one a line,
// and, read back, the echoes a stored request of ours asks to link (+TAG,
// or a bare TAG, which every robot reads as +TAG) or to unlink (-TAG).
#pragma once

#include "areafix/replies.h"
#include "msgbase/msgapi.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// A word given to --ask: the line it becomes in the request, or why it
// becomes none.
struct ask_line {
  std::string line;    // "%LIST", "+FIDO.SYSOP", "-RU.*"; empty when refused
  std::string refusal; // empty when taken
};

// The request line for one word: one of the list commands (%LIST, %QUERY,
// %LINKED, %UNLINKED, %AVAIL, %HELP, in any letter case) in upper case, or
// + or - and an echo tag by the tag rule, which may hold the masks '*' and
// '?', in upper case as every tag is written.
ask_line ask_command(std::string_view word);

// An echo that a request asks to link ('+') or to unlink ('-').
struct asked_tag {
  char sign = '+';
  std::string tag; // in upper case
  bool operator==(const asked_tag &) const = default;
};

// The echoes a request's text asks for, in its order, up to its tear line:
// +TAG, -TAG and a bare TAG. Commands, masks and other lines name no echo.
std::vector<asked_tag> asked_tags(std::string_view text);

// A request of ours to an uplink, as a stored message or a record of one.
struct own_request {
  int entry = 0;     // the address entry it went out from
  reply_date date;   // when it was written
  std::string msgid; // its MSGID's value; empty when it had none
  std::vector<asked_tag> tags;
  std::string file;         // its message in the netmail folder; empty: gone
  std::uint32_t number = 0; // that message's number
};

// The request of ours a stored message is: from `from` (any letter case) at
// an uplink's own address to its hub, by the header and its INTL, FMPT and
// TOPT lines (a message without INTL stays within one zone, as for
// replies). Whatever a tosser has done with it since (Sent, Kill/Sent) it
// still counts. Nothing when the message is none.
std::optional<own_request> own_request_of(const stored_text &m,
                                          std::span<const uplink> uplinks,
                                          std::string_view from);

// The record of a request of ours, kept after the tosser has sent (and
// deleted) its message: a small text file of its own,
//
//   tollivan request 1
//   node 1:234/56           the address entry: our address and its hub
//   hub 1:234/1
//   date 2027-01-04 15:48:02
//   msgid 1:234/56 6b3bbe5e
//   number 8                its message's number in the netmail folder
//   +FIDO.SYSOP             its echoes, with their signs
//   -RU.LINUX
//   end
//
// The last line tells a whole record from one cut short.
std::string record_text(const own_request &r, std::string_view node,
                        std::string_view hub);

// The request a record's text is, its entry the uplink of `uplinks` whose
// own and hub addresses the record names; nothing for a record cut short,
// of another form, or of an entry no longer there.
std::optional<own_request> request_of_record(std::string_view text,
                                             std::span<const uplink> uplinks);

} // namespace tollivan
