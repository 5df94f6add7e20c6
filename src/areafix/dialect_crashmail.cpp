// CrashMail II's AreaFix. Its rules:
//
// - Subjects "AreaFix response", "AreaFix list of areas", "AreaFix help",
//   "AreaFix configuration info"; later parts of a split reply add
//   " (part N)". Each cut ends with "(Continued in next message)" after an
//   empty line; the next part begins "(Continued from previous message)"
//   and an empty line.
// - A response echoes each request line, trimmed, in 30 columns, and gives
//   its text from column 32; a longer line stands alone with the text on the
//   next line after 31 blanks. A mask line is followed by an empty line and
//   one line per matching echo, indented by three blanks. The request's
//   tear line is answered "Unknown area" too: that answer is passed over.
// - A list line is 74 columns: a flag (`*` linked, `%` we feed it), the tag
//   in 28, the description in 33 and the KB/week in 8; a longer tag stands
//   alone, its description on the next line.
#include "areafix/dialects.h"

#include "model/rules.h"
#include "model/text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tollivan::reply_dialects {

namespace {

constexpr std::string_view response = "AreaFix response";
constexpr std::string_view list = "AreaFix list of areas";
constexpr std::array<std::string_view, 4> subjects{
    response, list, "AreaFix help", "AreaFix configuration info"};

constexpr std::string_view continues_mark = "(Continued in next message)";
constexpr std::string_view continued_mark = "(Continued from previous message)";

// The texts of a result line.
constexpr std::array<std::pair<std::string_view, outcome>, 14> texts{{
    {"Attached", outcome::added},
    {"Attached as read-only", outcome::added},
    {"You are already attached to that area", outcome::already_linked},
    {"Unknown area", outcome::not_found},
    {"You don't have access to that area", outcome::no_access},
    {"You have been banned from that area", outcome::no_access},
    {"Detached", outcome::unlinked},
    {"You are not attached to that area", outcome::not_linked},
    {"You are not allowed to detach from that area", outcome::mandatory},
    {"Will rescan area", outcome::other},
    {"Nothing to do", outcome::other},
    {"You are not attached to this area", outcome::other},
    {"Invalid pattern", outcome::failed},
    {"Unknown command", outcome::failed},
}};

// The texts of a % command's line.
constexpr std::array<std::string_view, 11> command_texts{
    "Sending list of all areas",         "Sending query",
    "Sending list of all unlinkedareas", "Sending help file",
    "Sending configuration info",        "Your system is marked as passive",
    "Your system is active again",       "Your system is not paused",
    "Your system is already passive",    "AreaFix password changed",
    "No new password specified"};

// Notes after 31 blanks.
constexpr std::array<std::string_view, 3> notes{
    "Send %%RESUME to get echomail again", "Can't rescan, area is pass-through",
    "No rescanning allowed"};

// A reply whose whole body is one of these.
constexpr std::array<std::string_view, 2> violations{
    "Sorry, wrong password.", "Sorry, your node is not configured here."};

// The lines of a mask's matches, after three blanks.
constexpr std::array<std::pair<std::string_view, outcome>, 3> matches{{
    {"Attached to ", outcome::added},
    {"You are already attached to ", outcome::already_linked},
    {"Detached from ", outcome::unlinked},
}};

// The first line of each list, up to the hub's address and ':'.
constexpr std::array<std::pair<std::string_view, reply_kind>, 3> list_heads{{
    {"This is a list of all available areas at ", reply_kind::available},
    {"This is a list of all connected areas at ", reply_kind::linked},
    {"This is a list of all unlinked areas at ", reply_kind::unlinked},
}};

constexpr std::array<std::string_view, 4> list_fixed{
    " Tagname                       Description                         "
    "KB/week",
    " ----------------------------  ---------------------------------   "
    "-------",
    "A '*' means that you are connected to the area.",
    "A '%' means that you are the feed for the area."};

constexpr std::size_t request_width = 30, text_column = 31, area_width = 74,
                      tag_width = 28;

// True for a note that CrashMail writes after 31 blanks.
bool notes_line(std::string_view s) {
  if (std::find(notes.begin(), notes.end(), s) != notes.end())
    return true;
  if (std::optional<std::string_view> n = after(s, "Rescanned "))
    return n->ends_with(" messages") &&
           count_of(n->substr(0, n->size() - 9)).has_value();
  return s.starts_with("Unknown option ");
}

// What the text of a result line says, "Request sent to ADDR" among them;
// nothing for a text it has none of.
std::optional<outcome> text_outcome(std::string_view t) {
  for (const auto &[w, o] : texts)
    if (t == w)
      return o;
  if (std::optional<std::string_view> a = after(t, "Request sent to "))
    if (is_address(*a))
      return outcome::forwarded;
  return std::nullopt;
}

// The tag of a request line: its sign (+, - or =) and options after a
// comma taken off.
std::string_view request_tag(std::string_view req) {
  if (!req.empty() && (req[0] == '+' || req[0] == '-' || req[0] == '='))
    req.remove_prefix(1);
  return req.substr(0, req.find(','));
}

// True when the request line it answers is a tear line.
bool tear_line(std::string_view req) {
  return req == "---" || req.starts_with("--- ");
}

class response_reader {
public:
  response_reader(std::span<const text_line> lines, reply &r)
      : lines_(lines), r_(r) {}

