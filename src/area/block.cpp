// The area control block: "Area" ... "End Area", appended to the area
// control file for every area confirmed in the form.
//
// Each keyword line opens with the line break that ends the line before and
// puts its value in column 25; the base location, the closed path and the
// whole echo tag (the same file the tosser lines name), carries on the
// EchoMail or Local line.
#include "area/append.h"
#include "area/area.h"

#include "console/console.h"
#include "model/model.h"

#include <algorithm>
#include <string>

namespace tollivan {

namespace {

// What follows the access level: "/" and the keys without their blanks, or,
// for keys of blanks only (no Keys line in the configuration), those blanks.
// Keys with a blank inside would otherwise run into the access level.
std::string joined_keys() {
  std::string keys = base.key.str();
  if (keys.find_first_not_of(' ') == std::string::npos && !keys.empty())
    return keys;
  std::erase(keys, ' ');
  return "/" + keys;
}

// The block of the area held in `base` and `tempp`, line feeds for breaks;
// `base.path` is already closed.
std::string area_block() {
  std::string b = "\nArea ";
  b += base.areaname;
  b += "\n        MsgAccess       ";
  b += base.msgaccess;
  b += joined_keys();
  b += "\n        MsgInfo         ";
  b += base.msginfo;
  b += "\n        MsgName         ";
  b += base.msgname;
  if (!has(base.other, '8')) {
    b += "\n        Renum Max       ";
    b += base.renum_max;
  }
  if (has(base.attrib, '1'))
    b += "\n        Public Only        ";
  if (has(base.attrib, '2'))
    b += "\n        Private Only       ";
  if (has(base.attrib, '3'))
    b += "\n        Read-Only          ";
  if (has(base.attrib, '4'))
    b += "\n        Public and Private ";
  b += "\n        Type            ";
  b += base.tip;
  if (has(base.bast, '1'))
    b += "\n        EchoMail        ";
  if (has(base.bast, '2'))
    b += "\n        Local           ";
  b += base.path;
  b += base.msgname;
  if (has(base.other, '1'))
    b += "\n        Alias           ";
  if (has(base.other, '2'))
    b += "\n        Anonymous       ";
  if (has(base.other, '3'))
    b += "\n        High Bit Allowed";
  if (has(base.other, '4')) {
    b += "\n        MsgBarricade    ";
    b += tempp.bar;
  }
  if (has(base.other, '5')) {
    int count = std::min(z1, static_cast<int>(tempp.over.size()));
    for (int i = 0; i < count; ++i) {
      b += "\n        MsgOverride     ";
      b += tempp.over[static_cast<std::size_t>(i)];
    }
  }
  if (has(base.other, '6'))
    b += "\n        No RealName Kludge";
  if (has(base.other, '7')) {
    b += "\n        Origin          ";
    b += std::to_string(origin_index());
    b += " ";
    b += tempp.origin1;
  }
  if (has(base.other, '8')) {
    b += "\n        Renum Days      ";
    b += tempp.days;
  }
  if (has(base.other, '9'))
    b += "\n        Use RealName    ";
  b += "\nEnd Area\n";
  return b;
}

} // namespace

void write_msg(const std::string &fname, int) {
  close_path(base.path);
  console_write("\n\nWriting input to ");
  console_write(upper(fname));
  console_write("...");
  append_to_file(fname, area_block(), handle);
}

} // namespace tollivan
