// The lines of a request: what --ask takes, and what a stored request of
// ours asks for when it is read back.
#include "areafix/asking.h"

#include "model/model.h"
#include "model/rules.h"
#include "model/text.h"

#include <array>

namespace tollivan {

namespace {

// The commands that ask for a list, help or the like and name no echo.
constexpr std::array<std::string_view, 6> list_commands{
    "%LIST", "%QUERY", "%LINKED", "%UNLINKED", "%AVAIL", "%HELP"};

constexpr std::string_view command_list =
    "%LIST, %QUERY, %LINKED, %UNLINKED, %AVAIL, %HELP, +TAG or -TAG";

// The tear line that ends a request's text: "---" alone or "--- ...".
bool tear_line(std::string_view l) {
  return l == "---" || l.starts_with("--- ");
}

} // namespace

ask_line ask_command(std::string_view word) {
  std::string w = upper(word);
  for (std::string_view c : list_commands)
    if (w == c)
      return {w, {}};
  if (w.starts_with('%'))
    return {{},
            "no command the robots take (" + std::string(command_list) + ")"};
  if (w.size() < 2 || (w[0] != '+' && w[0] != '-'))
    return {{},
            "neither a command nor +TAG or -TAG (" + std::string(command_list) +
                ")"};
  if (!valid_tag(std::string_view(w).substr(1)))
    return {{},
            "not an echo tag: 1 to 30 letters, digits and punctuation "
            "(* and ? as masks), without blanks, slashes or ; % \" ` [ ]"};
  return {w, {}};
}

std::vector<asked_tag> asked_tags(std::string_view text) {
  std::vector<asked_tag> out;
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    std::string_view l = trim(text.substr(0, end));
    if (tear_line(l))
      break;
    char sign = '+';
    std::string_view tag = l;
    if (!l.empty() && (l[0] == '+' || l[0] == '-')) {
      sign = l[0];
      tag = l.substr(1);
    }
    if (valid_tag(tag) && tag.find_first_of("*?") == std::string_view::npos)
      out.push_back({sign, upper(tag)});
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
  return out;
}

std::optional<own_request> own_request_of(const stored_text &m,
                                          std::span<const uplink> uplinks,
                                          std::string_view from) {
  if (!iequals(trim(m.from), from))
    return std::nullopt;
  // A request goes the other way a reply comes: the uplinks with their
  // ends swapped find it as answering_uplink finds a reply.
  std::vector<uplink> outgoing(uplinks.begin(), uplinks.end());
  for (uplink &u : outgoing)
    std::swap(u.own, u.hub);
  std::optional<std::size_t> u = answering_uplink(m, outgoing);
  if (!u)
    return std::nullopt;
  own_request r;
  r.entry = outgoing[*u].entry;
  r.date = message_date(m);
  for (std::string_view k : m.kludges)
    if (k.starts_with("MSGID:"))
      r.msgid = trim(k.substr(6));
  r.tags = asked_tags(m.text);
  return r;
}

} // namespace tollivan
