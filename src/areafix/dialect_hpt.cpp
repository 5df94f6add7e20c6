// hpt's AreaFix robot (Husky's areafix library), and htick's FileFix, which
// writes the same subjects. Its rules:
//
// - The subject is "Areafix reply: " and the request's kind; a split reply
//   adds " (N)". Rules and notices have subjects of their own, and are hpt's
//   only by their PID or tear line.
// - The body is sections, each begun by a line of its own: a results table
//   (" Area ... Status" and its rule), a list ("Available areas for ADDR"
//   and its like; four flag columns, the tag in column 6), the %AVAIL list
//   ("Available Area List from ADDR:"; the tag in column 2), and a few
//   fixed lines. Lists end with the legend and a count.
// - A description is quoted and dotted out to end in column 79 (76 in the
//   %AVAIL list); one too long goes on, right-aligned to column 78, on the
//   next line. A description too long even for that overwrites the end of
//   its own line and the tag with it: that line keeps no tag to read and is
//   not understood.
// - "Following is the original message text" begins the quote of the
//   request, which is not read but for a list asked with a mask; the tear
//   line ("--- ...") and the origin line end each part.
#include "areafix/dialects.h"

#include "model/text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tollivan::reply_dialects {

namespace {

constexpr std::string_view subject_prefix = "Areafix reply: ";

// The kinds the subjects give, before the body says more.
constexpr std::array<std::pair<std::string_view, reply_kind>, 17> subjects{{
    {"list request", reply_kind::available},
    {"linked request", reply_kind::linked},
    {"unlinked request", reply_kind::unlinked},
    {"available areas", reply_kind::available},
    {"node change request", reply_kind::results},
    {"security violation", reply_kind::security},
    {"pause request", reply_kind::linked},
    {"resume request", reply_kind::linked},
    {"link information", reply_kind::linked},
    {"help request", reply_kind::notice},
    {"password change request", reply_kind::notice},
    {"link change request", reply_kind::notice},
    {"packer change request", reply_kind::notice},
    {"reduced seen-by change request", reply_kind::notice},
    {"send rules change request", reply_kind::notice},
    {"pkt size change request", reply_kind::notice},
    {"arcmail size change request", reply_kind::notice},
}};
// Subjects of hpt's other messages, whose text is a file or a notice.
constexpr std::array<std::string_view, 3> notice_subjects{
    "Rules of ", "Echo related text #", "Notification message"};

// The status words of the results table.
constexpr std::array<std::pair<std::string_view, outcome>, 21> statuses{{
    {"added", outcome::added},
    {"already linked", outcome::already_linked},
    {"request forwarded", outcome::forwarded},
    {"no uplinks to forward", outcome::not_found},
    {"forwarding refused", outcome::no_access},
    {"not found", outcome::not_found},
    {"no access", outcome::no_access},
    {"no access (full limit)", outcome::no_access},
    {"error. report to sysop!", outcome::failed},
    {"not subscribed", outcome::other},
    {"unlinked", outcome::unlinked},
    {"not linked", outcome::not_linked},
    {"unlink is not possible", outcome::mandatory},
    {"no areas to unlink", outcome::not_linked},
    {"request canceled", outcome::unlinked},
    {"deleted", outcome::unlinked},
    {"delete not allowed", outcome::no_access},
    {"no rescan possible", outcome::other},
    {"no access to export", outcome::other},
    {"is not linked for rescan", outcome::other},
    {"error line", outcome::failed},
}};

// The reasons of a security violation.
constexpr std::array<std::string_view, 6> violations{
    "password error",
    "your system is unknown",
    "different pkt and msg addresses",
    "areafix is turned off",
    "message sent to wrong AKA",
    "unknown error. mail to sysop."};

// The legend below a list.
constexpr std::array<std::string_view, 5> legend{
    "'*' = area is active", "'R' = area is readonly for you",
    "'W' = area is writeonly for you", "'M' = area is mandatory for you",
    "'S' = area is rescanable"};

// Lines that stand alone in a reply and name no echo.
constexpr std::array<std::string_view, 4> fixed_lines{
    "  No links to create Available Area List", " System switched to passive",
    " System switched to active", " No area specified to rescan"};

// The headers of the lists, with the kind each begins.
constexpr std::array<std::pair<std::string_view, reply_kind>, 4> list_heads{{
    {"Available areas for ", reply_kind::available},
    {"Active areas for ", reply_kind::linked},
    {"Passive areas for ", reply_kind::linked},
    {"Unlinked areas for ", reply_kind::unlinked},
}};

constexpr std::string_view quote_head =
    "Following is the original message text";
constexpr std::string_view info_head =
    "Here is some information about our link:";
constexpr std::size_t result_field = 50; // the tag, a blank and dots
constexpr std::size_t continued_width = 78;

// The two lines that head the results table, and the rule that ends an
// %AVAIL block.
const std::string &results_head() {
  static const std::string s = " Area" + std::string(48, ' ') + "Status";
  return s;
}
const std::string &results_rule() {
  static const std::string s =
      " " + std::string(50, '-') + "  " + std::string(25, '-');
  return s;
}
const std::string &avail_rule() {
  static const std::string s(77, '-');
  return s;
}

// What the status words of a result say; nothing for words hpt has none of.
std::optional<outcome> status_of(std::string_view words) {
  for (const auto &[w, o] : statuses)
    if (words == w)
      return o;
  // "rescanned N mails"
  if (std::optional<std::string_view> n = after(words, "rescanned "))
    if (n->ends_with(" mails") &&
        count_of(n->substr(0, n->size() - 6)).has_value())
      return outcome::other;
  return std::nullopt;
}

// ' N area(s) available, M area(s) linked', ' N area(s) linked', ' N area(s)
// available': the count of the list, or nothing.
std::optional<std::size_t> footer_count(std::string_view s) {
  std::optional<std::string_view> rest = after(s, " ");
  if (!rest)
    return std::nullopt;
  std::size_t blank = rest->find(' ');
  std::optional<std::size_t> n = count_of(rest->substr(0, blank));
  if (!n || blank == std::string_view::npos)
    return std::nullopt;
  std::string_view tail = rest->substr(blank);
  if (tail == " area(s) linked" || tail == " area(s) available")
    return n;
  if (std::optional<std::string_view> m = after(tail, " area(s) available, "))
    if (m->ends_with(" area(s) linked") &&
        count_of(m->substr(0, m->size() - 15)).has_value())
      return n;
  return std::nullopt;
}

// An area line of a list: the tag, and what follows its dots (the quoted
// description, or its first word when it goes on); `prefix` columns before
// the tag, `width` the width of a line with a description.
struct area_line {
  std::string_view tag, text;
};
std::optional<area_line> parse_area(std::string_view s, std::size_t prefix,
                                    std::size_t width) {
  if (s.size() <= prefix || s[prefix] == ' ')
    return std::nullopt;
  std::string_view rest = s.substr(prefix);
  std::size_t blank = rest.find(' ');
  if (blank == std::string_view::npos)
    return area_line{rest, {}};
  std::string_view dotted = rest.substr(blank + 1);
  std::size_t dots = dotted.find_first_not_of('.');
  if (s.size() != width || dots == 0 || dots == std::string_view::npos ||
      dotted[dots] != ' ' || dots + 1 == dotted.size() ||
      dotted[dots + 1] != '"')
    return std::nullopt;
  return area_line{rest.substr(0, blank), dotted.substr(dots + 1)};
}

// The four flag columns of a list line, and the blank after them.
bool list_flags(std::string_view s) {
  return s.size() > 5 && (s[0] == '*' || s[0] == ' ') &&
         (s[1] == 'S' || s[1] == ' ') &&
         (s[2] == 'R' || s[2] == 'W' || s[2] == ' ') &&
         (s[3] == 'M' || s[3] == ' ') && s[4] == ' ';
}

// The description of a quoted text, its quotes taken off.
std::string_view unquoted(std::string_view q) {
  if (q.size() >= 2 && q.front() == '"' && q.back() == '"')
    return q.substr(1, q.size() - 2);
  return q;
}

class hpt_reader {
public:
  hpt_reader(const part_marks &marks, std::span<const text_line> lines,
             reply &r)
      : lines_(lines), r_(r) {
    std::string_view subject = marks.subject;
    notice_ =
        std::any_of(notice_subjects.begin(), notice_subjects.end(),
                    [&](std::string_view p) { return subject.starts_with(p); });
    if (std::optional<std::string_view> what = after(subject, subject_prefix))
      for (const auto &[w, k] : subjects)
        if (*what == w)
          kind_ = k;
    if (kind_ == reply_kind::notice)
      notice_ = true;
    // A later part read alone goes on with the section of its subject.
    if (marks.number > 1 && !notice_ && kind_ != reply_kind::security &&
        kind_ != reply_kind::not_reply) {
      list_kind_ = kind_;
      mode_ = subject.ends_with("available areas") ? mode::avail
              : kind_ == reply_kind::results       ? mode::results
                                                   : mode::list;
    }
  }

