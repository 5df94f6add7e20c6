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

// Stores in the open netmail area one message asking for the given tags,
// one a line; nothing when it is not stored, and then why in `failure`.
std::optional<stored_request> store_one(MSG &area, fidonet &e,
                                        std::string_view folder,
                                        std::span<const std::string> tags,
                                        std::uint32_t serial,
                                        std::string &failure) {
  XMSG msg{};
  split_address(&msg, e.node, e.hub);

  std::unique_ptr<char[]> ctrl(new (std::nothrow) char[ctrl_size]());
  if (!ctrl) {
    failure = "\nOut of Memory!\n";
    return std::nullopt;
  }
  // The MSGID names the request, so that a robot's REPLY can name it back.
  std::string msgid = msgid_text(e.node, serial);
  std::string items = "\x01MSGID: " + msgid + "\x01PID: Tollivan";
  // An address entry's text is short: the items fit the buffer.
  std::size_t n = std::min(items.size(), ctrl_size - 1);
  std::memcpy(ctrl.get(), items.data(), n);
  auto ctrllen = static_cast<std::uint32_t>(n);

  set_field(msg.from, "Tollivan");
  set_field(msg.to, e.name);
  set_field(msg.subj, e.password);

  std::string msgtext;
  for (const std::string &tag : tags)
    msgtext += tag + "\r";
  msgtext += "\r--- Tollivan ";
  msgtext += ver;
  msgtext += "\r";
  auto textlen = static_cast<std::uint32_t>(msgtext.size());

  set_message_time(&msg, e);

  std::unique_ptr<MSGH> msgh = area.OpenMsg(MOPEN_CREATE, MSGNUM_NEW);
  if (!msgh) {
    failure = because("\n\nCan't Open NetMail Message, message not written\n\n",
                      folder, area.Failure());
    return std::nullopt;
  }
  // The message counts as written only once it holds its number: a close
  // that fails is a failure to write.
  bool stored = msgh->WriteMsg(&msg, msgtext.data(), textlen, ctrllen + 1,
                               ctrl.get()) == 0;
  stored = msgh->CloseMsg() == 0 && stored;
  if (!stored) {
    failure =
        because("\n\nCan't Write NetMail Message, message not written\n\n",
                folder, msgh->Failure());
    return std::nullopt;
  }
  return stored_request{msgh->MsgNum(), msgid, msgh->LeftBehind()};
}

} // namespace

bool request_possible(const fidonet *e, std::string_view netpath) {
  return e && !e->name.empty() && !e->password.empty() &&
         parse_address(e->node) && parse_address(e->hub) && !netpath.empty();
}

request_outcome store_request(fidonet &entry, std::string_view netpath,
                              std::span<const std::string> tags,
                              std::uint32_t serial) {
  request_outcome out;
  _minf mi{};
  mi.def_zone = 1;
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
  // A robot applies each message whole; a long list goes in several. The
  // names are on disk once the area is closed.
  std::span<const std::string> rest = tags;
  while (!rest.empty()) {
    std::size_t n = std::min(rest.size(), request_tags);
    std::optional<stored_request> m = store_one(
        *mh, entry, netpath, rest.first(n),
        serial + static_cast<std::uint32_t>(out.stored.size()), out.failure);
    if (!m)
      break;
    out.stored.push_back(std::move(*m));
    rest = rest.subspan(n);
  }
  mh->CloseArea();
  MSGCLOSEAPI();
  return out;
}

} // namespace tollivan
