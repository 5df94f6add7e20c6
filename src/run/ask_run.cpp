// The request of `tollivan --ask`: commands given on the command line,
// stored as one request to the uplink of an address entry, as the area
// requests are stored. Nothing is asked and no form is shown.
#include "run/run.h"

#include "areafix/asking.h"
#include "areafix/request.h"
#include "console/console.h"
#include "model/model.h"
#include "model/text.h"
#include "platform/platform.h"
#include "run/dry_run.h"

#include <string>
#include <vector>

namespace tollivan {

namespace {

// Every command refused, each with why, or nothing when all are taken.
std::string refusals(const std::vector<std::string> &commands,
                     std::vector<std::string> &lines) {
  if (commands.empty())
    return "tollivan: --ask needs a command: %LIST, %QUERY, %LINKED, "
           "%UNLINKED, %AVAIL, %HELP, +TAG or -TAG\n";
  std::string out;
  for (const std::string &c : commands) {
    ask_line l = ask_command(c);
    if (l.refusal.empty())
      lines.push_back(std::move(l.line));
    else
      out += "tollivan: --ask " + c + ": " + l.refusal + "\n";
  }
  return out;
}

} // namespace

int ask_run(const std::vector<std::string> &commands, int entry) {
  std::vector<std::string> lines;
  if (std::string refused = refusals(commands, lines); !refused.empty()) {
    write_all(2, refused + "Try 'tollivan --help'.\n");
    return 64;
  }
  int status = 0;
  if (!quiet_config(status))
    return status;
  fidonet *e =
      entry <= total_aka ? &fido[static_cast<std::size_t>(entry)] : nullptr;
  if (!request_possible(e, base.netpath)) {
    write_all(2, "tollivan: There is not enough information to create the "
                 "NetMail message: address entry " +
                     std::to_string(entry) +
                     " of TOLLIVAN.CFG needs its own and its hub's address, "
                     "a To: name and a password, and TOLLIVAN.CFG a NetPath\n");
    return 5;
  }
  if (dry_run) {
    path_text folder = base.netpath;
    close_path(folder);
    for (std::string &m :
         request_messages(*e, lines, our_name(), next_serial()))
      pending_message(folder.str(), std::move(m));
    return print(dry_run_report());
  }
  lines_stored sent = store_lines(*e, lines);
  const request_outcome &out = sent.outcome;
  std::string said;
  for (const stored_request &m : out.stored)
    said += where_stored(m);
  if (sent.unrecorded)
    said += unrecorded_note(sent.unrecorded);
  int printed = print(said);
  if (!out.failure.empty()) {
    write_all(2, "tollivan: " + std::string(trim(out.failure, "\n")) + "\n");
    return 5;
  }
  return printed;
}

} // namespace tollivan
