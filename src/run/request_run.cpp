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

// Says where a stored message went, under the folder's name as configured.
void say_stored(const stored_request &m) {
  path_text folder = base.netpath;
  close_path(folder);
  console_write("\n Stored as ");
  console_write(outside_text(folder));
  console_write(std::to_string(m.number) + ".msg\n");
  if (!m.left.empty()) {
    console_write(" Its temporary file could not be removed: ");
    console_write(m.left);
    console_write("\n");
  }
}

} // namespace

std::string_view our_name() {
  return settings.from.empty() ? std::string_view(default_from)
                               : settings.from.view();
}

bool write_request(const std::vector<std::string> &tags) {
  return write_request_to(origin_entry(), tags);
}

bool write_request_to(fidonet *e, const std::vector<std::string> &tags) {
  bool named = std::any_of(tags.begin(), tags.end(),
                           [](const std::string &t) { return !t.empty(); });
  if (!named || !request_possible(e, base.netpath))
    return give_up("\n\n There is not enough information to create the NetMail "
                   "message\n please make sure ALL pertinent fields have been "
                   "filled in\n\n");
  std::string_view from = our_name();
  if (dry_run) {
    path_text folder = base.netpath;
    close_path(folder);
    for (std::string &m : request_messages(*e, tags, from)) {
      pending_message(folder.str(), std::move(m));
      console_write("\n Not stored (dry run)\n");
    }
    return true;
  }
  request_outcome out = store_request(*e, base.netpath, tags, from);
  for (const stored_request &m : out.stored)
    say_stored(m);
  return out.failure.empty() || give_up(out.failure);
}

} // namespace tollivan
