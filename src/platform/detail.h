// What the two sides of the platform layer share with its portable part.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>

namespace tollivan::detail {

// A fresh temporary name in `dir`: "tollivan-" and six random letters, a
// name that no mailer takes for a message.
std::string temp_name(const std::string &dir);

// A temporary file that is to be removed if a signal ends the program
// before it is complete and renamed into place, registered before it is
// created. At most a few are registered at a time; registering beyond that
// is refused (false), and the caller then makes no file.
bool pending_file_add(const char *path);
void pending_file_drop(const char *path);
// Removes every registered file; safe to call from a signal handler.
void pending_files_remove();

// The bytes that leave the terminal clean as the program goes, kept by
// terminal_farewell() in fixed buffers that a signal handler (or, on
// Windows, the console's control handler) reads.
struct farewell_text {
  char bytes[32];
  volatile std::sig_atomic_t size;
  std::string_view view() const {
    return {bytes, static_cast<std::size_t>(size)};
  }
};
extern farewell_text reset_text, below_text;

// Removes a file by name; safe to call from a signal handler.
void remove_now(const char *path);

} // namespace tollivan::detail
