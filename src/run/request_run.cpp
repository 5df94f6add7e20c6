// The uplink request of a run: stored from the address entry the area uses,
// and each message reported as stored once its name is on disk. The
// journal holds each message's echoes until then, so that a run killed
// between the messages leaves the rest for the next run to ask for.
#include "run/run.h"

#include "areafix/request.h"
#include "console/console.h"
#include "model/address.h"
#include "model/model.h"
#include "run/dry_run.h"
#include "run/journal.h"
#include "run/sent.h"

#include <algorithm>
#include <optional>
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

std::string four_d_of(std::string_view address) {
  std::optional<fido_address> a = parse_address(address);
  return a ? four_d(*a) : std::string(address);
}

// The entry as the journal names it.
request_entry entry_of(const fidonet &e) {
  return {four_d_of(e.node), four_d_of(e.hub)};
}

// Stores one request, each message's name flushed to disk as it comes and
// then told to `stored`, and says where each went; false when it failed
// (and said why).
bool store(fidonet &e, const std::vector<std::string> &lines,
           const std::function<void(std::size_t)> &stored) {
  lines_stored sent = store_lines(e, lines, stored);
  const request_outcome &out = sent.outcome;
  for (const stored_request &m : out.stored)
    console_write("\n" + where_stored(m));
  if (sent.unrecorded)
    console_write(unrecorded_note(sent.unrecorded));
  return out.failure.empty() || give_up(out.failure);
}

// The request's lines: each tag, after a "-" when the request unlinks.
std::vector<std::string> signed_lines(const std::vector<std::string> &tags,
                                      char sign) {
  if (sign != '-')
    return tags;
  std::vector<std::string> lines;
  lines.reserve(tags.size());
  for (const std::string &t : tags)
    lines.push_back("-" + t);
  return lines;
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
  return std::max(
      {msgid_serial(message_clock()), last_serial + 1, highest_recorded() + 1});
}

lines_stored store_lines(fidonet &entry, const std::vector<std::string> &lines,
                         const std::function<void(std::size_t)> &stored) {
  std::uint32_t first = next_serial();
  reply_date date = now_date();
  lines_stored sent;
  sent.outcome = store_request(entry, base.netpath, lines, our_name(), first,
                               [&](std::size_t m) {
                                 flush_folder(base.netpath.str());
                                 if (stored)
                                   stored(m);
                               });
  const request_outcome &out = sent.outcome;
  if (!out.stored.empty())
    last_serial = first + static_cast<std::uint32_t>(out.stored.size()) - 1;
  sent.unrecorded = record_sent(entry, lines, out, date);
  return sent;
}

std::string unrecorded_note(const failure &why) {
  return " Note: the state folder keeps no record of this request, which "
         "--status reads once the tosser has sent it: " +
         why.text() + "\n";
}

std::string_view our_name() {
  return settings.from.empty() ? std::string_view(default_from)
                               : settings.from.view();
}

bool write_request(const std::vector<std::string> &tags) {
  return write_request_to(origin_entry(), tags, '+');
}

bool write_request_to(fidonet *e, const std::vector<std::string> &tags,
                      char sign) {
  bool named = std::any_of(tags.begin(), tags.end(),
                           [](const std::string &t) { return !t.empty(); });
  if (!named || !request_possible(e, base.netpath))
    return give_up("\n\n There is not enough information to create the NetMail "
                   "message\n please make sure ALL pertinent fields have been "
                   "filled in\n\n");
  std::string_view from = our_name();
  request_entry entry = entry_of(*e);
  unasked_echoes left(entry);
  if (std::size_t n = left.count(); n > 0)
    console_write("\n Note: " + grouped(n) + (n == 1 ? " echo" : " echoes") +
                  " of an interrupted run " + (n == 1 ? "is" : "are") +
                  " asked for too");
  if (dry_run) {
    path_text folder = base.netpath;
    close_path(folder);
    std::vector<std::vector<std::string>> requests = left.requests();
    requests.push_back(signed_lines(tags, sign));
    std::uint32_t serial = next_serial();
    for (const std::vector<std::string> &lines : requests)
      for (std::string &m : request_messages(*e, lines, from, serial)) {
        pending_message(folder.str(), std::move(m));
        console_write("\n Not stored (dry run)\n");
        ++serial;
      }
    return true;
  }
  for (std::size_t i = 0; i < left.requests().size(); ++i)
    if (!store(*e, left.requests()[i], [&](std::size_t) { left.stored(i); }))
      return false;
  // Without its records the request is stored all the same; only a run
  // killed meanwhile would then leave its rest unasked.
  request_records records;
  if (failure why = records.begin(entry, sign, tags, request_tags))
    console_write("\n Note: the run journal does not keep this request: " +
                  why.text());
  return store(*e, signed_lines(tags, sign),
               [&](std::size_t m) { records.stored(m); });
}

std::size_t unasked_count() {
  const fidonet *e = origin_entry();
  if (!e || !request_possible(e, base.netpath))
    return 0;
  return unasked_echoes(entry_of(*e)).count();
}

} // namespace tollivan
