// The Husky configuration's reader and line builder: the input's first line
// is an area's description, the rest the configuration `config`, which may
// include itself and `more`, a copy of the same bytes. Whatever they hold,
// the reader must come back, and a line built for the area must be one line
// in which fidoconfig finds no comment, no command and no variable.
#include "husky/husky.h"
#include "model/model.h"
#include "run/files.h"

#include "fuzzing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

using namespace tollivan;
using fuzzing::check;
using fuzzing::enter_scratch_folder;

namespace {

void write(const char *name, std::string_view bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool blank(char c) { return c == ' ' || c == '\t'; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  enter_scratch_folder("husky");
  std::string_view input(reinterpret_cast<const char *>(data), size);
  std::size_t nl = input.find('\n');
  // The form keeps no control byte and takes a Tab for a blank.
  std::string description;
  for (char c : input.substr(0, nl))
    if (c == '\t')
      description += ' ';
    else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
      description += c;
  std::string_view config =
      nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);
  write("config", config);
  write("more", config);

  reset_state();
  base.msgname = "FUZZ.ECHO";
  base.path = "/var/msgb";
  base.tip = "SQUISH";
  base.bast = "1";
  base.renum_max = "500";
  base.msginfo = description; // cut to the field, as the form keeps it
  fido[0].node = "1:2/3";
  fido[0].hub = "1:2/4";
  known_file &f = known_as("config", file_kind::husky);
  husky_entry e = husky_line(current_area(), f);
  if (e.line.empty())
    return 0;
  std::string_view line = e.line;
  check(line.front() == '\n' && line.back() == '\n');
  line = line.substr(1, line.size() - 2);
  check(line.find_first_of("\r\n`[]") == std::string_view::npos);
  for (std::size_t i = 0; i < line.size(); ++i)
    check(!(line[i] == f.husky.comment && (i == 0 || blank(line[i - 1])) &&
            (i + 1 == line.size() || blank(line[i + 1]))));
  return 0;
}
