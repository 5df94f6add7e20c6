#include "model/model.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace tollivan {

std::array<fidonet, 13> fido;
int total_aka = 0;
newarea base;
temp tempp;
temp setup;

std::string buf;
int test = 0;
int lines = 0;
int z1 = 0;
int x = 0, y = 0;
int x1 = 0, y1 = 0;
int x2 = 0, y2 = 0;
int handle = -1;
int handle1 = -1;
const char *file1 = nullptr;
bool write_failed = false;

void reset_state() {
  fido = {};
  total_aka = 0;
  base = {};
  tempp = {};
  setup = {};
  buf.clear();
  test = lines = z1 = 0;
  x = y = x1 = y1 = x2 = y2 = 0;
  handle = handle1 = -1;
  file1 = nullptr;
  write_failed = false;
}

int leading_number(std::string_view s) {
  std::size_t i = std::min(s.find_first_not_of(" \t"), s.size());
  bool minus = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+'))
    ++i;
  int n = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    n = std::min(n * 10 + (s[i] - '0'), 1000000);
  return minus ? -n : n;
}

int origin_index() { return leading_number(tempp.origin); }

fidonet *origin_entry() {
  int k = origin_index();
  return k >= 0 && k <= total_aka ? &fido[static_cast<std::size_t>(k)]
                                  : nullptr;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char &c : out)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && upper(a) == upper(b);
}

bool has_letter(std::string_view field, char letter) {
  return has(upper(field), letter);
}

std::optional<std::string> find_existing(const std::string &name) {
  struct stat st;
  if (name.empty() || ::stat(name.c_str(), &st) == 0 || errno != ENOENT)
    return name;
  std::size_t cut = name.find_last_of('/');
  std::string dir = cut == std::string::npos ? "." : name.substr(0, cut + 1);
  std::string leaf = cut == std::string::npos ? name : name.substr(cut + 1);
  if (leaf.empty())
    return name;
  std::unique_ptr<DIR, int (*)(DIR *)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) // no such directory: the name as given fails to open just the same
    return errno == ENOENT || errno == ENOTDIR ? std::optional(name)
                                               : std::nullopt;
  for (;;) {
    errno = 0;
    dirent *e = ::readdir(d.get());
    if (!e)
      break;
    if (iequals(e->d_name, leaf))
      return cut == std::string::npos ? std::string(e->d_name)
                                      : dir + e->d_name;
  }
  if (errno == 0)
    return name;
  int error = errno;
  d.reset();
  errno = error;
  return std::nullopt;
}

} // namespace tollivan
