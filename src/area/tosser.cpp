// The tosser's lines: an "EchoArea" line for SQUISH.CFG and a line for
// AREAS.BBS, one per area, each set off by an empty line.
#include "area/append.h"
#include "area/area.h"
#include "area/known.h"

#include "console/console.h"
#include "model/model.h"
#include "platform/platform.h"

#include <string>

namespace tollivan {

bool squish_base() { return iequals(base.tip, sqsh); }

namespace {

// The base's file name: the closed path and the whole echo tag.
std::string base_file() { return base.path.str() + base.msgname.str(); }

std::string echoarea_line() {
  std::string l = "\nEchoArea ";
  l += base.msgname;
  l += " ";
  l += base_file();
  // A *.MSG base is a directory: closed with the path's own separator.
  if (!squish_base())
    l += base.path.back();
  l += " ";
  if (squish_base()) {
    l += " -$";
    l += has(base.other, '8') ? "D" + tempp.days.str()
                              : "M" + base.renum_max.str();
  }
  // Strip private flags follow the attribute the area has, typed or taken
  // as the default.
  if (has(base.attrib, '3'))
    l += " -s ";
  if (has(base.attrib, '1'))
    l += " -s ";
  if (has(base.bast, '1')) {
    fidonet *entry = origin_entry();
    l += " -p";
    if (entry)
      l += entry->node;
    l += " ";
    if (entry)
      l += entry->hub;
  }
  l += "\n";
  return l;
}

std::string areas_line() {
  std::string l = "\n";
  if (squish_base())
    l += "$";
  l += base_file();
  l += " ";
  l += base.msgname;
  l += " ";
  if (has(base.bast, '1')) {
    if (fidonet *entry = origin_entry())
      l += entry->hub;
  }
  l += "\n";
  return l;
}

// Appends the line in the file's own line end.
void append_line(const std::string &fname, file_kind kind,
                 const std::string &line) {
  known_file &f = known_as(fname, kind);
  console_write("Writing input to ");
  console_write(upper(fname));
  console_write("...");
  if (append_to_file(fname, line, f.crlf, handle1))
    f.tags.added.insert(upper(base.msgname));
}

} // namespace

void write_area(const std::string &fname2) {
  close_path(base.path);
  append_line(fname2, file_kind::squish_cfg, echoarea_line());
}

void write_sqsh(const std::string &fname3) {
  close_path(base.path);
  append_line(fname3, file_kind::areas_bbs, areas_line());
}

} // namespace tollivan