  void read() {
    for (i_ = 0; i_ < lines_.size(); ++i_) {
      const text_line &l = lines_[i_];
      std::string_view s = l.text;
      if (control_line(s))
        continue;
      if (empty_line(s)) {
        if (mode_ == mode::results)
          mode_ = mode::top;
        continue;
      }
      if (s == quote_head) {
        read_quote();
        break;
      }
      if (notice_ || known_anywhere(s))
        continue;
      bool known = false;
      switch (mode_) {
      case mode::top:
        known = top_line(s);
        break;
      case mode::results:
        known = result_line(s);
        break;
      case mode::list:
        known = list_line(s);
        break;
      case mode::avail:
        known = avail_line(s);
        break;
      case mode::info:
        if (s == "Your system is active" || s == "Your system is passive")
          mode_ = mode::top;
        known = true;
        break;
      }
      if (!known)
        not_understood(r_, l);
    }
    finish();
  }

private:
  enum class mode { top, results, list, avail, info };

  bool known_anywhere(std::string_view s) const {
    return std::find(fixed_lines.begin(), fixed_lines.end(), s) !=
           fixed_lines.end();
  }

  // A line outside a section: the head of one, or a security reason.
  bool top_line(std::string_view s) {
    if (s == results_head()) {
      if (i_ + 1 < lines_.size() && lines_[i_ + 1].text == results_rule())
        ++i_;
      mode_ = mode::results;
      had_results_ = true;
      return true;
    }
    for (const auto &[head, k] : list_heads)
      if (std::optional<std::string_view> a = after(s, head))
        if (is_address(*a)) {
          mode_ = mode::list;
          list_kind_ = k;
          return true;
        }
    if (std::optional<std::string_view> a =
            after(s, "Available Area List from "))
      if (*a == "all uplinks:" ||
          (a->ends_with(':') && is_address(a->substr(0, a->size() - 1)))) {
        mode_ = mode::avail;
        list_kind_ = reply_kind::available;
        return true;
      }
    if (s == info_head) {
      mode_ = mode::info;
      return true;
    }
    if (std::optional<std::string_view> n = after(s, "Your limit is "))
      if (n->ends_with(" areas for subscription"))
        return count_of(n->substr(0, n->size() - 23)).has_value();
    if (kind_ == reply_kind::security && s.starts_with(' ') &&
        std::find(violations.begin(), violations.end(), s.substr(1)) !=
            violations.end()) {
      r_.violation = s.substr(1);
      return true;
    }
    return false;
  }

