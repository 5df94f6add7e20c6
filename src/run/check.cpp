// What would stop a confirmed area from being appended to a file the run
// extends, found before the form asks anything: the sysop never fills in a
// form whose result cannot be written. Nothing is opened for writing or
// created here; a file that does not exist yet is made by the append.
#include "run/files.h"

#include "model/model.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstring>

namespace tollivan {

namespace {

std::string complaint(const char *what, const std::string &name,
                      const char *why) {
  return std::string(what) + upper(name) + "\n" + why + "\n";
}

} // namespace

std::string extend_problem(const std::string &name, const std::string &file) {
  switch (kind_of(file)) {
  case path_kind::regular:
    return may_write(file)
               ? std::string()
               : complaint("Can't write ", name, std::strerror(errno));
  case path_kind::directory:
    return complaint("Can't write ", name, std::strerror(EISDIR));
  case path_kind::other:
    return complaint("Can't write ", name, "not a regular file");
  case path_kind::none:
    break;
  }
  if (errno != ENOENT && errno != ENOTDIR)
    return complaint("Can't read ", name, std::strerror(errno));
  // A new file: its folder must be there and take new files.
  std::size_t cut = leaf_start(file);
  std::string folder = cut == 0 ? "." : file.substr(0, cut);
  path_kind k = kind_of(folder);
  if (k != path_kind::directory) {
    int error = k == path_kind::none ? errno : ENOTDIR;
    return complaint("Can't write ", name, std::strerror(error));
  }
  return may_write(folder)
             ? std::string()
             : complaint("Can't write ", name, std::strerror(errno));
}

} // namespace tollivan
