// Reading replies: which uplink a message answers, which robot wrote it,
// its date, the lines of its text, and the joining of split replies. The
// body itself is read by the robot's dialect (dialect_*.cpp).
#include "areafix/replies.h"

#include "areafix/dialects.h"
#include "model/rules.h"
#include "model/text.h"

#include <array>
#include <map>
#include <tuple>
#include <utility>

namespace tollivan {

using namespace reply_dialects;

namespace reply_dialects {

void not_understood(reply &r, const text_line &l) {
  if (r.first_not_understood.size() < lines_kept)
    r.first_not_understood.push_back(l.at);
  ++r.not_understood;
}

bool empty_line(std::string_view s) { return trim(s).empty(); }

bool control_line(std::string_view s) { return !s.empty() && s[0] == '\x01'; }

std::optional<std::string_view> after(std::string_view s,
                                      std::string_view prefix) {
  if (!s.starts_with(prefix))
    return std::nullopt;
  return s.substr(prefix.size());
}

bool is_address(std::string_view s) { return parse_address(s).has_value(); }

std::optional<std::size_t> count_of(std::string_view s) {
  std::optional<std::int64_t> n = to_number(s, 0, 1'000'000'000);
  if (!n || !all_digits(s))
    return std::nullopt;
  return static_cast<std::size_t>(*n);
}

bool add_result(reply &r, std::string_view tag, outcome status,
                std::string_view words) {
  if (!valid_tag(tag))
    return false;
  bool mask = tag.find_first_of("*?") != std::string_view::npos;
  (mask ? r.mask_results : r.results)
      .push_back({std::string(tag), status, std::string(words)});
  return true;
}

bool add_listed(reply &r, std::string_view tag, std::string_view description,
                bool linked) {
  if (!valid_tag(tag))
    return false;
  r.list.push_back({std::string(tag), std::string(description), linked});
  return true;
}

std::string_view kludge(const stored_text &m, std::string_view name) {
  for (std::string_view k : m.kludges)
    if (k.size() > name.size() && k.starts_with(name) && k[name.size()] == ':')
      return trim(k.substr(name.size() + 1));
  return {};
}

void drop_trailing_empty(std::vector<text_line> &lines) {
  while (!lines.empty() && empty_line(lines.back().text))
    lines.pop_back();
}

} // namespace reply_dialects

namespace {

// The dialects, in the order a message is offered to them.
const std::array<const dialect *, 3> &dialects() {
  static const std::array<const dialect *, 3> all{&hpt(), &crashmail(),
                                                  &sbbsecho()};
  return all;
}

// The dialect of a robot; htick writes hpt's.
const dialect *dialect_of(robot who) {
  for (const dialect *d : dialects())
    if (d->who == who || (who == robot::htick && d->who == robot::hpt))
      return d;
  return nullptr;
}

// True when the header address (zone 0 without INTL) is `a`.
bool same_address(const NETADDR &h, const fido_address &a, bool zoned) {
  return h.net == a.net && h.node == a.node && h.point == a.point &&
         (!zoned || h.zone == a.zone);
}

// The lines of a message's text, each with its number: lines end in CR,
// CR LF or LF, as the writer wrote them.
std::vector<text_line> lines_of(std::string_view text, std::size_t message) {
  std::vector<text_line> out;
  std::size_t number = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos)
      end = text.size();
    out.push_back({text.substr(at, end - at), {message, ++number}});
    at = end;
    if (at < text.size())
      at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
  }
  return out;
}

// A month's number from its three-letter name; 0 for none.
int month_of(std::string_view name) {
  static constexpr std::array<std::string_view, 12> months{
      "Jan", "Feb", "Mar", "Apr", "May", "Jun",
      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (std::size_t i = 0; i < months.size(); ++i)
    if (iequals(name, months[i]))
      return static_cast<int>(i) + 1;
  return 0;
}

// The date text of the header, "DD Mon YY  HH:MM:SS" or SEAdog's
// "Www DD Mon YY HH:MM"; nothing when it is neither. Two-digit years below
// 80 are this century's, as FidoNet software reads them.
std::optional<reply_date> date_text(std::string_view s) {
  std::vector<std::string_view> w = words(s);
  if (w.size() == 5 && w[0].size() == 3 && !all_digits(w[0]))
    w.erase(w.begin());
  if (w.size() != 4)
    return std::nullopt;
  std::vector<std::string_view> hms;
  for (std::string_view rest = w[3];;) {
    std::size_t colon = rest.find(':');
    hms.push_back(rest.substr(0, colon));
    if (colon == std::string_view::npos)
      break;
    rest.remove_prefix(colon + 1);
  }
  std::optional<std::int64_t> day = to_number(w[0], 1, 31),
                              year = to_number(w[2], 0, 99);
  int month = month_of(w[1]);
  if (!day || !year || month == 0 || hms.size() < 2 || hms.size() > 3)
    return std::nullopt;
  std::optional<std::int64_t> hour = to_number(hms[0], 0, 23),
                              minute = to_number(hms[1], 0, 59),
                              second = hms.size() == 3
                                           ? to_number(hms[2], 0, 59)
                                           : std::optional<std::int64_t>(0);
  if (!hour || !minute || !second)
    return std::nullopt;
  int y = static_cast<int>(*year);
  return reply_date{y < 80 ? 2000 + y : 1900 + y, month,
                    static_cast<int>(*day),       static_cast<int>(*hour),
                    static_cast<int>(*minute),    static_cast<int>(*second)};
}

} // namespace

// The date text first: not every writer fills in the stamp.
reply_date message_date(const stored_text &m) {
  if (std::optional<reply_date> d = date_text(m.date))
    return *d;
  const _stamp &s = m.written;
  if (s.date.mo < 1 || s.date.mo > 12 || s.date.da < 1)
    return {};
  return {1980 + s.date.yr, s.date.mo, s.date.da,
          s.time.hh,        s.time.mm, s.time.ss * 2};
}

namespace {

// True when the part `next` follows `prev` in the same reply: by hpt's and
// CrashMail's numbers, and CrashMail's marks at the cut; an SBBSecho
// message follows one that said more comes.
bool follows(const part_marks &prev, const part_marks &next) {
  if (next.from == robot::sbbsecho)
    return prev.continues;
  if (next.from == robot::crashmail)
    return prev.continues && next.continued && next.number == prev.number + 1;
  return next.number > 1 && next.number == prev.number + 1;
}

// Reads the messages `parts` of `messages` as one reply from the address
// entry `entry`, with each part's marks.
reply read_parts(std::span<const stored_text> messages,
                 const std::vector<std::size_t> &parts,
                 const std::vector<part_marks> &marks,
                 std::optional<int> entry) {
  reply r;
  r.parts = parts;
  r.entry = entry;
  const stored_text &first = messages[parts.front()];
  const part_marks &m = marks[parts.front()];
  r.date = message_date(first);
  r.msgid = kludge(first, "MSGID");
  r.replied = kludge(first, "REPLY");
  const part_marks &last = marks[parts.back()];
  r.complete = m.number <= 1 && !m.continued && !last.continues &&
               (m.number == 0 || m.from != robot::hpt || parts.size() > 1);
  const dialect *d = dialect_of(m.from);
  if (!entry || !d)
    return r;
  r.from = m.from;
  if (m.from == robot::htick) {
    r.kind = reply_kind::file_areas;
    return r;
  }
  std::vector<text_line> lines;
  for (std::size_t i : parts) {
    std::vector<text_line> part = lines_of(messages[i].text, i);
    d->content(marks[i], part);
    lines.insert(lines.end(), part.begin(), part.end());
  }
  d->read(m, lines, r);
  return r;
}

} // namespace

std::vector<uplink> uplinks_of(std::span<const fidonet> entries) {
  std::vector<uplink> out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::optional<fido_address> own = parse_address(entries[i].node),
                                hub = parse_address(entries[i].hub);
    if (own && hub)
      out.push_back({static_cast<int>(i), *own, *hub});
  }
  return out;
}

