// The AreaFix request: the netmail message that asks the uplink's robot to
// link echoes, from an address entry to that entry's hub, To: the entry's
// robot name, with its password as subject, one echo tag a line and the
// tear line, stored as a new message in the netmail folder.
#pragma once

#include "model/model.h"
#include "msgbase/msgapi.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// The local time a request is stamped with (the platform's local_now);
// tests set their own clock.
extern std::tm (*message_clock)();

// Sets the header's origin from the own address text and its destination
// from the hub's; a text without a point first gains ".0", in place (a
// second request then finds it so and reads the same).
void split_address(XMSG *pmsg, text<node_s> &naddress, text<hub_s> &haddress);

// Stamps the date and time of writing and ORs in the attribute bits: Local,
// Private, and Crash, Hold, Kill/Sent for the flags C, H, K (in either
// case) of the address entry `entry`.
void set_message_time(XMSG *pMsg, const fidonet &entry);

// The serial of a MSGID written at the local time `t`: its seconds since
// 1 January 1970 as the stamp reads them, so that it grows with the clock.
std::uint32_t msgid_serial(const std::tm &t);

// The value of the MSGID line of a message from the address `address`
// with the serial `serial`: the address as zone:net/node, a point other
// than 0 and a domain after it, then the serial in eight hex digits
// ("1:234/56 2cc8f719").
std::string msgid_text(std::string_view address, std::uint32_t serial);

// The most echoes one request asks for; more go in further messages.
inline constexpr std::size_t request_tags = 200;

// True when the entry gives everything a request needs (its own and its
// hub's address, a To: name and a password) and there is a netmail folder.
bool request_possible(const fidonet *entry, std::string_view netpath);

// A message stored: its number, its MSGID's value, and the temporary file
// it may have left behind ("NAME: reason"; empty when none).
struct stored_request {
  std::uint32_t number;
  std::string msgid;
  std::string left;
};

// What storing a request came to: the messages stored, in order, and when
// one failed (which ends the request), the text that says why, from its
// first line break to its last.
struct request_outcome {
  std::vector<stored_request> stored;
  std::string failure;
};

// The from-name of a request when the configuration gives none.
inline constexpr const char *default_from = "Tollivan";

// Stores the request for every echo of `tags`, one tag a line, in messages
// of at most request_tags tags, from `from` at `entry` (request_possible
// must hold) in the netmail folder `netpath`. Each message carries a MSGID,
// the first with the serial `serial` and each further one with the next.
// The first message that fails ends the request. `stored(m)`, when given,
// is told of each message m (from 0) once it has its name. The names of
// the messages stored are on disk when it returns.
request_outcome
store_request(fidonet &entry, std::string_view netpath,
              std::span<const std::string> tags, std::string_view from,
              std::uint32_t serial,
              const std::function<void(std::size_t message)> &stored = {});

// The messages store_request would store, each as the bytes of its file,
// for a run that writes nothing.
std::vector<std::string> request_messages(fidonet &entry,
                                          std::span<const std::string> tags,
                                          std::string_view from,
                                          std::uint32_t serial);

} // namespace tollivan
