// `tollivan --replies`: the replies of the uplinks' robots in the netmail
// folder, newest first, one a line, as plain text wherever it goes.
#include "run/run.h"

#include "areafix/replies.h"
#include "model/model.h"
#include "platform/platform.h"
#include "run/journal.h"
#include "run/netmail.h"

#include <string>
#include <vector>

namespace tollivan {

namespace {

// "8 echoes", "1 echo".
std::string echoes_text(std::size_t n) {
  return grouped(n) + (n == 1 ? " echo" : " echoes");
}

// "not understood: 0", "not understood: 2 (lines 4, 9)".
std::string not_understood_text(const found_reply &f) {
  std::string out = "not understood: " + grouped(f.said.not_understood);
  if (f.said.not_understood > 0)
    out += " (" + places_shown(f) + ")";
  return out;
}

} // namespace

int replies_run() {
  int status = 0;
  if (!quiet_config(status))
    return status;
  if (base.netpath.empty()) {
    write_all(2, "tollivan: TOLLIVAN.CFG names no netmail folder (NetPath) "
                 "to read the replies from\n");
    return 5;
  }
  std::vector<uplink> uplinks = uplinks_of(fido);
  netmail_read n = read_netmail(base.netpath, uplinks, our_name());
  if (!n.failure.empty()) {
    write_all(2, "tollivan: " + n.failure + "\n");
    return 5;
  }
  std::vector<std::vector<std::string>> rows;
  for (const found_reply *f : newest_first(n))
    rows.push_back({shown_name(f->files.front()), date_shown(f->said.date),
                    hub_shown(*f->said.entry),
                    std::string(robot_shown(f->said.from)), kind_shown(f->said),
                    echoes_text(echoes_named(f->said)),
                    not_understood_text(*f)});
  std::string out = rows.empty() ? "No reply of an uplink's robot in " +
                                       shown_name(base.netpath.view()) + "\n"
                                 : aligned(rows, "");
  int printed = print(out + unreadable_notes(n.unreadable));
  // What interrupted runs left is said, and left for a run that writes.
  for (const std::string &line : journal_pending())
    write_all(2, line + "\n");
  return printed;
}

} // namespace tollivan
