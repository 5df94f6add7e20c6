// The uplink request of a run: stored from the address entry the area uses,
// and each message reported as stored once its name is on disk.
#include "run/run.h"

#include "areafix/request.h"
#include "console/console.h"
#include "model/model.h"
#include "run/dry_run.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tollivan {

namespace {

// The request the sysop asked for is not stored: the run is to end with the
// status that says a confirmed write failed.
bool give_up(std::string_view why) {
  write_failed = true;
  console_write(why);
  return false;
}

} // namespace

std::string where_stored(const stored_request &m) {
  path_text folder = base.netpath;
  close_path(folder);
  std::string out = " Stored as " + outside_text(folder.view()) +
                    std::to_string(m.number) + ".msg\n";
  if (!m.left.empty())
    out += " Its temporary file could not be removed: " + m.left + "\n";
  return out;
}

std::uint32_t next_serial() {
  return std::max(msgid_serial(message_clock()), last_serial + 1);
}

request_outcome store_lines(fidonet &entry,
                            const std::vector<std::string> &lines) {
  std::uint32_t first = next_serial();
  request_outcome out =
      store_request(entry, base.netpath, lines, our_name(), first);
  if (!out.stored.empty())
    last_serial = first + static_cast<std::uint32_t>(out.stored.size()) - 1;
  return out;
}

std::string_view our_name() {
  return settings.from.empty() ? std::string_view(default_from)
                               : settings.from.view();
}

bool write_request(const std::vector<std::string> &tags) {
  fidonet *e = origin_entry();
  bool named = std::any_of(tags.begin(), tags.end(),
                           [](const std::string &t) { return !t.empty(); });
  if (!named || !request_possible(e, base.netpath))
    return give_up("\n\n There is not enough information to create the NetMail "
                   "message\n please make sure ALL pertinent fields have been "
                   "filled in\n\n");
  if (dry_run) {
    path_text folder = base.netpath;
    close_path(folder);
    for (std::string &m :
         request_messages(*e, tags, our_name(), next_serial())) {
      pending_message(folder.str(), std::move(m));
      console_write("\n Not stored (dry run)\n");
    }
    return true;
  }
  request_outcome out = store_lines(*e, tags);
  for (const stored_request &m : out.stored)
    console_write("\n" + where_stored(m));
  return out.failure.empty() || give_up(out.failure);
}

} // namespace tollivan
