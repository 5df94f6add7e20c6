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
    std::string_view name = whole_word(rest, cut);
    if (iequals(first, "Area")) {
      end_block();
      area_ = true;
      f_.names.hold(name);
    } else if (iequals(first, "MsgArea")) {
      end_block();
      msgarea_ = true;
      f_.names.hold(name, division_);
    } else if (iequals(first, "End")) {
      end_block();
    } else if (iequals(first, "MsgDivisionBegin")) {
      // The compiler names the areas inside DIVISION.AREA.
      msgarea_ = true;
      divisions_.push_back(division_.size());
      division_ += upper(name);
      division_ += '.';
    } else if (iequals(first, "MsgDivisionEnd")) {
      if (!divisions_.empty()) {
        division_.resize(divisions_.back());
        divisions_.pop_back();
      }
    } else if (one_of(first, {"FileArea", "FileDivisionBegin"})) {
      msgarea_ = true;
    } else if (one_of(first, {"MsgName", "Tag"})) {
      f_.tags.hold(name);
      if (!name.empty())
        block_tags_.emplace_back(name);
    } else if (one_of(first, {"EchoMail", "Conference"})) {
      echo_ = true;
    } else if (one_of(first, {"Local", "NetMail"})) {
      local_ = true;
    } else if (iequals(first, "Style")) {
      for (std::string_view w : words(rest)) {
        echo_ = echo_ || one_of(w, {"Echo", "Conf"});
        local_ = local_ || one_of(w, {"Local", "Net", "Matrix"});
      }
    }
  }

  void finish() {
    end_block();
    f_.msgarea = msgarea_ && !area_;
    f_.tags.seal();
    f_.names.seal();
    f_.local.seal();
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

failure read_area_file(const std::string &file, known_file &f) {
  area_file_scan s(f);
  failure why = read_lines(
      file, kept_line, [&](std::string_view l, bool cut) { s.line(l, cut); },
      f.crlf);
  s.finish();
  return why;
}

} // namespace tollivan
