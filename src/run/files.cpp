// The files a run extends: each read by the reader of its kind, once, and
// checked before the form asks anything, so the sysop never fills in a form
// whose result cannot be written. Nothing is opened for writing or created
// here; a file that does not exist yet is made by the append.
#include "run/files.h"

#include "areasbbs/areas_bbs.h"
#include "husky/husky.h"
#include "maximus/area_file.h"
#include "platform/platform.h"
#include "squish/squish_cfg.h"

#include <algorithm>
#include <functional>
#include <string>

namespace tollivan {

namespace {

// Reads what the file `file` holds by the reader of its kind; one that does
// not exist is new, with the system's line end, Area blocks and no areas,
// and a file without a line end gets the system's line end too. The failure
// when the file is there but cannot be read: it is not to be taken for a
// new one.
failure read_known(known_file &f, const std::string &file) {
  f.crlf = native_crlf;
  failure why;
  switch (f.kind) {
  case file_kind::area_control:
    why = read_area_file(file, f);
    break;
  case file_kind::squish_cfg:
    why = read_squish_cfg(file, f);
    break;
  case file_kind::areas_bbs:
    why = read_areas_bbs(file, f);
    break;
  case file_kind::husky: // read with its includes by read_husky()
    break;
  }
  if (!why)
    return {};
  f.crlf = native_crlf;
  f.msgarea = false;
  f.tags = {};
  f.names = {};
  return why.is(sys_error::missing) ? failure() : why;
}

// Reads what the file `file` holds from byte `from` on into `f`, by the
// reader of its kind.
failure read_from(known_file &f, const std::string &file, std::int64_t from) {
  switch (f.kind) {
  case file_kind::area_control:
    return read_area_file(file, f, from);
  case file_kind::squish_cfg:
    return read_squish_cfg(file, f, from);
  case file_kind::areas_bbs:
    return read_areas_bbs(file, f, from);
  case file_kind::husky:
    break;
  }
  return {};
}

// The tags a Husky configuration's files define after what the run knew of
// each of them.
std::vector<std::string> husky_added(known_file &f) {
  std::vector<std::string> found;
  for (file_seen &s : f.husky.files) {
    result<file_id> id = id_of_name(s.path);
    if (!id)
      continue;
    bool same = s.size >= 0 && id->device == s.device && id->inode == s.inode;
    file_state seen;
    if (husky_tags_from(s.path, same ? s.size : 0, f.husky.comments, found,
                        seen))
      continue;
    s = {s.path, seen.id.device, seen.id.inode, seen.size};
  }
  return found;
}

known_file *find_known(const std::string &name, file_kind kind) {
  for (known_file &f : known)
    if (f.name == name && f.kind == kind)
      return &f;
  return nullptr;
}

known_file &add_known(const std::string &name, file_kind kind) {
  known_file &f = known.emplace_back();
  f.name = name;
  f.kind = kind;
  return f;
}

std::string complaint(const char *what, const std::string &name,
                      const failure &why) {
  return std::string(what) + shown_name(name) + "\n" + why.text() + "\n";
}

// Why the file that `name` stands for is not to be written: a link or a
// case twin that anyone could have put in a shared folder, or the failure
// that kept it from being found.
std::string target_complaint(const std::string &name, const failure &why) {
  if (why.is(sys_error::unsafe_link))
    return "Can't write " + shown_name(name) + "\n" + shown_name(name) +
           " is a link Tollivan will not follow here\n";
  return complaint("Can't read ", name, why);
}

// What stands in the way of extending a Husky configuration: a file of it
// that cannot be read, or the file its area lines go to.
std::string husky_problem(const known_file &f) {
  if (!f.husky.failure.empty())
    return "\n" + f.husky.failure + "\n";
  if (f.husky.target.empty())
    return {};
  result<std::string> file = write_target(f.husky.target);
  if (!file)
    return target_complaint(f.husky.target, file.error());
  return extend_problem(f.husky.target, *file);
}

// The files, in upper case and joined by " and ", for which `holds` is true.
std::string files_where(const std::function<bool(const known_file &)> &holds) {
  std::string where;
  for (const known_file &f : known) {
    if (!holds(f))
      continue;
    if (!where.empty())
      where += " and ";
    where += shown_name(f.name);
  }
  return where;
}

// What the lines of a file start with, comments (a first non-blank ";",
// "%" or "#") left out.
struct file_words {
  bool exists = false;
  bool content = false;      // a line other than a comment
  bool area_block = false;   // an Area or MsgArea line
  bool area_keyword = false; // any keyword of an area control file
  bool tosser_area = false;  // a tosser's area line
  bool husky_area = false;   // a Husky configuration's area line
  bool husky_config = false; // fidoconfig's Address, Link or include
};

// Reads the first words of the file `name`, the one a write to it would go
// to, up to its first Area or MsgArea line when `to_first_block` (what
// comes after it does not matter then). A file that may not be written
// there is not looked at: the check before the form says why.
file_words words_of(const std::string &name, bool to_first_block) {
  file_words w;
  result<std::string> file = write_target(name);
  text_reader r;
  if (!file || r.open(*file) || !r.regular())
    return w;
  w.exists = true;
  for (text_reader::line l; r.next_line(l, 1024);) {
    std::string_view first = next_word(l.text).first;
    if (first.empty() || first[0] == ';' || first[0] == '%' || first[0] == '#')
      continue;
    w.content = true;
    w.area_block = w.area_block || area_block_keyword(first);
    w.area_keyword = w.area_keyword || area_control_keyword(first);
    w.tosser_area = w.tosser_area || squish_area_keyword(first);
    w.husky_area = w.husky_area || husky_area_keyword(first);
    w.husky_config = w.husky_config || husky_config_keyword(first);
    if (w.area_block && to_first_block)
      break;
  }
  return w;
}

// True when the last part of `name` is one of the tosser file names.
bool named_like_tosser(std::string_view name) {
  std::string_view leaf = name.substr(leaf_start(name));
  for (std::string_view n : {"SQUISH.CFG", "AREAS.BBS", "config", "fidoconfig"})
    if (iequals(leaf, n))
      return true;
  return false;
}

} // namespace

std::string area_file_refusal(const std::string &name) {
  std::string shown = shown_name(name);
  if (named_like_tosser(name))
    return shown + " looks like a tosser's configuration, not an area control "
                   "file";
  file_words w = words_of(name, true);
  if (!w.area_block && (w.tosser_area || w.husky_area || w.husky_config))
    return shown + " looks like a tosser's configuration, not an area control "
                   "file";
  if (w.content && !w.area_keyword)
    return shown + " does not look like an area control file";
  return {};
}

std::string unannounced_note(const std::string &name) {
  file_words w = words_of(name, false);
  std::string note = " Note: " + shown_name(name);
  if (!w.exists && !name_exists(name))
    note += " (no such file)";
  note += " gets no line: Tollivan announces areas to SQUISH.CFG, AREAS.BBS "
          "or a Husky configuration";
  if (w.husky_area || w.husky_config)
    note += "; name the top file of the configuration, or give it with "
            "--husky";
  return note;
}

known_file &known_as(const std::string &name, file_kind kind) {
  if (known_file *f = find_known(name, kind))
    return *f;
  known_file &f = add_known(name, kind);
  if (kind == file_kind::husky) {
    read_husky(f);
    return f;
  }
  // What cannot be written is not read either: know_file says why.
  f.crlf = native_crlf;
  if (result<std::string> file = write_target(name))
    read_known(f, *file);
  return f;
}

void forget_known(const std::string &name, file_kind kind) {
  std::erase_if(known, [&](const known_file &f) {
    return f.name == name && f.kind == kind;
  });
}

std::string extend_problem(const std::string &name, const std::string &file) {
  path_info there = look_at(file);
  switch (there.kind) {
  case path_kind::regular:
    if (failure why = check_writable(file))
      return complaint("Can't write ", name, why);
    return {};
  case path_kind::directory:
    return complaint("Can't write ", name, failure::of(sys_error::is_folder));
  case path_kind::other:
    return complaint("Can't write ", name, failure::of(sys_error::not_regular));
  case path_kind::none:
    break;
  }
  if (!there.why.is(sys_error::missing) && !there.why.is(sys_error::not_folder))
    return complaint("Can't read ", name, there.why);
  // A new file: its folder must be there and take new files.
  std::size_t cut = leaf_start(file);
  std::string folder = cut == 0 ? "." : file.substr(0, cut);
  path_info dir = look_at(folder);
  if (dir.kind != path_kind::directory)
    return complaint("Can't write ", name,
                     dir.kind == path_kind::none
                         ? dir.why
                         : failure::of(sys_error::not_folder));
  if (failure why = check_writable(folder))
    return complaint("Can't write ", name, why);
  return {};
}

std::string know_file(const std::string &name, file_kind kind) {
  if (kind == file_kind::husky)
    return husky_problem(known_as(name, kind));
  result<std::string> file = write_target(name);
  if (!file)
    return target_complaint(name, file.error());
  if (std::string problem = extend_problem(name, *file); !problem.empty())
    return problem;
  if (find_known(name, kind))
    return {};
  known_file &f = add_known(name, kind);
  failure why = read_known(f, *file);
  if (!why)
    return {};
  known.pop_back();
  // Swapped for something else since it was looked at.
  if (why.is(sys_error::not_regular))
    return complaint("Can't write ", name, why);
  return complaint("Can't read ", name, why);
}

std::optional<file_kind> tosser_named(const std::string &name) {
  // The last path separator, and what follows it.
  std::size_t cut = name.find_last_of("\\/");
  std::string_view leaf = name;
  if (cut != std::string::npos)
    leaf.remove_prefix(cut + 1);
  // A bare name matches only its own name, a name with a path only its
  // leaf, as the DOS program told them apart.
  if (iequals(leaf, str2))
    return file_kind::squish_cfg;
  if (iequals(leaf, str1))
    return file_kind::areas_bbs;
  if (iequals(leaf, "config") || iequals(leaf, "fidoconfig"))
    return file_kind::husky;
  return std::nullopt;
}

std::string read_only(const std::string &name, file_kind kind, known_file &f) {
  f.name = name;
  f.kind = kind;
  if (kind == file_kind::husky) {
    read_husky(f);
    return f.husky.failure.empty() ? std::string() : f.husky.failure + "\n";
  }
  result<std::string> file = find_name(name);
  if (!file)
    return complaint("Can't read ", name, file.error());
  failure why = read_from(f, *file, 0);
  return why ? complaint("Can't read ", name, why) : std::string();
}

std::vector<std::string> defined_meanwhile(known_file &f,
                                           const std::string &path,
                                           const file_state &now) {
  std::vector<std::string> found;
  if (f.kind == file_kind::husky) {
    found = husky_added(f);
  } else {
    file_seen &s = f.seen;
    bool same =
        s.size >= 0 && now.id.device == s.device && now.id.inode == s.inode;
    if (same && now.size <= s.size)
      return {};
    known_file added;
    added.kind = f.kind;
    if (read_from(added, path, same ? s.size : 0))
      return {};
    f.seen = added.seen;
    found = added.tags.held_words();
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::erase_if(found,
                [&](const std::string &tag) { return f.tags.contains(tag); });
  f.tags.added.insert(found.begin(), found.end());
  return found;
}

void now_appended(known_file &f, const std::string &path,
                  const file_state &after) {
  if (f.kind != file_kind::husky) {
    f.seen = {path, after.id.device, after.id.inode, after.size};
    return;
  }
  for (file_seen &s : f.husky.files)
    if (s.device == after.id.device && s.inode == after.id.inode)
      s.size = after.size;
}

const known_file *husky_config() {
  for (const known_file &f : known)
    if (f.kind == file_kind::husky)
      return &f;
  return nullptr;
}

bool extends(file_kind kind) {
  return std::any_of(known.begin(), known.end(),
                     [&](const known_file &f) { return f.kind == kind; });
}

std::optional<std::string> squish_path(std::string_view path) {
  if (extends(file_kind::squish_cfg) &&
      base_file(path, base.msgname, squish_base(base)).size() > squish_word_max)
    return "Path and echo tag together are too long for SQUISH.CFG (63 "
           "characters at most)";
  return std::nullopt;
}

std::string defined_in(const newarea &v) {
  std::string tag = v.msgname.str();
  return files_where([&](const known_file &f) { return f.tags.contains(tag); });
}

name_use name_used_in(const newarea &v) {
  name_use use;
  use.files = files_where([&](const known_file &f) {
    std::string name = block_name(v.areaname, f);
    if (!f.names.contains(name))
      return false;
    if (use.name.empty())
      use.name = name;
    return true;
  });
  return use;
}

} // namespace tollivan
