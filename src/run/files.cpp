// Reading the files a run extends, once, before the first area is
// confirmed: the line end each file uses, the dialect of the area control
// file and the echo tags and area names already defined. The file goes by
// in pieces of 64 KB and only the first words of each line are looked at,
// so a file of any size is read at disk speed; what is kept grows with the
// areas it defines, not with its size.
#include "run/area.h"
#include "husky/husky.h"
#include "run/files.h"

#include "model/model.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tollivan {

namespace {

// What is looked at of a line, wherever it falls in the pieces: far more
// than any keyword, tag or area name the writers compare.
constexpr std::size_t kept_line = 1024;

// Hands the bytes of the regular file `file` to `take`, piece by piece.
// False, with errno, when it cannot be read to the end; a device or a pipe
// put in its place is not read at all, as its bytes may never end.
bool read_pieces(const std::string &file,
                 const std::function<void(std::string_view)> &take) {
  text_reader r;
  if (!r.open(file))
    return false;
  if (!r.regular()) {
    errno = EINVAL;
    return false;
  }
  for (std::string_view piece; r.next_piece(piece);)
    take(piece);
  return !r.failed();
}

bool one_of(std::string_view word,
            std::initializer_list<std::string_view> keywords) {
  for (std::string_view k : keywords)
    if (iequals(word, k))
      return true;
  return false;
}

// Splits a file into lines and notes what each line defines.
class scanner {
public:
  explicit scanner(known_file &f) : f_(f) {}

  void take(std::string_view piece) {
    if (!line_end_seen_) {
      std::size_t nl = piece.find('\n');
      if (nl != std::string_view::npos) {
        line_end_seen_ = true;
        f_.crlf = (nl ? piece[nl - 1] : last_) == '\r';
      }
    }
    last_ = piece.back();
    for (;;) {
      std::size_t nl = piece.find('\n');
      if (nl == std::string_view::npos) {
        keep(piece);
        return;
      }
      if (carry_.empty()) {
        line(piece.substr(0, std::min(nl, kept_line)), nl > kept_line);
      } else {
        keep(piece.substr(0, nl));
        line(carry_, cut_);
        carry_.clear();
        cut_ = false;
      }
      piece.remove_prefix(nl + 1);
    }
  }

  void finish() {
    if (!carry_.empty())
      line(carry_, cut_);
    f_.msgarea = msgarea_ && !area_;
    for (auto *held : {&f_.tags.held, &f_.names.held}) {
      std::sort(held->begin(), held->end());
      held->erase(std::unique(held->begin(), held->end()), held->end());
    }
  }

private:
  void keep(std::string_view s) {
    std::size_t room = kept_line - carry_.size();
    carry_.append(s.substr(0, room));
    cut_ = cut_ || s.size() > room;
  }

  // One line without its LF; `cut` when only its start was kept, so that a
  // word reaching the end of it may go on.
  void line(std::string_view l, bool cut) {
    if (!l.empty() && l.back() == '\r')
      l.remove_suffix(1);
    auto [first, rest] = next_word(l);
    // Only ";" begins a comment in AREAS.BBS; the others know "%" too.
    if (first.empty() || first[0] == ';' ||
        (first[0] == '%' && f_.kind != file_kind::areas_bbs))
      return;
    if (cut && rest.empty())
      return;
    // The word after the keyword, unless it may run on past what was kept.
    auto name = [&, rest = rest] {
      auto [second, after] = next_word(rest);
      return cut && after.empty() ? std::string_view() : second;
    };
    switch (f_.kind) {
    case file_kind::area_control:
      if (iequals(first, "Area")) {
        area_ = true;
        add(f_.names, name());
      } else if (iequals(first, "MsgArea")) {
        msgarea_ = true;
        add(f_.names, name(), division_);
      } else if (iequals(first, "MsgDivisionBegin")) {
        // The compiler names the areas inside DIVISION.AREA.
        msgarea_ = true;
        divisions_.push_back(division_.size());
        division_ += upper(name());
        division_ += '.';
      } else if (iequals(first, "MsgDivisionEnd")) {
        if (!divisions_.empty()) {
          division_.resize(divisions_.back());
          divisions_.pop_back();
        }
      } else if (one_of(first, {"FileArea", "FileDivisionBegin"})) {
        msgarea_ = true;
      } else if (one_of(first, {"MsgName", "Tag"})) {
        add(f_.tags, name());
      }
      break;
    case file_kind::squish_cfg:
      if (one_of(first,
                 {"EchoArea", "NetArea", "LocalArea", "BadArea", "DupeArea"}))
        add(f_.tags, name());
      break;
    case file_kind::areas_bbs:
      // The first line of content holds the origin when it has a "!".
      if (!content_seen_) {
        content_seen_ = true;
        if (l.find('!') != std::string_view::npos)
          return;
      }
      // "$" and a blank before the path still mark a Squish area: the tag
      // is the word after the path.
      if (first == "$") {
        auto [path, after] = next_word(rest);
        if (!path.empty())
          add(f_.tags, next_word(after).first);
      } else {
        add(f_.tags, name());
      }
      break;
    case file_kind::husky: // read by read_husky()
      break;
    }
  }

