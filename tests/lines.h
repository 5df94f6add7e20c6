// Line ends in expected file contents: the tests write the lines of a file
// with bare line feeds and say which line end the file must have.
#pragma once

#include "platform/platform.h"

#include <string>
#include <string_view>

namespace tollivan {

// s with every line feed as CR LF when crlf, else as it is.
inline std::string lines_in(std::string_view s, bool crlf) {
  std::string out;
  for (char c : s) {
    if (c == '\n' && crlf)
      out += '\r';
    out += c;
  }
  return out;
}

// s as a new file has it: in the system's own line end.
inline std::string native_lines(std::string_view s) {
  return lines_in(s, native_crlf);
}

// s in DOS line ends.
inline std::string dos_lines(std::string_view s) { return lines_in(s, true); }

} // namespace tollivan
