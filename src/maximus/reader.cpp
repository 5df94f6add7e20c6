// Reading an area control file once, before the first area is confirmed:
// the first words of each line tell its dialect, its tags and its block
// names. Lines are looked at only as far as a keyword and the word after it
// reach, so a file of any size is read at disk speed, and what is kept
// grows with the areas it defines, not with its size.
#include "maximus/area_file.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

namespace {

// What is looked at of a line: far more than any keyword, tag or area name.
constexpr std::size_t kept_line = 1024;

// The keywords of a line that the scan looks at.
enum class keyword {
  none,
  area,
  msgarea,
  division_begin,
  division_end,
  file_area,
  tag,
  block_end, // End Area, End MsgArea
  echomail,  // a base that carries echomail: EchoMail, Conference
  local,     // one that does not: Local, NetMail
  style,     // Maximus 3 says which in its Style line
};

// Which keyword a line's first word is, in any letter case; most lines of
// a block are told apart by the word's length alone.
keyword keyword_of(std::string_view w) {
  switch (w.size()) {
  case 3:
    return iequals(w, "Tag")   ? keyword::tag
           : iequals(w, "End") ? keyword::block_end
                               : keyword::none;
  case 4:
    return iequals(w, "Area") ? keyword::area : keyword::none;
  case 5:
    return iequals(w, "Local")   ? keyword::local
           : iequals(w, "Style") ? keyword::style
                                 : keyword::none;
  case 7:
    return iequals(w, "MsgArea")   ? keyword::msgarea
           : iequals(w, "MsgName") ? keyword::tag
           : iequals(w, "NetMail") ? keyword::local
                                   : keyword::none;
  case 8:
    return iequals(w, "FileArea")   ? keyword::file_area
           : iequals(w, "EchoMail") ? keyword::echomail
                                    : keyword::none;
  case 10:
    return iequals(w, "Conference") ? keyword::echomail : keyword::none;
  case 14:
    return iequals(w, "MsgDivisionEnd") ? keyword::division_end : keyword::none;
  case 16:
    return iequals(w, "MsgDivisionBegin") ? keyword::division_begin
                                          : keyword::none;
  case 17:
    return iequals(w, "FileDivisionBegin") ? keyword::file_area : keyword::none;
  default:
    return keyword::none;
  }
}

bool one_of(std::string_view word,
            std::initializer_list<std::string_view> keywords) {
  for (std::string_view k : keywords)
    if (iequals(word, k))
      return true;
  return false;
}

class area_file_scan {
public:
  explicit area_file_scan(known_file &f) : f_(f) {}

  // One line without its line end; `cut` when only its start was kept.
  void line(std::string_view l, bool cut) {
    auto [first, rest] = next_word(l);
    if (first.empty() || first[0] == ';' || first[0] == '%' ||
        (cut && rest.empty()))
      return;
    keyword k = keyword_of(first);
    if (k == keyword::none)
      return;
    std::string_view name = whole_word(rest, cut);
    switch (k) {
    case keyword::area:
      end_block();
      area_ = true;
      f_.names.hold(name);
      break;
    case keyword::msgarea:
      end_block();
      msgarea_ = true;
      f_.names.hold(name, division_);
      break;
    case keyword::block_end:
      end_block();
      break;
    case keyword::division_begin:
      // The compiler names the areas inside DIVISION.AREA.
      msgarea_ = true;
      divisions_.push_back(division_.size());
      division_ += upper(name);
      division_ += '.';
      break;
    case keyword::division_end:
      if (!divisions_.empty()) {
        division_.resize(divisions_.back());
        divisions_.pop_back();
      }
      break;
    case keyword::file_area:
      msgarea_ = true;
      break;
    case keyword::tag:
      f_.tags.hold(name);
      if (!name.empty())
        block_tags_.emplace_back(name);
      break;
    case keyword::echomail:
      echo_ = true;
      break;
    case keyword::local:
      local_ = true;
      break;
    case keyword::style:
      for (std::string_view w : words(rest)) {
        echo_ = echo_ || one_of(w, {"Echo", "Conf"});
        local_ = local_ || one_of(w, {"Local", "Net", "Matrix"});
      }
      break;
    case keyword::none:
      break;
    }
  }

