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

bool squish_base(const newarea &v) { return iequals(v.tip, sqsh); }

namespace {

// The base's file name: the closed path and the whole echo tag.
std::string base_file(const newarea &v) {
  return v.path.str() + v.msgname.str();
}

// Appends the line in the file's own line end.
void append_line(const std::string &fname, file_kind kind,
                 const std::string &line, std::string_view tag) {
  known_file &f = known_as(fname, kind);
  // The tosser is told only of an area the BBS has.
  if (!block_written) {
    console_write(" Not announced to ");
    console_write(upper(fname));
    console_write(": the area block was not written\n");
    return;
  }
  if (append_to_file(fname, line, f.crlf, "line"))
    f.tags.added.insert(std::string(tag));
}

} // namespace

std::string echoarea_line(const area_def &a) {
  const newarea &v = a.values;
  std::string l = "\nEchoArea ";
  l += v.msgname;
  l += " ";
  l += base_file(v);
  // A *.MSG base is a directory: closed with the path's own separator.
  if (!squish_base(v))
    l += v.path.back();
  l += " ";
  if (squish_base(v)) {
    l += " -$";
    l += has(v.other, '8') ? "D" + a.details.days.str()
                           : "M" + v.renum_max.str();
  }
  // Strip private flags follow the attribute the area has, typed or taken
  // as the default.
  if (has(v.attrib, '3'))
    l += " -s ";
  if (has(v.attrib, '1'))
    l += " -s ";
  if (has(v.bast, '1')) {
    l += " -p";
    if (a.entry)
      l += a.entry->node;
    l += " ";
    if (a.entry)
      l += a.entry->hub;
  }
  l += "\n";
  return l;
}

std::string areas_line(const area_def &a) {
  const newarea &v = a.values;
  std::string l = "\n";
  if (squish_base(v))
    l += "$";
  l += base_file(v);
  l += " ";
  l += v.msgname;
  l += " ";
  if (has(v.bast, '1') && a.entry)
    l += a.entry->hub;
  l += "\n";
  return l;
}

void write_area(const std::string &fname2) {
  area_def a = current_area();
  append_line(fname2, file_kind::squish_cfg, echoarea_line(a),
              a.values.msgname);
}

void write_sqsh(const std::string &fname3) {
  area_def a = current_area();
  append_line(fname3, file_kind::areas_bbs, areas_line(a), a.values.msgname);
}

} // namespace tollivan
