// Writing a run's areas: each file gets its areas' bytes from the builder
// of its kind, in one append, and remembers what it now defines.
#include "run/writers.h"

#include "areasbbs/areas_bbs.h"
#include "console/console.h"
#include "husky/husky.h"
#include "maximus/area_file.h"
#include "platform/platform.h"
#include "run/files.h"
#include "squish/squish_cfg.h"

#include <string>
#include <vector>

namespace tollivan {

namespace {

// DOS text: every line feed goes out as CR LF.
std::string dos_lines(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 16 + 2);
  for (std::size_t nl; (nl = s.find('\n')) != std::string_view::npos;) {
    out.append(s.substr(0, nl));
    out += "\r\n";
    s.remove_prefix(nl + 1);
  }
  out.append(s);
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

// Appends `text` to the file `name` as append_to_file does, naming what
// goes out for one area or a list of `count`; true when it went out whole.
bool append_areas(const std::string &name, std::string_view text, bool crlf,
                  std::string_view one, bool listed, std::size_t count) {
  std::string n = areas_count(count);
  return listed ? append_to_file(name, text, crlf, "text of " + n, n)
                : append_to_file(name, text, crlf, one);
}

// Appends the lines `line` gives for the areas to the tosser file `name`.
void append_lines(const std::string &name, file_kind kind,
                  std::span<const area_def> areas, bool listed,
                  std::string (*line)(const area_def &)) {
  known_file &f = known_as(name, kind);
  if (!announced(name))
    return;
  std::string lines;
  for (const area_def &a : areas)
    lines += line(a);
  if (append_areas(name, lines, f.crlf, "line", listed, areas.size()))
    for (const area_def &a : areas)
      f.tags.added.insert(a.values.msgname.str());
}

} // namespace

bool append_to_file(const std::string &name, std::string_view text, bool crlf,
                    std::string_view what, std::string_view progress) {
  console_write("Writing ");
  console_write(progress);
  console_write(" to ");
  console_write(shown_name(name));
  console_write("...");
  failure why;
  bool left_in = false; // the text may be in the file after all
  result<std::string> file = find_name(name);
  result<int> fd = file ? open_append(*file) : file.error();
  if (!fd) {
    why = fd.error();
  } else {
    std::string bytes = crlf ? dos_lines(text) : std::string(text);
    std::int64_t before = -1;
    why = append_whole(*fd, bytes, before);
    // A close that fails after a whole append: the bytes are on disk, so
    // they are taken out again rather than left for a second run to repeat.
    failure closed = close_file(*fd);
    if (closed && !why) {
      why = closed;
      left_in = !take_back(*fd, *file, before, bytes.size());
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

void write_blocks(const std::string &name, std::span<const area_def> areas,
                  bool listed) {
  known_file &ctl = known_as(name, file_kind::area_control);
  std::string blocks;
  for (const area_def &a : areas)
    blocks += block_for(a, ctl);
  console_write("\n\n");
  block_written =
      append_areas(name, blocks, ctl.crlf, "block", listed, areas.size());
  if (block_written) {
    for (const area_def &a : areas) {
      ctl.tags.added.insert(a.values.msgname.str());
      ctl.names.added.insert(block_name(a.values.areaname, ctl));
    }
  }
}

void write_echoarea_lines(const std::string &name,
                          std::span<const area_def> areas, bool listed) {
  append_lines(name, file_kind::squish_cfg, areas, listed, echoarea_line);
}

void write_areas_lines(const std::string &name, std::span<const area_def> areas,
                       bool listed) {
  append_lines(name, file_kind::areas_bbs, areas, listed, areas_line);
}

void write_husky_lines(const std::string &name, std::span<const area_def> areas,
                       bool listed) {
  known_file &f = known_as(name, file_kind::husky);
  if (!announced(f.husky.target.empty() ? name : f.husky.target))
    return;
  // The lines follow the file's last line, set off by nothing but the line
  // ends that let them stand on their own.
  std::string lines(static_cast<std::size_t>(f.husky.target_breaks), '\n');
  std::vector<std::string> tags;
  for (const area_def &a : areas) {
    husky_entry e = husky_line(a, f);
    if (e.line.empty())
      continue;
    lines += e.line;
    tags.push_back(a.values.msgname.str());
  }
  if (tags.empty())
    return;
  if (append_areas(f.husky.target, lines, f.husky.target_crlf, "line", listed,
                   tags.size())) {
    f.tags.added.insert(tags.begin(), tags.end());
    f.husky.target_breaks = 0;
  }
}

std::string areas_count(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " area" : " areas");
}

} // namespace tollivan
