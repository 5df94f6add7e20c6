// The program's dealings with the operating system that several subsystems
// share: files that nobody sees until they are complete, files a signal
// must not leave behind, and the signal a file-size limit would otherwise
// kill the program with.
#pragma once

#include <string>
#include <string_view>

namespace tollivan {

// A temporary file that is to be removed if a signal ends the program
// before it is complete and renamed into place. At most a few are
// registered at a time; registering beyond that is refused (false), and the
// caller then goes on without the guarantee.
bool pending_file_add(const char *path);
void pending_file_drop(const char *path);
// Removes every registered file; safe to call from a signal handler.
void pending_files_remove();

// A write past a file-size limit fails (EFBIG, or a short write) instead of
// killing the program, so it is reported like a full disk.
void ignore_file_size_signal();

// A new file that no other program sees until it is complete: an unnamed
// file of its directory where the system has them (Linux), else a file
// under a temporary name beginning with "tollivan-", which is removed again
// on every way out that can be caught. Every operation that fails leaves
// the reason in errno.
//
//   unseen_file f;
//   f.create("netmail/", 0666) && f.write(data) && f.publish("7.msg");
class unseen_file {
public:
  unseen_file() = default;
  unseen_file(const unseen_file &) = delete;
  unseen_file &operator=(const unseen_file &) = delete;
  // Whatever has not been published is removed.
  ~unseen_file();

  // Creates the file in `dir` ("" for the current directory) with the
  // permission bits `mode`, exactly.
  bool create(const std::string &dir, unsigned mode);
  // Writes all of data, going on after a short write.
  bool write(std::string_view data);
  // Flushes the file to disk and gives it the name `name`, which must not
  // exist yet: false with errno EEXIST when it is taken (another name may
  // then be tried). A failing close takes the name away again.
  bool publish(const std::string &name);
  // Flushes the file to disk and renames it over `target`, replacing
  // whatever file stands there.
  bool replace(const std::string &target);
  // Closes and removes the file unless it has been published or renamed.
  void discard();

private:
  bool sync_and_close();

  int fd_ = -1;
  std::string dir_;  // where the file is being made, closed with '/'
  std::string temp_; // its temporary name; empty for an unnamed file
};

} // namespace tollivan
