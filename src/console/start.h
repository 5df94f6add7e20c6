// Choosing the console's backends for a real run.
#pragma once

namespace tollivan {

// Takes a terminal on stdin into raw mode and renders to a terminal on
// stdout (plain text when TERM is dumb); otherwise reads and writes plain
// bytes. The terminal is restored on every way out and while the program is
// stopped; SIGINT, SIGQUIT, SIGTERM and SIGHUP end the program with status
// 130. A terminal smaller than 80 x 24 ends it with status 4.
void console_start();

} // namespace tollivan
