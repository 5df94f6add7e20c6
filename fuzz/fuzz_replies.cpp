// The reply reader: the input is up to eight messages from the hub to us,
// separated by form feeds, each its subject on the first line, its From on
// the second and its text after them (lines that begin with 0x01 are its
// control lines). Whatever they hold, the parts are joined so that every
// message is in exactly one reply, and what each reply reports holds
// against a plain reading of its text: every tag follows the tag rule and
// stands as a whole word on one of its lines, every request line it says
// the robot refused is on one, every line not understood is a line of text,
// and no more is reported than the text has lines.
#include "areafix/replies.h"
#include "model/rules.h"

#include "fuzzing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace tollivan;
using fuzzing::check;

namespace {

std::vector<std::string_view> split(std::string_view s, char at) {
  std::vector<std::string_view> out;
  for (std::size_t end; (end = s.find(at)) != std::string_view::npos;) {
    out.push_back(s.substr(0, end));
    s.remove_prefix(end + 1);
  }
  out.push_back(s);
  return out;
}

stored_text message_of(std::string_view input) {
  std::vector<std::string_view> head = split(input, '\n');
  stored_text m;
  m.subject = head[0];
  m.from = head.size() > 1 ? head[1] : "";
  std::size_t skip = m.subject.size() + 1 + m.from.size() + 1;
  std::string_view text = skip < input.size() ? input.substr(skip) : "";
  for (std::string_view line : split(text, '\r')) {
    if (!line.empty() && line[0] == '\x01')
      m.kludges.emplace_back(line.substr(1));
    else
      m.text.append(line).append("\r");
  }
  m.orig = {2, 5020, 1, 0};
  m.dest = {2, 5020, 9999, 0};
  m.intl = true;
  m.date = "04 Jan 27  15:48:02";
  return m;
}

// The lines of a text as a reader of any robot's text splits it: at CR,
// LF or CR LF.
std::vector<std::string_view> text_lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    out.push_back(text.substr(at, end - at));
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return out;
}

bool blank_line(std::string_view s) {
  return s.find_first_not_of(" \t") == std::string_view::npos;
}

// True when `tag` stands on the line as a whole word: after the line's
// start, a blank, a sign or a list mark, and before its end, a blank or a
// comma.
bool whole_word_on(std::string_view line, std::string_view tag) {
  for (std::size_t p = line.find(tag); p != std::string_view::npos;
       p = line.find(tag, p + 1)) {
    bool before = p == 0 || std::string_view(" +-=*%").find(line[p - 1]) !=
                                std::string_view::npos;
    std::size_t end = p + tag.size();
    bool after = end == line.size() || line[end] == ' ' || line[end] == ',';
    if (before && after)
      return true;
  }
  return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  std::string_view input(reinterpret_cast<const char *>(data), size);
  std::vector<stored_text> messages;
  for (std::string_view part : split(input, '\f'))
    if (messages.size() < 8)
      messages.push_back(message_of(part));
  std::vector<uplink> ups{{0, {2, 5020, 9999, 0, {}}, {2, 5020, 1, 0, {}}}};

  std::vector<reply> replies = join_parts(messages, ups);
  std::vector<int> seen(messages.size());
  for (const reply &r : replies) {
    check(!r.parts.empty() && std::is_sorted(r.parts.begin(), r.parts.end()));
    std::vector<std::string_view> lines;
    std::size_t filled = 0;
    for (std::size_t p : r.parts) {
      check(p < messages.size());
      ++seen[p];
      std::vector<std::string_view> own = text_lines(messages[p].text);
      filled += static_cast<std::size_t>(std::count_if(
          own.begin(), own.end(), [](auto l) { return !blank_line(l); }));
      lines.insert(lines.end(), own.begin(), own.end());
    }
    auto on_a_line = [&](std::string_view tag) {
      return std::any_of(lines.begin(), lines.end(),
                         [&](auto l) { return whole_word_on(l, tag); });
    };
    for (const listed_area &a : r.list)
      check(valid_tag(a.tag) && on_a_line(a.tag));
    for (const auto *results : {&r.results, &r.mask_results})
      for (const tag_result &t : *results)
        check(valid_tag(t.tag) && on_a_line(t.tag));
    for (const std::string &refused : r.refused)
      check(std::any_of(lines.begin(), lines.end(), [&](auto l) {
        return l.find(refused) != std::string_view::npos;
      }));
    check(r.first_not_understood.size() ==
          std::min(r.not_understood, lines_kept));
    for (const line_at &at : r.first_not_understood) {
      check(std::find(r.parts.begin(), r.parts.end(), at.message) !=
            r.parts.end());
      std::vector<std::string_view> own = text_lines(messages[at.message].text);
      check(at.line >= 1 && at.line <= own.size() &&
            !blank_line(own[at.line - 1]) && own[at.line - 1][0] != '\x01');
    }
    check(r.list.size() + r.results.size() + r.mask_results.size() +
              r.refused.size() + r.not_understood <=
          filled);
    if (r.kind == reply_kind::not_reply || r.kind == reply_kind::notice ||
        r.kind == reply_kind::file_areas)
      check(r.list.empty() && r.results.empty() && r.mask_results.empty());
  }
  check(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
  for (const stored_text &m : messages)
    read_reply(m, ups);
  return 0;
}