  // " TAG ....  status", its field of 50 columns, or a long line refused
  // with ten dots; "All [other] areas matching PAT are already linked".
  bool result_line(std::string_view s) {
    for (std::string_view p :
         {"All areas matching ", "All other areas matching "})
      if (std::optional<std::string_view> m = after(s, p))
        if (m->ends_with(" are already linked"))
          return add_result(r_, m->substr(0, m->size() - 19),
                            outcome::already_linked, "already linked");
    constexpr std::string_view long_refused = " .......... error line";
    if (s.size() > long_refused.size() + 1 && s[0] == ' ' &&
        s.ends_with(long_refused)) {
      r_.refused.emplace_back(s.substr(1, s.size() - long_refused.size() - 1));
      return true;
    }
    if (s.size() <= result_field + 3 || s[0] != ' ' ||
        s.substr(result_field + 1, 2) != "  ")
      return false;
    std::string_view field = s.substr(1, result_field);
    std::size_t end = field.find_last_not_of('.');
    if (end == std::string_view::npos || end + 1 == field.size() ||
        field[end] != ' ' || end == 0)
      return false;
    std::string_view tag = field.substr(0, end);
    std::string_view words = s.substr(result_field + 3);
    std::optional<outcome> o = status_of(words);
    if (!o)
      return false;
    if (words == "error line") {
      r_.refused.emplace_back(tag);
      return true;
    }
    return add_result(r_, tag, *o, words);
  }

  // The description of the area line at i_, which may go on in the next
  // line; the line that went on is taken.
  std::optional<std::string> description(const area_line &a) {
    std::string_view next =
        i_ + 1 < lines_.size() ? lines_[i_ + 1].text : std::string_view();
    bool goes_on = next.size() == continued_width && next.back() == '"';
    if (a.text.empty()) {
      if (!goes_on || trim(next).front() != '"')
        return std::string();
      ++i_;
      return std::string(unquoted(trim(next)));
    }
    if (!goes_on)
      return std::string(unquoted(a.text));
    ++i_;
    std::string whole = std::string(a.text) + " " + std::string(trim(next));
    return std::string(unquoted(whole));
  }

  bool list_line(std::string_view s) {
    if (std::find(legend.begin(), legend.end(), s) != legend.end())
      return true;
    if (std::optional<std::size_t> n = footer_count(s)) {
      r_.stated = n;
      mode_ = mode::top;
      had_list_ = true;
      return true;
    }
    if (list_flags(s))
      if (std::optional<area_line> a = parse_area(s, 5, 79)) {
        std::optional<std::string> d = description(*a);
        bool linked = s[0] == '*' || list_kind_ == reply_kind::linked;
        had_list_ = true;
        return add_listed(r_, a->tag, *d, linked);
      }
    // A group line stands between empty lines.
    bool before = i_ == 0 || empty_line(lines_[i_ - 1].text);
    bool next = i_ + 1 == lines_.size() || empty_line(lines_[i_ + 1].text);
    return before && next;
  }

