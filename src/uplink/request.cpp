// The request itself: composed from the area and its address entry, and
// stored as a new message in the netmail area.
#include "console/console.h"
#include "uplink/uplink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace tollivan {

namespace {

constexpr std::size_t ctrl_size = 256;

// The request the sysop asked for is not stored: the run is to end with the
// status that says a confirmed write failed.
bool give_up(std::string_view why) {
  write_failed = true;
  console_write(why);
  return false;
}

// The same for a failure of the system: the text's last line break is
// followed by the folder tried and the system's reason (from errno) on a
// line of their own; no message number left is said in words.
bool give_up_because(std::string_view why) {
  std::string folder = base.netpath.str();
  std::string reason = errno == EOVERFLOW
                           ? "No message number left in " + folder
                           : folder + ": " + std::strerror(errno);
  console_write(why.substr(0, why.size() - 1));
  console_write(reason);
  return give_up("\n");
}

// True when the address entry gives everything a request needs.
bool complete(const fidonet *e) {
  return e && !e->name.empty() && !e->password.empty() && has(e->node, ':') &&
         has(e->node, '/') && has(e->hub, ':') && has(e->hub, '/') &&
         !base.netpath.empty();
}

// Copies a text into a header field, cut to leave its terminating NUL.
template <std::size_t N>
void set_field(std::array<char, N> &field, std::string_view s) {
  field = {};
  s = s.substr(0, N - 1);
  std::copy(s.begin(), s.end(), field.begin());
}

// Stores in the open netmail area one message asking for the given tags,
// one a line; true when it is stored.
bool store_request(MSG &area, fidonet *e, std::span<const std::string> tags) {
  XMSG msg{};
  split_address(&msg, e->node, e->hub);

  std::unique_ptr<char[]> ctrl(new (std::nothrow) char[ctrl_size]());
  if (!ctrl)
    return give_up("\nOut of Memory!\n");
  const char pid[] = "\x01PID: Tollivan";
  std::memcpy(ctrl.get(), pid, sizeof pid);
  std::uint32_t ctrllen = sizeof pid - 1;

  set_field(msg.from, "Tollivan");
  set_field(msg.to, e->name);
  set_field(msg.subj, e->password);

  std::string msgtext;
  for (const std::string &tag : tags)
    msgtext += tag + "\r";
  msgtext += "\r--- Tollivan ";
  msgtext += ver;
  msgtext += "\r";
  auto textlen = static_cast<std::uint32_t>(msgtext.size());

  set_message_time(&msg);

  std::unique_ptr<MSGH> msgh = area.OpenMsg(MOPEN_CREATE, MSGNUM_NEW);
  if (!msgh)
    return give_up_because(
        "\n\nCan't Open NetMail Message, message not written\n\n");
  // The message counts as written only once it holds its number: a close
  // that fails is a failure to write.
  bool stored = msgh->WriteMsg(0, &msg, msgtext.data(), textlen, textlen + 5,
                               ctrllen + 1, ctrl.get()) == 0;
  stored = msgh->CloseMsg() == 0 && stored;
  int error = errno;
  std::string left = msgh->LeftBehind();
  std::uint32_t number = msgh->MsgNum();
  msgh.reset();
  if (!stored) {
    errno = error;
    return give_up_because(
        "\n\nCan't Write NetMail Message, message not written\n\n");
  }
  // Where the message went, under the folder's name as configured.
  path_text folder = base.netpath;
  close_path(folder);
  console_write("\n Stored as ");
  console_write(folder);
  console_write(std::to_string(number) + ".msg\n");
  if (!left.empty()) {
    console_write(" Its temporary file could not be removed: ");
    console_write(left);
    console_write("\n");
  }
  return true;
}

} // namespace

bool write_netmail_message() {
  std::string tag = base.msgname.str();
  trim(tag);
  return write_request(std::vector<std::string>{tag});
}

bool write_request(const std::vector<std::string> &tags) {
  fidonet *e = origin_entry();
  bool named = std::any_of(tags.begin(), tags.end(),
                           [](const std::string &t) { return !t.empty(); });
  if (!named || !complete(e))
    return give_up("\n\n There is not enough information to create the NetMail "
                   "message\n please make sure ALL pertinent fields have been "
                   "filled in\n\n");

  _minf mi{};
  mi.req_version = 0;
  mi.def_zone = 1;
  MSGOPENAPI(&mi);
  std::unique_ptr<MSG> mh =
      MSGOPENAREA(base.netpath.view(), MSGAREA_NORMAL, MSGTYPE_SDM);
  if (!mh) {
    MSGCLOSEAPI();
    return give_up_because(
        "\n\nCan't Open NetMail Area, message not written\n\n");
  }
  // A robot applies each message whole; a long list goes in several.
  bool stored = true;
  for (std::span<const std::string> rest(tags); stored && !rest.empty();) {
    std::size_t n = std::min(rest.size(), request_tags);
    stored = store_request(*mh, e, rest.first(n));
    rest = rest.subspan(n);
  }
  mh->CloseArea();
  MSGCLOSEAPI();
  return stored;
}

} // namespace tollivan
