// The uplink request: the AreaFix message for a new echo, stored in the
// netmail area.
#pragma once

namespace tollivan {

// Stores the request for the area just defined; ends the program on failure.
void write_netmail_message();

} // namespace tollivan