std::optional<std::size_t> answering_uplink(const stored_text &m,
                                            std::span<const uplink> uplinks) {
  for (std::size_t i = 0; i < uplinks.size(); ++i) {
    const uplink &u = uplinks[i];
    if ((m.intl || u.own.zone == u.hub.zone) &&
        same_address(m.dest, u.own, m.intl) &&
        same_address(m.orig, u.hub, m.intl))
      return i;
  }
  return std::nullopt;
}

part_marks marks_of(const stored_text &m) {
  for (const dialect *d : dialects())
    if (std::optional<part_marks> marks = d->recognise(m))
      return *marks;
  return {robot::none, m.subject};
}

reply read_reply(const stored_text &m, std::span<const uplink> uplinks) {
  std::optional<std::size_t> u = answering_uplink(m, uplinks);
  std::optional<int> entry;
  if (u)
    entry = uplinks[*u].entry;
  return read_parts(std::span(&m, 1), {0}, {marks_of(m)}, entry);
}

std::vector<reply> join_parts(std::span<const stored_text> messages,
                              std::span<const uplink> uplinks) {
  std::vector<part_marks> marks;
  std::vector<std::optional<int>> entries;
  for (const stored_text &m : messages) {
    marks.push_back(marks_of(m));
    std::optional<std::size_t> u = answering_uplink(m, uplinks);
    entries.push_back(u ? std::optional<int>(uplinks[*u].entry) : std::nullopt);
  }
  // The reply still open for more parts, by entry, robot and subject.
  using key = std::tuple<int, robot, std::string>;
  std::map<key, std::size_t> open;
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const part_marks &m = marks[i];
    if (!entries[i] || m.from == robot::none) {
      groups.push_back({i});
      continue;
    }
    key k{*entries[i], m.from, m.subject};
    auto o = open.find(k);
    if (o != open.end() && follows(marks[groups[o->second].back()], m)) {
      groups[o->second].push_back(i);
    } else if (m.number > 0 || m.continues || m.continued) {
      groups.push_back({i});
      o = open.insert_or_assign(k, groups.size() - 1).first;
    } else {
      groups.push_back({i});
      continue;
    }
    // A CrashMail or SBBSecho part that says no more comes ends its reply.
    if (m.from != robot::hpt && m.from != robot::htick && !m.continues)
      open.erase(o);
  }
  std::vector<reply> out;
  for (const std::vector<std::size_t> &g : groups)
    out.push_back(read_parts(messages, g, marks, entries[g.front()]));
  return out;
}

} // namespace tollivan