  static void add(defined_words &words, std::string_view w,
                  const std::string &prefix = {}) {
    if (!w.empty())
      words.held.push_back(defined_words::entry_of(prefix + upper(w)));
  }

  known_file &f_;
  std::string carry_; // a line's start, waiting for the rest of the line
  bool cut_ = false;  // carry_ holds only the start of a longer line
  bool line_end_seen_ = false;
  char last_ = '\0';                   // the last byte of the previous piece
  bool content_seen_ = false;          // a line neither empty nor a comment
  std::string division_;               // "DIV." for each message division open
  std::vector<std::size_t> divisions_; // division_'s length before each
  bool area_ = false;                  // a line begins with "Area"
  bool msgarea_ = false; // a line begins with a Maximus 3 block keyword
};

// Fills in what the file `file` holds; one that does not exist is new, with
// the system's line end, Area blocks and no areas, and a file without a line
// end gets the system's line end too. False, with errno, when the file is
// there but cannot be read: it is not to be taken for a new one.
bool read_known(known_file &f, const std::string &file) {
  f.crlf = native_crlf;
  scanner s(f);
  if (read_pieces(file, [&](std::string_view piece) { s.take(piece); })) {
    s.finish();
    return true;
  }
  f.crlf = native_crlf;
  f.msgarea = false;
  f.tags = {};
  f.names = {};
  return errno == ENOENT;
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

} // namespace

known_file &known_as(const std::string &name, file_kind kind) {
  if (known_file *f = find_known(name, kind))
    return *f;
  known_file &f = add_known(name, kind);
  if (kind == file_kind::husky) {
    read_husky(f);
    return f;
  }
  std::optional<std::string> file = find_name(name);
  read_known(f, file ? *file : name);
  return f;
}

namespace {

// What stands in the way of extending a Husky configuration: a file of it
// that cannot be read, or the file its area lines go to.
std::string husky_problem(const known_file &f) {
  if (!f.husky.failure.empty())
    return "\n" + f.husky.failure + "\n";
  if (f.husky.target.empty())
    return {};
  std::optional<std::string> file = find_name(f.husky.target);
  if (!file)
    return "Can't read " + upper(f.husky.target) + "\n" + std::strerror(errno) +
           "\n";
  return extend_problem(f.husky.target, *file);
}

} // namespace

std::string know_file(const std::string &name, file_kind kind) {
  if (kind == file_kind::husky)
    return husky_problem(known_as(name, kind));
  std::optional<std::string> file = find_name(name);
  if (!file)
    return "Can't read " + upper(name) + "\n" + std::strerror(errno) + "\n";
  if (std::string problem = extend_problem(name, *file); !problem.empty())
    return problem;
  if (find_known(name, kind))
    return {};
  known_file &f = add_known(name, kind);
  if (read_known(f, *file))
    return {};
  int error = errno;
  known.pop_back();
  if (error == EINVAL) // swapped for something else since it was looked at
    return "Can't write " + upper(name) + "\nnot a regular file\n";
  return "Can't read " + upper(name) + "\n" + std::strerror(error) + "\n";
}

namespace {

// The files, in upper case and joined by " and ", for which `holds` is true.
std::string files_where(const std::function<bool(const known_file &)> &holds) {
  std::string where;
  for (const known_file &f : known) {
    if (!holds(f))
      continue;
    if (!where.empty())
      where += " and ";
    where += upper(f.name);
  }
  return where;
}

} // namespace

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
