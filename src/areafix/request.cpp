// The request itself: composed from the tags and the address entry, and
// stored as new messages in the netmail folder.
#include "areafix/request.h"

#include "model/address.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

namespace tollivan {

namespace {

constexpr std::size_t ctrl_size = 256;

// Copies a text into a header field, cut to leave its terminating NUL.
template <std::size_t N>
void set_field(std::array<char, N> &field, std::string_view s) {
  field = {};
  s = s.substr(0, N - 1);
  std::copy(s.begin(), s.end(), field.begin());
}

// Why a request was not stored for a failure of the system: `why`, whose
// last line break is followed by the folder tried and the system's reason
// on a line of their own; no message number left is said in words.
std::string because(std::string_view why, std::string_view folder,
                    const failure &cause) {
  std::string reason = cause.is(sys_error::overflow)
                           ? "No message number left in " + std::string(folder)
                           : std::string(folder) + ": " + cause.text();
  return std::string(why.substr(0, why.size() - 1)) + reason + "\n";
}

// The zone of the node as the message base takes it: an INTL line is
// written for any other.
constexpr std::uint16_t own_zone = 1;

// One message of a request as composed: its header, control items and text.
struct composed {
  XMSG msg{};
  std::string msgid; // the MSGID's value
  std::string ctrl;  // "\x01MSGID: ...\x01PID: ..."
  std::string text;
};

// The message asking for the given tags, one a line, from `from` at the
// entry's address to its robot at its hub, its MSGID of the serial `serial`
// so that a robot's REPLY can name it back.
composed compose(fidonet &e, std::span<const std::string> tags,
                 std::string_view from, std::uint32_t serial) {
  composed c;
  split_address(&c.msg, e.node, e.hub);
  c.msgid = msgid_text(e.node, serial);
  c.ctrl = "\x01MSGID: " + c.msgid + "\x01PID: Tollivan";
  set_field(c.msg.from, from);
  set_field(c.msg.to, e.name);
  set_field(c.msg.subj, e.password);
  for (const std::string &tag : tags)
    c.text += tag + "\r";
  c.text += "\r--- Tollivan ";
  c.text += ver;
  c.text += "\r";
  set_message_time(&c.msg, e);
  return c;
}

// Stores in the open netmail area one message asking for the given tags,
// one a line; nothing when it is not stored, and then why in `failure`.
std::optional<stored_request>
store_one(MSG &area, fidonet &e, std::string_view folder,
          std::span<const std::string> tags, std::string_view from,
          std::uint32_t serial, std::string &failure) {
  composed c = compose(e, tags, from, serial);
  std::unique_ptr<char[]> ctrl(new (std::nothrow) char[ctrl_size]());
  if (!ctrl) {
    failure = "\nOut of Memory!\n";
    return std::nullopt;
  }
  std::memcpy(ctrl.get(), c.ctrl.data(), c.ctrl.size());
  auto ctrllen = static_cast<std::uint32_t>(c.ctrl.size());
  auto textlen = static_cast<std::uint32_t>(c.text.size());

  std::unique_ptr<MSGH> msgh = area.OpenMsg(MOPEN_CREATE, MSGNUM_NEW);
  if (!msgh) {
    failure = because("\n\nCan't Open NetMail Message, message not written\n\n",
                      folder, area.Failure());
    return std::nullopt;
  }
  // The message counts as written only once it holds its number: a close
  // that fails is a failure to write.
  bool stored = msgh->WriteMsg(&c.msg, c.text.data(), textlen, ctrllen + 1,
                               ctrl.get()) == 0;
  stored = msgh->CloseMsg() == 0 && stored;
  if (!stored) {
    failure =
        because("\n\nCan't Write NetMail Message, message not written\n\n",
                folder, msgh->Failure());
    return std::nullopt;
  }
  return stored_request{msgh->MsgNum(), c.msgid, msgh->LeftBehind()};
}

// The request's tags in the messages that carry them: a robot applies each
// message whole, so a long list goes in several.
std::vector<std::span<const std::string>>
in_messages(std::span<const std::string> tags) {
  std::vector<std::span<const std::string>> parts;
  for (std::span<const std::string> rest = tags; !rest.empty();) {
    std::size_t n = std::min(rest.size(), request_tags);
    parts.push_back(rest.first(n));
    rest = rest.subspan(n);
  }
  return parts;
}

} // namespace

bool request_possible(const fidonet *e, std::string_view netpath) {
  return e && !e->name.empty() && !e->password.empty() &&
         parse_address(e->node) && parse_address(e->hub) && !netpath.empty();
}

request_outcome
store_request(fidonet &entry, std::string_view netpath,
              std::span<const std::string> tags, std::string_view from,
              std::uint32_t serial,
              const std::function<void(std::size_t message)> &stored) {
  request_outcome out;
  _minf mi{};
  mi.def_zone = own_zone;
  MSGOPENAPI(&mi);
  failure why;
  std::unique_ptr<MSG> mh =
      MSGOPENAREA(netpath, MSGAREA_NORMAL, MSGTYPE_SDM, why);
  if (!mh) {
    MSGCLOSEAPI();
    out.failure = because(
        "\n\nCan't Open NetMail Area, message not written\n\n", netpath, why);
    return out;
  }
  // The names are on disk once the area is closed.
  for (std::span<const std::string> part : in_messages(tags)) {
    std::optional<stored_request> m = store_one(
        *mh, entry, netpath, part, from,
        serial + static_cast<std::uint32_t>(out.stored.size()), out.failure);
    if (!m)
      break;
    out.stored.push_back(std::move(*m));
    if (stored)
      stored(out.stored.size() - 1);
  }
  mh->CloseArea();
  MSGCLOSEAPI();
  return out;
}

std::vector<std::string> request_messages(fidonet &entry,
                                          std::span<const std::string> tags,
                                          std::string_view from,
                                          std::uint32_t serial) {
  std::vector<std::string> out;
  for (std::span<const std::string> part : in_messages(tags)) {
    composed c = compose(entry, part, from,
                         serial + static_cast<std::uint32_t>(out.size()));
    out.push_back(message_bytes(c.msg, c.text, c.ctrl, own_zone));
  }
  return out;
}

} // namespace tollivan