  void finish() {
    end_block();
    f_.msgarea = msgarea_ && !area_;
  }

private:
  // A block ends: its tags are those of a local area when it says it is
  // one (Local or NetMail, a Style of Local, Net or Matrix) and never that
  // it carries echomail.
  void end_block() {
    if (local_ && !echo_)
      for (const std::string &t : block_tags_)
        f_.local.hold(t);
    block_tags_.clear();
    echo_ = local_ = false;
  }

  known_file &f_;
  std::string division_;               // "DIV." for each message division open
  std::vector<std::size_t> divisions_; // division_'s length before each
  bool area_ = false;                  // a line begins with "Area"
  bool msgarea_ = false; // a line begins with a Maximus 3 block keyword
  std::vector<std::string> block_tags_; // the tags of the block being read
  bool echo_ = false;                   // it says it carries echomail
  bool local_ = false;                  // it says it is local or netmail
};

} // namespace

bool area_control_keyword(std::string_view word) {
  return one_of(word,
                {// both dialects, and the file areas of either
                 "Area", "MsgArea", "FileArea", "MsgDivisionBegin",
                 "MsgDivisionEnd", "FileDivisionBegin", "FileDivisionEnd",
                 "End", "Include", "Origin", "Renum", "Type", "Application",
                 "App",
                 // 2.x blocks
                 "MsgAccess", "MsgInfo", "MsgName", "EchoMail", "Local",
                 "NetMail", "Conference", "Public", "Private", "Read-Only",
                 "High", "No", "Use", "Alias", "Anonymous", "MsgBarricade",
                 "MsgOverride", "MsgMenuName", "FileInfo", "FileAccess",
                 "Download", "Upload", "FileList", "Barricade", "Override",
                 // 3.x blocks
                 "ACS", "Desc", "Description", "Tag", "Path", "Style",
                 "MenuName", "AttachPath", "Owner"});
}

bool area_block_keyword(std::string_view word) {
  return iequals(word, "Area") || iequals(word, "MsgArea");
}

failure read_area_file(const std::string &file, known_file &f,
                       std::int64_t from) {
  area_file_scan s(f);
  file_state st;
  failure why = read_lines(
      file, kept_line, [&](std::string_view l, bool cut) { s.line(l, cut); },
      f.crlf, from, &st);
  s.finish();
  if (!why)
    f.seen = {file, st.id.device, st.id.inode, st.size};
  return why;
}

failure area_file_bases(const std::string &file,
                        const std::unordered_set<std::string> &tags,
                        base_map &out) {
  std::string tag, where;
  bool squish = false, block = false;
  bool crlf = false;
  return read_lines(
      file, kept_line,
      [&](std::string_view l, bool cut) {
        auto [first, rest] = next_word(l);
        std::string_view value = whole_word(rest, cut);
        if (one_of(first, {"Area", "MsgArea"})) {
          block = true;
          tag.clear();
          where.clear();
          squish = false;
        } else if (!block) {
          return;
        } else if (one_of(first, {"MsgName", "Tag"})) {
          if (tag.empty())
            tag = upper(value);
        } else if (one_of(first, {"EchoMail", "Local", "NetMail", "Conference",
                                  "Path"})) {
          where = unclosed(value);
        } else if (iequals(first, "Type")) {
          squish = iequals(value, "Squish");
        } else if (iequals(first, "Style")) {
          for (std::string_view w : words(rest))
            squish = squish || iequals(w, "Squish");
        } else if (iequals(first, "End")) {
          block = false;
          if (!where.empty() && tags.contains(tag))
            out.emplace(tag, defined_base{where, squish, false});
        }
      },
      crlf);
}

} // namespace tollivan
