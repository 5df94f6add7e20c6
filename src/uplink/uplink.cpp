#include "uplink/uplink.h"

namespace tollivan {

void write_netmail_message() {}

} // namespace tollivan
