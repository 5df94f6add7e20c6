// What the two sides of the platform layer share with its portable part.
#pragma once

#include <string>

namespace tollivan::detail {

// A fresh temporary name in `dir`: "tollivan-" and six random letters, a
// name that no mailer takes for a message.
std::string temp_name(const std::string &dir);

// Removes a file by name; safe to call from a signal handler.
void remove_now(const char *path);

} // namespace tollivan::detail
