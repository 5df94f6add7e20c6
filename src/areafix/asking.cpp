// The lines of a request: what --ask takes, and what a stored request of
// ours asks for when it is read back.
#include "areafix/asking.h"

#include "model/address.h"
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

namespace {

constexpr std::string_view record_head = "tollivan request 1";
constexpr std::string_view record_end = "end";

std::string two_digits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10 % 10)) +
         static_cast<char>('0' + n % 10);
}

// "2027-01-04 15:48:02"; and back, nothing when it is not one.
std::string date_text(const reply_date &d) {
  return std::to_string(d.year) + "-" + two_digits(d.month) + "-" +
         two_digits(d.day) + " " + two_digits(d.hour) + ":" +
         two_digits(d.minute) + ":" + two_digits(d.second);
}

std::optional<reply_date> date_of_text(std::string_view s) {
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' ||
      s[13] != ':' || s[16] != ':')
    return std::nullopt;
  auto part = [s](std::size_t at, std::size_t n, int min, int max) {
    return to_number(s.substr(at, n), min, max);
  };
  std::optional<std::int64_t> y = part(0, 4, 0, 9999), mo = part(5, 2, 1, 12),
                              d = part(8, 2, 1, 31), h = part(11, 2, 0, 23),
                              mi = part(14, 2, 0, 59), se = part(17, 2, 0, 59);
  if (!y || !mo || !d || !h || !mi || !se)
    return std::nullopt;
  return reply_date{static_cast<int>(*y),  static_cast<int>(*mo),
                    static_cast<int>(*d),  static_cast<int>(*h),
                    static_cast<int>(*mi), static_cast<int>(*se)};
}

bool same(const fido_address &a, const fido_address &b) {
  return a.zone == b.zone && a.net == b.net && a.node == b.node &&
         a.point == b.point;
}

} // namespace

std::string record_text(const own_request &r, std::string_view node,
                        std::string_view hub) {
  std::string out(record_head);
  out += "\nnode " + std::string(node) + "\nhub " + std::string(hub) +
         "\ndate " + date_text(r.date) + "\nmsgid " + r.msgid + "\nnumber " +
         std::to_string(r.number) + "\n";
  for (const asked_tag &t : r.tags)
    out += t.sign + t.tag + "\n";
  out += std::string(record_end) + "\n";
  return out;
}

std::optional<own_request> request_of_record(std::string_view text,
                                             std::span<const uplink> uplinks) {
  std::vector<std::string_view> lines;
  for (std::string_view rest = text; !rest.empty();) {
    std::size_t end = rest.find('\n');
    lines.push_back(trim(rest.substr(0, end), "\r"));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  if (lines.size() < 2 || lines.front() != record_head ||
      lines.back() != record_end)
    return std::nullopt;
  own_request r;
  std::optional<fido_address> node, hub;
  bool dated = false, numbered = false;
  for (std::string_view l : std::span(lines).subspan(1, lines.size() - 2)) {
    auto [key, value] = next_word(l);
    value = trim(value);
    if (l.empty())
      return std::nullopt;
    if ((l[0] == '+' || l[0] == '-') && valid_tag(l.substr(1)))
      r.tags.push_back({l[0], std::string(l.substr(1))});
    else if (key == "node")
      node = parse_address(value);
    else if (key == "hub")
      hub = parse_address(value);
    else if (key == "msgid")
      r.msgid = value;
    else if (std::optional<reply_date> d = date_of_text(value);
             key == "date" && d) {
      r.date = *d;
      dated = true;
    } else if (std::optional<std::int64_t> n =
                   to_number(value, 0, 0xffffffffLL);
               key == "number" && n) {
      r.number = static_cast<std::uint32_t>(*n);
      numbered = true;
    } else
      return std::nullopt;
  }
  if (!node || !hub || !dated || !numbered)
    return std::nullopt;
  for (const uplink &u : uplinks)
    if (same(u.own, *node) && same(u.hub, *hub)) {
      r.entry = u.entry;
      return r;
    }
  return std::nullopt;
}

} // namespace tollivan
