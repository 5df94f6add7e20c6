// A stored message as a sysop reads it: --show, and the requests a dry run
// would store.
#pragma once

#include "msgbase/msgapi.h"

#include <string>

namespace tollivan {

// The message's header (from, to, their addresses, date, subject, flags),
// its control lines, an empty line and its text, each CR, LF or CR LF a
// line break; every control byte of what the message holds shows as '?'.
// The subject shows as "********" when `masked`.
std::string message_text(const stored_text &m, bool masked);

// True when the message is a request of ours, whose subject is the uplink's
// password: To: an entry's robot name, or from our from-name to an entry's
// hub. Without a configuration (no entries), any message from our
// from-name, or To: AreaFix, counts.
bool our_request(const stored_text &m);

} // namespace tollivan