  bool avail_line(std::string_view s) {
    if (s == avail_rule()) {
      mode_ = mode::top;
      return true;
    }
    if (s[0] != ' ')
      return false;
    std::optional<area_line> a = parse_area(s, 1, 76);
    if (!a)
      return false;
    std::optional<std::string> d = description(*a);
    had_list_ = true;
    return add_listed(r_, a->tag, *d, false);
  }

  // The quote of the request: only a list asked with a mask counts.
  void read_quote() {
    for (std::size_t j = i_ + 1; j < lines_.size(); ++j) {
      auto [command, rest] = next_word(lines_[j].text);
      for (std::string_view c :
           {"%LIST", "%QUERY", "%LINKED", "%UNLINKED", "%AVAIL", "%ALL"})
        if (iequals(command, c) && !empty_line(rest))
          r_.list_masked = true;
    }
  }

  void finish() {
    if (notice_)
      r_.kind = reply_kind::notice;
    else if (kind_ == reply_kind::security)
      r_.kind = kind_;
    else if (had_results_)
      r_.kind = had_list_ ? reply_kind::results_and_list : reply_kind::results;
    else if (had_list_ || list_kind_ != reply_kind::not_reply)
      r_.kind = list_kind_;
    else
      r_.kind = kind_ == reply_kind::not_reply ? reply_kind::notice : kind_;
  }

  std::span<const text_line> lines_;
  reply &r_;
  std::size_t i_ = 0;
  mode mode_ = mode::top;
  reply_kind kind_ = reply_kind::not_reply; // the subject's
  reply_kind list_kind_ = reply_kind::not_reply;
  bool notice_ = false;
  bool had_results_ = false, had_list_ = false;
};

// The part's suffix " (N)", taken off the subject.
std::size_t take_part_number(std::string &subject) {
  if (!subject.ends_with(')'))
    return 0;
  std::size_t open = subject.rfind(" (");
  if (open == std::string::npos)
    return 0;
  std::optional<std::size_t> n = count_of(
      std::string_view(subject).substr(open + 2, subject.size() - open - 3));
  if (!n || *n == 0)
    return 0;
  subject.resize(open);
  return *n;
}

// True when the last of the lines that are not empty is a tear line: the
// tail of hpt's text.
bool hpt_tear_line(std::string_view text) {
  std::string_view rest = trim(text, " \t\r\n");
  std::size_t start = rest.find_last_of("\r\n");
  std::string_view last =
      start == std::string_view::npos ? rest : rest.substr(start + 1);
  if (last.starts_with(" * Origin: ")) {
    rest = trim(rest.substr(0, start == std::string_view::npos ? 0 : start),
                " \t\r\n");
    start = rest.find_last_of("\r\n");
    last = start == std::string_view::npos ? rest : rest.substr(start + 1);
  }
  return last.starts_with("--- hpt/") || last.starts_with("--- htick/");
}

// An hpt or htick reply by its subject (and its PID or tear line for the
// subjects that are not "Areafix reply: ..."); its part number.
std::optional<part_marks> recognise(const stored_text &m) {
  std::string_view pid = kludge(m, "PID");
  bool signed_hpt = pid.starts_with("hpt/") || pid.starts_with("htick/") ||
                    hpt_tear_line(m.text);
  std::string subject = m.subject;
  std::size_t number = take_part_number(subject);
  bool ours = subject.starts_with(subject_prefix);
  if (!ours && signed_hpt)
    ours =
        std::any_of(notice_subjects.begin(), notice_subjects.end(),
                    [&](std::string_view p) { return subject.starts_with(p); });
  if (!ours)
    return std::nullopt;
  part_marks marks;
  marks.from = pid.starts_with("htick/") ? robot::htick : robot::hpt;
  marks.subject = subject;
  marks.number = number;
  return marks;
}

// Each part ends with the tear line and perhaps an origin line.
void content(const part_marks &, std::vector<text_line> &lines) {
  drop_trailing_empty(lines);
  if (!lines.empty() && lines.back().text.starts_with(" * Origin: ") &&
      lines.size() > 1 &&
      (lines[lines.size() - 2].text == "---" ||
       lines[lines.size() - 2].text.starts_with("--- ")))
    lines.pop_back();
  if (!lines.empty() &&
      (lines.back().text == "---" || lines.back().text.starts_with("--- ")))
    lines.pop_back();
}

// Reads the text by its sections.
void read(const part_marks &marks, std::span<const text_line> lines, reply &r) {
  hpt_reader(marks, lines, r).read();
}

} // namespace

const dialect &hpt() {
  static const dialect d{robot::hpt, recognise, content, read};
  return d;
}

} // namespace tollivan::reply_dialects
