// What the two sides of the platform layer share with its portable part.
#pragma once

namespace tollivan::detail {

// Removes a file by name; safe to call from a signal handler.
void remove_now(const char *path);

} // namespace tollivan::detail