  void read() {
    for (i_ = 0; i_ < lines_.size(); ++i_) {
      const text_line &l = lines_[i_];
      if (!control_line(l.text) && !empty_line(l.text) && !line(l.text))
        not_understood(r_, l);
    }
    // "Nothing to do." answers a request without a command.
    bool none =
        r_.results.empty() && r_.mask_results.empty() && r_.refused.empty();
    r_.kind = !r_.violation.empty() ? reply_kind::security
              : nothing_ && none    ? reply_kind::notice
                                    : reply_kind::results;
  }

private:
  bool line(std::string_view s) {
    if (std::find(violations.begin(), violations.end(), s) !=
        violations.end()) {
      r_.violation = s;
      return true;
    }
    if (s == "Nothing to do.") {
      nothing_ = true;
      return true;
    }
    std::string_view indent = s.substr(0, std::min(s.size(), text_column));
    if (s.size() > text_column && empty_line(indent))
      return notes_line(s.substr(text_column));
    if (s.starts_with("   ") && !mask_.empty())
      return match_line(s.substr(3));
    mask_ = {};
    if (s.size() > text_column && s[request_width] == ' ' &&
        s[text_column] != ' ' && s[0] != ' ')
      return result(trim(s.substr(0, request_width), " "),
                    s.substr(text_column));
    std::string_view next =
        i_ + 1 < lines_.size() ? lines_[i_ + 1].text : std::string_view();
    if (s[0] != ' ' && next.size() > text_column &&
        empty_line(next.substr(0, text_column)) && next[text_column] != ' ') {
      ++i_;
      return result(trim(s, " "), next.substr(text_column));
    }
    // A mask line, its matches below it.
    std::string_view req = trim(s, " ");
    if (req.size() <= request_width &&
        req.find_first_of("*?") != std::string_view::npos &&
        valid_tag(request_tag(req))) {
      mask_ = request_tag(req);
      return true;
    }
    return false;
  }

  bool match_line(std::string_view s) {
    if (s == "There were no matching areas to connect to")
      return add_result(r_, mask_, outcome::not_found, s);
    for (const auto &[w, o] : matches)
      if (std::optional<std::string_view> tag = after(s, w))
        return add_result(r_, *tag, o, trim(w));
    return false;
  }

  bool result(std::string_view req, std::string_view text) {
    if (tear_line(req))
      return text == "Unknown area";
    if (req.starts_with('%')) {
      if (text == "Unknown command") {
        r_.refused.emplace_back(req);
        return true;
      }
      return std::find(command_texts.begin(), command_texts.end(), text) !=
             command_texts.end();
    }
    std::optional<outcome> o = text_outcome(text);
    if (!o)
      return false;
    if (*o == outcome::failed) {
      r_.refused.emplace_back(req);
      return true;
    }
    return add_result(r_, request_tag(req), *o, text);
  }

  std::span<const text_line> lines_;
  reply &r_;
  std::size_t i_ = 0;
  std::string_view mask_; // the mask whose matches follow
  bool nothing_ = false;  // the robot found no command
};

class list_reader {
public:
  list_reader(std::span<const text_line> lines, reply &r)
      : lines_(lines), r_(r) {}

  void read() {
    r_.kind = reply_kind::available;
    for (i_ = 0; i_ < lines_.size(); ++i_) {
      const text_line &l = lines_[i_];
      if (!control_line(l.text) && !empty_line(l.text) && !line(l.text))
        not_understood(r_, l);
    }
  }

private:
  bool line(std::string_view s) {
    for (const auto &[head, k] : list_heads)
      if (std::optional<std::string_view> a = after(s, head))
        if (a->ends_with(':') && is_address(a->substr(0, a->size() - 1))) {
          r_.kind = k;
          return true;
        }
    if (s.starts_with(" Group: ") ||
        std::find(list_fixed.begin(), list_fixed.end(), s) != list_fixed.end())
      return true;
    if (std::optional<std::size_t> n = footer_count(s)) {
      r_.stated = n;
      return true;
    }
    if (s.size() == area_width)
      return area(s, s.substr(1, tag_width), s.substr(tag_width + 1));
    // A long tag stands alone; its description is on the next line.
    std::string_view next =
        i_ + 1 < lines_.size() ? lines_[i_ + 1].text : std::string_view();
    if (s.size() > tag_width + 1 && next.size() == area_width &&
        empty_line(next.substr(0, tag_width + 1))) {
      ++i_;
      return area(s, trim(s.substr(1), " "), next.substr(tag_width + 1));
    }
    return false;
  }

