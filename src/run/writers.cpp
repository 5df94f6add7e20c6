// Writing a run's areas: each file gets its areas' bytes from the builder
// of its kind, in one append, and remembers what it now defines. The areas
// come one at a time from their list, and only their bytes are held whole.
#include "run/writers.h"

#include "areasbbs/areas_bbs.h"
#include "console/console.h"
#include "husky/husky.h"
#include "maximus/area_file.h"
#include "platform/platform.h"
#include "run/dry_run.h"
#include "run/files.h"
#include "squish/squish_cfg.h"

#include <algorithm>
#include <functional>
#include <string>

namespace tollivan {

namespace {

// The text in the file's line end: each line feed as CR LF when `crlf`.
void append_in(std::string &out, std::string_view text, bool crlf) {
  if (!crlf) {
    out += text;
    return;
  }
  for (std::size_t nl; (nl = text.find('\n')) != std::string_view::npos;) {
    out.append(text.substr(0, nl));
    out += "\r\n";
    text.remove_prefix(nl + 1);
  }
  out.append(text);
}

// The entries `entry` gives for the areas, in the file's line end, one
// after the other: built once to learn their length and again into a
// string of exactly that length, so that the bytes of thousands of areas
// are held once, never in a string that grows by copying.
std::string
entries_for(const area_list &areas, bool crlf,
            const std::function<std::string(const area_def &)> &entry) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < areas.count; ++i) {
    std::string e = entry(areas.at(i));
    total += e.size();
    if (crlf)
      total += static_cast<std::size_t>(std::count(e.begin(), e.end(), '\n'));
  }
  std::string out;
  out.reserve(total);
  for (std::size_t i = 0; i < areas.count; ++i)
    append_in(out, entry(areas.at(i)), crlf);
  return out;
}

// True when the blocks of the areas went to the area control file; else
// says that `file` (the tosser's) is not told of them.
bool announced(std::string_view file) {
  if (block_written)
    return true;
  console_write(" Not announced to ");
  console_write(shown_name(file));
  console_write(": the area block was not written\n");
  return false;
}

// Appends `bytes` to the file `name` as append_to_file does, naming what
// goes out for one area or a list of `count`; true when it went out whole.
bool append_areas(const std::string &name, std::string_view bytes,
                  std::string_view one, bool listed, std::size_t count) {
  std::string n = areas_count(count);
  return listed ? append_to_file(name, bytes, "text of " + n, n)
                : append_to_file(name, bytes, one);
}

// Appends the lines `line` gives for the areas to the tosser file `name`.
void append_lines(const std::string &name, file_kind kind,
                  const area_list &areas, bool listed,
                  std::string (*line)(const area_def &)) {
  known_file &f = known_as(name, kind);
  if (!announced(name))
    return;
  if (append_areas(name, entries_for(areas, f.crlf, line), "line", listed,
                   areas.count))
    for (std::size_t i = 0; i < areas.count; ++i)
      f.tags.added.insert(areas.at(i).values.msgname.str());
}

} // namespace

area_list one_area(const area_def &a) {
  return {1, [&a](std::size_t) { return a; }};
}

bool append_to_file(const std::string &name, std::string_view bytes,
                    std::string_view what, std::string_view progress) {
  console_write("Writing ");
  console_write(progress);
  console_write(" to ");
  console_write(shown_name(name));
  console_write("...");
  failure why;
  bool left_in = false; // the text may be in the file after all
  if (dry_run) {
    // Nothing is opened: the bytes are noted for the report.
    result<std::string> target = write_target(name);
    if (target) {
      pending_append(name, *target, bytes);
      console_write(" Not written (dry run)\n");
      return true;
    }
    why = target.error();
  } else if (result<append_file> file = open_append(name); !file) {
    why = file.error();
  } else {
    std::int64_t before = -1;
    why = append_whole(file->fd, bytes, before);
    // A close that fails after a whole append: the bytes are on disk, so
    // they are taken out again rather than left for a second run to repeat.
    failure closed = close_file(file->fd);
    if (closed && !why) {
      why = closed;
      left_in = !take_back(file->fd, file->path, before, bytes.size());
    }
  }
  if (!why) {
    console_write(" Done!\n");
    return true;
  }
  write_failed = true;
  console_write(" Failed: ");
  console_write(why.text());
  console_write("\n");
  if (left_in) {
    console_write(" The ");
    console_write(what);
    console_write(" is in ");
    console_write(shown_name(name));
    console_write("; look at it before you run again\n");
  }
  return false;
}

void write_blocks(const std::string &name, const area_list &areas,
                  bool listed) {
  known_file &ctl = known_as(name, file_kind::area_control);
  console_write("\n\n");
  block_written = append_areas(
      name,
      entries_for(areas, ctl.crlf,
                  [&](const area_def &a) { return block_for(a, ctl); }),
      "block", listed, areas.count);
  if (block_written) {
    for (std::size_t i = 0; i < areas.count; ++i) {
      area_def a = areas.at(i);
      ctl.tags.added.insert(a.values.msgname.str());
      ctl.names.added.insert(block_name(a.values.areaname, ctl));
    }
  }
}

void write_echoarea_lines(const std::string &name, const area_list &areas,
                          bool listed) {
  append_lines(name, file_kind::squish_cfg, areas, listed, echoarea_line);
}

void write_areas_lines(const std::string &name, const area_list &areas,
                       bool listed) {
  append_lines(name, file_kind::areas_bbs, areas, listed, areas_line);
}

void write_husky_lines(const std::string &name, const area_list &areas,
                       bool listed) {
  known_file &f = known_as(name, file_kind::husky);
  if (!announced(f.husky.target.empty() ? name : f.husky.target))
    return;
  // An area that fidoconfig cannot take gets no line.
  auto line = [&](const area_def &a) { return husky_line(a, f).line; };
  std::size_t lines = 0;
  for (std::size_t i = 0; i < areas.count; ++i)
    if (!line(areas.at(i)).empty())
      ++lines;
  if (lines == 0)
    return;
  // The lines follow the file's last line, set off by nothing but the line
  // ends that let them stand on their own.
  bool crlf = f.husky.target_crlf;
  std::string bytes = entries_for(areas, crlf, line);
  if (f.husky.target_breaks > 0) {
    std::string ends;
    append_in(
        ends,
        std::string(static_cast<std::size_t>(f.husky.target_breaks), '\n'),
        crlf);
    bytes = ends + bytes;
  }
  if (!append_areas(f.husky.target, bytes, "line", listed, lines))
    return;
  f.husky.target_breaks = 0;
  for (std::size_t i = 0; i < areas.count; ++i) {
    area_def a = areas.at(i);
    if (!line(a).empty())
      f.tags.added.insert(a.values.msgname.str());
  }
}

std::string areas_count(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " area" : " areas");
}

} // namespace tollivan
