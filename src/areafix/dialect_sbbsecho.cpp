// SBBSecho's AreaMgr (Synchronet). Its rules:
//
// - From "SBBSecho" and a PID "SBBSecho ..."; a subject for each kind of
//   reply, the same for every part of a split one. Lines end in CR LF. Each
//   part but the last ends with "Continued in next message..."; each part
//   ends with the tear line "--- SBBSecho ..." (blanks for the dashes when
//   the text holds a tear line already).
// - A list has one line per echo: the tag, padded to the longest tag of the
//   list, a blank and the description; no header, no flags, no footer.
//   "None." is an empty list.
// - A result is "TAG added.", "TAG already connected." and the like; a
//   request refused whole is one line of its own.
#include "areafix/dialects.h"

#include "model/text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tollivan::reply_dialects {

namespace {

constexpr std::string_view manager = "SBBSecho";
constexpr std::string_view requests = "Area Management Request";

// The subjects, with the kind each gives.
constexpr std::array<std::pair<std::string_view, reply_kind>, 16> subjects{{
    {requests, reply_kind::results},
    {"List of Available Areas", reply_kind::available},
    {"List of Connected Areas", reply_kind::linked},
    {"List of Unlinked Areas", reply_kind::unlinked},
    {"Area Manager Help", reply_kind::notice},
    {"AreaMgr Password Change Request", reply_kind::notice},
    {"Packet Password Change Request", reply_kind::notice},
    {"TIC File Password Change Request", reply_kind::notice},
    {"Notification Messages Change Request", reply_kind::notice},
    {"Compression Type Change", reply_kind::notice},
    {"Rescan Areas", reply_kind::notice},
    {"Rescan Area", reply_kind::notice},
    {"Reconnect Disconnected (paused) Areas", reply_kind::notice},
    {"Temporarily Disconnect (pause) Areas", reply_kind::notice},
    {"Echo Statistics", reply_kind::notice},
    {"SBBSecho Notify List", reply_kind::notice},
}};

// What follows the tag of a result line.
constexpr std::array<std::pair<std::string_view, outcome>, 5> results{{
    {"added.", outcome::added},
    {"already connected.", outcome::already_linked},
    {"not found.", outcome::not_found},
    {"removed.", outcome::unlinked},
    {"not connected.", outcome::not_linked},
}};

constexpr std::array<std::string_view, 2> violations{
    "Invalid Password.",
    "Your node is not configured for AreaMgr, please contact your hub "
    "sysop."};

constexpr std::array<std::string_view, 3> notices{
    "No changes made.", "No commands to process.", "Send %HELP for help."};

constexpr std::string_view continues_mark = "Continued in next message...";

// True for the tear line that ends each part.
bool tear_line(std::string_view s) {
  return s.starts_with("--- ") ||
         (s.starts_with("    ") && trim(s).starts_with("SBBSecho"));
}

// What follows the tag of a result line says; nothing for words it has
// none of.
std::optional<outcome> result_of(std::string_view words) {
  for (const auto &[w, o] : results)
    if (words == w)
      return o;
  // "rescanned and N messages exported."
  if (std::optional<std::string_view> n = after(words, "rescanned and "))
    if (n->ends_with(" messages exported.") &&
        count_of(n->substr(0, n->size() - 19)))
      return outcome::other;
  return std::nullopt;
}

// An Area Management Request: results, a refusal, or a note.
void read_results(std::span<const text_line> lines, reply &r) {
  r.kind = reply_kind::results;
  for (const text_line &l : lines) {
    std::string_view s = l.text;
    if (control_line(s) || empty_line(s) ||
        std::find(notices.begin(), notices.end(), s) != notices.end())
      continue;
    if (std::find(violations.begin(), violations.end(), s) !=
        violations.end()) {
      r.kind = reply_kind::security;
      r.violation = s;
      continue;
    }
    std::size_t blank = s.find(' ');
    std::optional<outcome> o;
    if (blank != std::string_view::npos && blank > 0)
      o = result_of(s.substr(blank + 1));
    if (!o || !add_result(r, s.substr(0, blank), *o, s.substr(blank + 1)))
      not_understood(r, l);
  }
}

// Every line of a list holds its tag in the same width, that of the
// longest, and a blank after it.
void read_list(std::span<const text_line> lines, reply_kind kind, reply &r) {
  r.kind = kind;
  std::size_t width = 0;
  for (const text_line &l : lines)
    if (std::size_t blank = l.text.find(' ');
        !control_line(l.text) && blank != std::string_view::npos)
      width = std::max(width, blank);
  for (const text_line &l : lines) {
    std::string_view s = l.text;
    if (control_line(s) || empty_line(s) || s == "None.")
      continue;
    // The padding is blanks; a tag holds none.
    std::string_view tag = trim(s.substr(0, width), " ");
    bool fits = s.size() > width && s[width] == ' ' &&
                (s.size() == width + 1 || s[width + 1] != ' ');
    if (!fits || !add_listed(r, tag, trim(s.substr(width + 1)),
                             kind == reply_kind::linked))
      not_understood(r, l);
  }
}

// An SBBSecho reply by its subject and its From or PID; whether it says
// that a next part follows.
std::optional<part_marks> recognise(const stored_text &m) {
  auto s = std::find_if(subjects.begin(), subjects.end(),
                        [&](const auto &p) { return p.first == m.subject; });
  if (s == subjects.end() ||
      (!iequals(m.from, manager) && !kludge(m, "PID").starts_with("SBBSecho ")))
    return std::nullopt;
  part_marks marks{robot::sbbsecho, m.subject};
  std::vector<std::string_view> last;
  std::string_view text = m.text;
  // The mark is the last line before the tear line.
  for (std::size_t end = text.size(); end > 0 && last.size() < 2;) {
    std::size_t start = text.find_last_of("\r\n", end - 1);
    std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    std::string_view line = text.substr(from, end - from);
    if (!empty_line(line))
      last.push_back(line);
    end = start == std::string_view::npos ? 0 : start;
  }
  marks.continues =
      (!last.empty() && last[0] == continues_mark) ||
      (last.size() == 2 && tear_line(last[0]) && last[1] == continues_mark);
  return marks;
}

// The tear line of each part, the mark of a part that goes on, and the
// empty line before the mark.
void content(const part_marks &marks, std::vector<text_line> &lines) {
  drop_trailing_empty(lines);
  if (!lines.empty() && tear_line(lines.back().text))
    lines.pop_back();
  drop_trailing_empty(lines);
  if (marks.continues && !lines.empty() &&
      lines.back().text == continues_mark) {
    lines.pop_back();
    if (!lines.empty() && empty_line(lines.back().text))
      lines.pop_back();
  }
}

// Reads the text by the kind its subject gives.
void read(const part_marks &marks, std::span<const text_line> lines, reply &r) {
  reply_kind kind = reply_kind::notice;
  for (const auto &[subject, k] : subjects)
    if (marks.subject == subject)
      kind = k;
  if (kind == reply_kind::results)
    read_results(lines, r);
  else if (kind == reply_kind::notice)
    r.kind = kind;
  else
    read_list(lines, kind, r);
}

} // namespace

const dialect &sbbsecho() {
  static const dialect d{robot::sbbsecho, recognise, content, read};
  return d;
}

} // namespace tollivan::reply_dialects
