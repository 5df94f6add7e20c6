// Showing a stored message: the header in words, the control lines, the
// text. A request of ours holds the uplink's password as its subject, so
// its subject is never shown; a reply's is.
#include "run/show.h"

#include "areafix/request.h"
#include "config/config.h"
#include "console/console.h"
#include "model/address.h"
#include "model/model.h"
#include "platform/platform.h"
#include "run/journal.h"
#include "run/run.h"

#include <optional>
#include <string>
#include <string_view>

namespace tollivan {

namespace {

// The attribute bits of a stored message, lowest first.
constexpr const char *flag_names[16] = {"Private",
                                        "Crash",
                                        "Received",
                                        "Sent",
                                        "FileAttached",
                                        "InTransit",
                                        "Orphan",
                                        "Kill/Sent",
                                        "Local",
                                        "Hold",
                                        "Reserved",
                                        "FileRequest",
                                        "ReturnReceiptRequest",
                                        "IsReturnReceipt",
                                        "AuditRequest",
                                        "FileUpdateRequest"};

// net/node[.point], after zone: when the message tells its zone.
std::string address_text(const NETADDR &a, bool zone) {
  std::string s;
  if (zone)
    s = std::to_string(a.zone) + ":";
  s += std::to_string(a.net) + "/" + std::to_string(a.node);
  if (a.point)
    s += "." + std::to_string(a.point);
  return s;
}

std::string flags_text(std::uint16_t attr) {
  std::string s;
  for (int bit = 0; bit < 16; ++bit)
    if (attr & (1u << bit)) {
      if (!s.empty())
        s += ' ';
      s += flag_names[bit];
    }
  return s.empty() ? "none" : s;
}

// The text, each CR, LF or CR LF ending a line.
std::string text_lines(std::string_view t) {
  std::string out;
  while (!t.empty()) {
    std::size_t end = t.find_first_of("\r\n");
    out += outside_text(t.substr(0, end));
    out += '\n';
    if (end == std::string_view::npos)
      break;
    bool crlf = t[end] == '\r' && end + 1 < t.size() && t[end + 1] == '\n';
    t.remove_prefix(end + (crlf ? 2 : 1));
  }
  return out;
}

// True when the message goes to the hub `hub`: its net, node and point, and
// its zone where the message tells it.
bool goes_to(const stored_text &m, std::string_view hub) {
  std::optional<fido_address> a = parse_address(hub);
  return a && a->net == m.dest.net && a->node == m.dest.node &&
         a->point == m.dest.point && (!m.intl || a->zone == m.dest.zone);
}

} // namespace

std::string message_text(const stored_text &m, bool masked) {
  std::string out;
  out += "From    : " + outside_text(m.from) + ", " +
         address_text(m.orig, m.intl) + "\n";
  out += "To      : " + outside_text(m.to) + ", " +
         address_text(m.dest, m.intl) + "\n";
  out += "Date    : " + outside_text(m.date) + "\n";
  out += "Subject : " + (masked ? "********" : outside_text(m.subject)) + "\n";
  out += "Flags   : " + flags_text(m.attr) + "\n";
  for (const std::string &k : m.kludges)
    out += "^A" + outside_text(k) + "\n";
  out += "\n";
  out += text_lines(m.text);
  return out;
}

bool our_request(const stored_text &m) {
  bool from_us = iequals(trim(m.from), our_name());
  std::string_view to = trim(m.to);
  bool entries = false;
  for (int j = 0; j <= total_aka; ++j) {
    const fidonet &e = fido[static_cast<std::size_t>(j)];
    if (e.node.empty() && e.hub.empty())
      continue;
    entries = true;
    if ((!e.name.empty() && iequals(to, e.name)) ||
        (from_us && goes_to(m, e.hub)))
      return true;
  }
  return !entries && (from_us || iequals(to, "AreaFix"));
}

int show_run(const std::string &path) {
  config_read r = load_config_file(run_config.name);
  if (r.state == config_state::unusable) {
    write_all(2, "tollivan: " + r.why + "\n");
    return 2;
  }
  result<stored_text> m = read_stored_message(path);
  if (!m) {
    write_all(2, "tollivan: Can't read " + shown_name(path) + ": " +
                     m.error().text() + "\n");
    return 5;
  }
  if (failure why = write_all(1, message_text(*m, our_request(*m)))) {
    write_all(2, "tollivan: cannot write to standard output: " + why.text() +
                     "\n");
    return 1;
  }
  // What interrupted runs left is said, and left for a run that writes.
  for (const std::string &line : journal_pending())
    write_all(2, line + "\n");
  return 0;
}

} // namespace tollivan
