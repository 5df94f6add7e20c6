// The Windows side of the console's start: standard input and output are
// read and written as byte streams.
#include "console/start.h"

namespace tollivan {

void console_start() {}

} // namespace tollivan
