// The tosser's lines: an "EchoArea" line for SQUISH.CFG and a line for
// AREAS.BBS, one per area, each set off by an empty line.
#include "run/append.h"
#include "run/area.h"
#include "run/files.h"

#include "console/console.h"
#include "model/model.h"
#include "platform/platform.h"

#include <span>
#include <string>

namespace tollivan {

bool squish_base(const newarea &v) { return iequals(v.tip, sqsh); }

namespace {

// Room for a whole line, so that it is built without growing.
constexpr std::size_t line_room = 192;

// The base's file name: the closed path and the whole echo tag.
std::string base_file(const newarea &v) {
  return v.path.str() + v.msgname.str();
}

} // namespace

bool announced(std::string_view file) {
  if (block_written)
    return true;
  console_write(" Not announced to ");
  console_write(upper(file));
  console_write(": the area block was not written\n");
  return false;
}

namespace {

// Appends the lines of the areas in one append, in the file's own line
// end; `what` and `progress` name them as append_to_file does.
void append_lines(const std::string &fname, file_kind kind,
                  std::span<const area_def> areas,
                  std::string (*line)(const area_def &), std::string_view what,
                  std::string_view progress) {
  known_file &f = known_as(fname, kind);
  if (!announced(fname))
    return;
  std::string lines;
  for (const area_def &a : areas)
    lines += line(a);
  if (append_to_file(fname, lines, f.crlf, what, progress))
    for (const area_def &a : areas)
      f.tags.added.insert(a.values.msgname.str());
}

// The lines of an echo list's areas: the progress line counts them.
void append_list_lines(const std::string &fname, file_kind kind,
                       std::span<const area_def> areas,
                       std::string (*line)(const area_def &)) {
  std::string count = areas_count(areas.size());
  append_lines(fname, kind, areas, line, "text of " + count, count);
}

} // namespace

std::string echoarea_line(const area_def &a) {
  const newarea &v = a.values;
  std::string l;
  l.reserve(line_room);
  l = "\nEchoArea ";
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
  append_lines(fname2, file_kind::squish_cfg, {&a, 1}, echoarea_line, "line",
               "input");
}

void write_sqsh(const std::string &fname3) {
  area_def a = current_area();
  append_lines(fname3, file_kind::areas_bbs, {&a, 1}, areas_line, "line",
               "input");
}

void write_areas(const std::string &fname2, std::span<const area_def> areas) {
  append_list_lines(fname2, file_kind::squish_cfg, areas, echoarea_line);
}

void write_sqshs(const std::string &fname3, std::span<const area_def> areas) {
  append_list_lines(fname3, file_kind::areas_bbs, areas, areas_line);
}

} // namespace tollivan