  // "Totally N areas, ...", "N linked areas.", "N unlinked areas.".
  static std::optional<std::size_t> footer_count(std::string_view s) {
    if (std::optional<std::string_view> t = after(s, "Totally ")) {
      std::size_t blank = t->find(' ');
      std::string_view tail =
          blank == std::string_view::npos ? "" : t->substr(blank);
      std::optional<std::string_view> m =
          after(tail, " areas, you are connected to ");
      if (m && m->ends_with(" of them.") &&
          count_of(m->substr(0, m->size() - 9)))
        return count_of(t->substr(0, blank));
      return std::nullopt;
    }
    std::size_t blank = s.find(' ');
    if (blank == std::string_view::npos)
      return std::nullopt;
    std::string_view tail = s.substr(blank);
    if (tail != " linked areas." && tail != " unlinked areas.")
      return std::nullopt;
    return count_of(s.substr(0, blank));
  }

  // An area: the flag in column 1, the tag field, and the rest: two blanks,
  // the description in 33, two blanks and the KB/week in 8.
  bool area(std::string_view s, std::string_view tag_field,
            std::string_view rest) {
    char flag = s[0];
    std::string_view tag = trim(tag_field, " ");
    if ((flag != ' ' && flag != '*' && flag != '%') || tag_field.empty() ||
        tag_field[0] == ' ' ||
        tag.find_first_of(blanks) != std::string_view::npos ||
        rest.size() != 45 || rest.substr(0, 2) != "  " ||
        rest.substr(35, 2) != "  ")
      return false;
    std::string_view kb = trim(rest.substr(37));
    if (kb != "?" && !count_of(kb))
      return false;
    bool linked = flag != ' ' || r_.kind == reply_kind::linked;
    return add_listed(r_, tag, trim(rest.substr(2, 33)), linked);
  }

  std::span<const text_line> lines_;
  reply &r_;
  std::size_t i_ = 0;
};

// A CrashMail reply by its subject; its part number and the marks at its
// cuts.
std::optional<part_marks> recognise(const stored_text &m) {
  std::string subject = m.subject;
  std::size_t number = 0;
  if (subject.ends_with(')')) {
    std::size_t open = subject.rfind(" (part ");
    if (open != std::string::npos) {
      std::optional<std::size_t> n = count_of(std::string_view(subject).substr(
          open + 7, subject.size() - open - 8));
      if (n && *n > 1) {
        number = *n;
        subject.resize(open);
      }
    }
  }
  if (std::find(subjects.begin(), subjects.end(), subject) == subjects.end())
    return std::nullopt;
  part_marks marks{robot::crashmail, subject, number};
  std::string_view text = trim(m.text, " \t\r\n");
  marks.continues = text.ends_with(continues_mark) &&
                    (text.size() == continues_mark.size() ||
                     text[text.size() - continues_mark.size() - 1] == '\r' ||
                     text[text.size() - continues_mark.size() - 1] == '\n');
  marks.continued = text.starts_with(continued_mark) &&
                    (text.size() == continued_mark.size() ||
                     text[continued_mark.size()] == '\r' ||
                     text[continued_mark.size()] == '\n');
  if (marks.continues && number == 0)
    marks.number = 1;
  return marks;
}

// The marks at a cut, and the empty line beside each.
void content(const part_marks &marks, std::vector<text_line> &lines) {
  drop_trailing_empty(lines);
  if (marks.continues && !lines.empty()) {
    lines.pop_back();
    if (!lines.empty() && empty_line(lines.back().text))
      lines.pop_back();
  }
  if (marks.continued) {
    auto mark =
        std::find_if(lines.begin(), lines.end(),
                     [](const text_line &l) { return !empty_line(l.text); });
    if (mark != lines.end() && ++mark != lines.end() && empty_line(mark->text))
      ++mark;
    lines.erase(lines.begin(), mark);
  }
}

// A response or a list by its subject; help and information name no echo.
void read(const part_marks &marks, std::span<const text_line> lines, reply &r) {
  if (marks.subject == response)
    response_reader(lines, r).read();
  else if (marks.subject == list)
    list_reader(lines, r).read();
  else
    r.kind = reply_kind::notice;
}

} // namespace

const dialect &crashmail() {
  static const dialect d{robot::crashmail, recognise, content, read};
  return d;
}

} // namespace tollivan::reply_dialects
