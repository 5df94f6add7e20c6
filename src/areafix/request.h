// The uplink request: the AreaFix message for a new echo, stored in the
// netmail area, from the area's address entry to that entry's hub.
#pragma once

#include "model/model.h"
#include "msgbase/msgapi.h"

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace tollivan {

// The local time a request is stamped with (the platform's local_now);
// tests set their own clock.
extern std::tm (*message_clock)();

// Sets the header's origin from the own address text and its destination
// from the hub's; a text without a point first gains ".0", in place.
void split_address(XMSG *pmsg, text<node_s> &naddress, text<hub_s> &haddress);

// Stamps the date and time of writing and ORs in the attribute bits: Local,
// Private, and Crash, Hold, Kill/Sent for the flags C, H, K (in either
// case) of the area's address entry.
void set_message_time(XMSG *pMsg);

// The most echoes one request asks for; more go in further messages.
inline constexpr std::size_t request_tags = 200;

// Stores the request for the area just defined; true when it is stored.
// A failure is reported, and the run is to end with the status of a failed
// write.
bool write_netmail_message();
// The same for every echo of `tags`, one tag a line, in messages of at most
// request_tags tags; true when every message is stored. The first message
// that fails ends the request.
bool write_request(const std::vector<std::string> &tags);

} // namespace tollivan
