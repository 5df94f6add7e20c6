// The requests of ours that were stored, as the state folder keeps them:
// a record of each message (its echoes with their signs, the address entry,
// the date, the MSGID), since the tosser deletes a message once it is sent
// (Kill/Sent). The status view reads them beside the messages still in the
// netmail folder; a new request's serial follows the highest recorded.
//
// Each record is a file "request-SERIAL-NUMBER" of the state folder (the
// serial of its MSGID in hex, its message's number), made exclusively and
// readable by the user alone (see held_file), in the text of record_text().
// One whose serial is older than records_kept days is removed when a new
// request is recorded.
#pragma once

#include "areafix/asking.h"
#include "areafix/replies.h"
#include "areafix/request.h"
#include "model/model.h"
#include "platform/platform.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// How long a record is kept.
inline constexpr long records_kept = 90;

// Records each message of a request stored from `entry`: `lines` its text
// lines as they were split into its messages, `date` the time it was
// written. The failure when a record could not be made (the request stands
// all the same).
failure record_sent(const fidonet &entry, const std::vector<std::string> &lines,
                    const request_outcome &out, const reply_date &date);

// The local time now (message_clock()) as a message's date.
reply_date now_date();

// The requests the records hold, each of the entry of `uplinks` whose
// addresses it names; a record of no such entry, or cut short, is passed
// over.
std::vector<own_request> sent_requests(std::span<const uplink> uplinks);

// The highest MSGID serial the records hold, of any address (a serial that
// no record of any address has is new for each); 0 when none.
std::uint32_t highest_recorded();

} // namespace tollivan
