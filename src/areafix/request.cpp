// The request itself: composed from the area and its address entry, and
// stored as a new message in the netmail area.
#include "console/console.h"
#include "areafix/request.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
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

// A message stored: its number, and the temporary name it may have left.
struct stored_message {
  std::uint32_t number;
  std::string left;
};

// Why a message was not stored: the text to show, followed by the system's
// reason `error` when `because` is set.
struct not_stored {
  std::string_view why;
  bool because = true;
  int error = 0;
};

// Stores in the open netmail area one message asking for the given tags,
// one a line; nothing when it is not stored, and then why in `failure`.
std::optional<stored_message> store_request(MSG &area, fidonet *e,
                                            std::span<const std::string> tags,
                                            not_stored &failure) {
  XMSG msg{};
  split_address(&msg, e->node, e->hub);

  std::unique_ptr<char[]> ctrl(new (std::nothrow) char[ctrl_size]());
  if (!ctrl) {
    failure = {"\nOut of Memory!\n", false};
    return std::nullopt;
  }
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
  if (!msgh) {
    failure = {"\n\nCan't Open NetMail Message, message not written\n\n", true,
               errno};
    return std::nullopt;
  }
  // The message counts as written only once it holds its number: a close
  // that fails is a failure to write.
  bool stored = msgh->WriteMsg(0, &msg, msgtext.data(), textlen, textlen + 5,
                               ctrllen + 1, ctrl.get()) == 0;
  stored = msgh->CloseMsg() == 0 && stored;
  int error = errno;
  stored_message m{msgh->MsgNum(), msgh->LeftBehind()};
  msgh.reset();
  if (!stored) {
    failure = {"\n\nCan't Write NetMail Message, message not written\n\n", true,
               error};
    return std::nullopt;
  }
  return m;
}

// Says where a stored message went, under the folder's name as configured.
void say_stored(const stored_message &m) {
  path_text folder = base.netpath;
  close_path(folder);
  console_write("\n Stored as ");
  console_write(folder);
  console_write(std::to_string(m.number) + ".msg\n");
  if (!m.left.empty()) {
    console_write(" Its temporary file could not be removed: ");
    console_write(m.left);
    console_write("\n");
  }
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
  // A robot applies each message whole; a long list goes in several. They
  // are reported once the area is closed, when their names are on disk.
  // Tags are left over only when a message was not stored.
  std::vector<stored_message> stored;
  not_stored failure;
  std::span<const std::string> rest(tags);
  while (!rest.empty()) {
    std::size_t n = std::min(rest.size(), request_tags);
    std::optional<stored_message> m =
        store_request(*mh, e, rest.first(n), failure);
    if (!m)
      break;
    stored.push_back(std::move(*m));
    rest = rest.subspan(n);
  }
  mh->CloseArea();
  MSGCLOSEAPI();
  for (const stored_message &m : stored)
    say_stored(m);
  if (rest.empty())
    return true;
  if (!failure.because)
    return give_up(failure.why);
  errno = failure.error;
  return give_up_because(failure.why);
}

} // namespace tollivan
