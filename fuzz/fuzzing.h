// What the fuzz targets share: the check that stops a target on a finding,
// and the scratch folder of the targets that write files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace fuzzing {

// A finding: the target stops, and libFuzzer keeps the input.
inline void check(bool ok) {
  if (!ok)
    std::abort();
}

// Makes a scratch folder of its own the current folder, once a run, and
// removes it at the end: "tollivan-fuzz-" + `name` + the process id.
inline void enter_scratch_folder(const char *name) {
  static bool done = false;
  if (done)
    return;
  std::string dir = (std::filesystem::temp_directory_path() /
                     ("tollivan-fuzz-" + std::string(name) + "-" +
                      std::to_string(::getpid())))
                        .string();
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  static std::string scratch = dir;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  });
  done = true;
}

} // namespace fuzzing
