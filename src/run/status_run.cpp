// `tollivan --status AREAS.CTL [TOSSER]`: the files read as a run reads
// them, the replies and requests of the netmail folder, and where they
// disagree. Nothing is asked and nothing is written.
#include "run/run.h"

#include "areafix/replies.h"
#include "areafix/request.h"
#include "model/model.h"
#include "platform/platform.h"
#include "run/files.h"
#include "run/journal.h"
#include "run/netmail.h"
#include "run/sent.h"
#include "run/status.h"

#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace tollivan {

namespace {

constexpr std::string_view status_usage =
    "tollivan --status AREAS.CTL [SQUISH.CFG | AREAS.BBS | config]";

int refuse(const std::string &why) {
  write_all(2, "tollivan: " + why + "\nTry 'tollivan --help'.\n");
  return 64;
}

// Our requests: those still in the netmail folder, and those the state
// folder records that are not (a message the tosser has sent and deleted).
std::vector<own_request> our_requests(const netmail_read &netmail,
                                      std::span<const uplink> uplinks) {
  std::vector<own_request> out = netmail.requests;
  std::unordered_set<std::string> there;
  for (const own_request &r : out)
    if (!r.msgid.empty())
      there.insert(r.msgid);
  for (own_request &r : sent_requests(uplinks))
    if (!there.contains(r.msgid))
      out.push_back(std::move(r));
  return out;
}

} // namespace

int status_run(const std::vector<std::string> &files) {
  if (files.size() < 2)
    return refuse("--status needs the area control file: " +
                  std::string(status_usage));
  if (files.size() > 3)
    return refuse("--status takes two files at most: " +
                  std::string(status_usage));
  std::optional<file_kind> tosser_kind;
  if (files.size() == 3) {
    tosser_kind =
        husky_option.empty() ? tosser_named(files[2]) : file_kind::husky;
    if (!tosser_kind)
      return refuse(shown_name(files[2]) +
                    " is no tosser file Tollivan reads: SQUISH.CFG, "
                    "AREAS.BBS, or a Husky configuration named config or "
                    "fidoconfig");
  }
  int status = 0;
  if (!quiet_config(status))
    return status;
  known_file bbs, tosser;
  std::string problem = read_only(files[1], file_kind::area_control, bbs);
  if (problem.empty() && tosser_kind)
    problem = read_only(files[2], *tosser_kind, tosser);
  if (!problem.empty()) {
    write_all(2, "tollivan: " + problem);
    return 5;
  }
  std::vector<uplink> uplinks = uplinks_of(fido);
  netmail_read netmail;
  std::string note;
  if (base.netpath.empty()) {
    note = "Note: TOLLIVAN.CFG names no netmail folder (NetPath): no reply "
           "is read\n\n";
  } else {
    netmail = read_netmail(base.netpath, uplinks, our_name());
    if (!netmail.failure.empty()) {
      write_all(2, "tollivan: " + netmail.failure + "\n");
      return 5;
    }
  }
  status_sides sides;
  sides.bbs = &bbs;
  sides.tosser = tosser_kind ? &tosser : nullptr;
  sides.netmail = &netmail;
  sides.requests = our_requests(netmail, uplinks);
  sides.today = now_date();
  status_view view = status_of(sides);
  status_files names{files[1], tosser_kind ? files[2] : std::string(),
                     uplinks.size()};
  int printed = print(note);
  if (printed == 0)
    printed = print(status_text(view, sides, names));
  if (printed != 0)
    return printed;
  // What interrupted runs left is said, and left for a run that writes.
  for (const std::string &line : journal_pending())
    write_all(2, line + "\n");
  return disagrees(view) ? 1 : 0;
}

} // namespace tollivan
