// The message base: netmail areas in *.MSG form, one stored message a file.
//
// An area is a directory; message N is the file N.msg in it, holding the
// 190-byte FTS-0001 header, the addressing control lines (INTL, FMPT,
// TOPT), the kludge lines of the control information and the text. A
// message is written where no mailer looks and gets its number only once it
// is complete. The layer stands on the platform layer alone: it writes
// nothing to the console and reports only through its results; the reason
// of a failure is kept by the area or message whose call failed.
//
//   MSGOPENAPI(&mi);
//   failure why;
//   auto mh = MSGOPENAREA("NETMAIL/", MSGAREA_NORMAL, MSGTYPE_SDM, why);
//   auto msgh = mh->OpenMsg(MOPEN_CREATE, 0);
//   msgh->WriteMsg(&msg, text, len, clen, ctrl);
//   msgh->CloseMsg(); mh->CloseArea(); MSGCLOSEAPI();
#pragma once

#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// A FidoNet address.
struct NETADDR {
  std::uint16_t zone;
  std::uint16_t net;
  std::uint16_t node;
  std::uint16_t point;
};

// A DOS packed date and time, each half one 16-bit word in the file.
struct _stamp {
  struct {
    std::uint16_t da : 5; // day of the month, 1-31
    std::uint16_t mo : 4; // month, 1-12
    std::uint16_t yr : 7; // years since 1980
  } date;
  struct {
    std::uint16_t ss : 5; // seconds divided by 2
    std::uint16_t mm : 6; // minutes
    std::uint16_t hh : 5; // hours
  } time;
};

// A message header.
struct XMSG {
  std::uint32_t attr; // MSGPRIVATE, MSGCRASH ...; the file keeps the low 16
  std::array<char, 36> from;
  std::array<char, 36> to;
  std::array<char, 72> subj;
  NETADDR orig;
  NETADDR dest;
  _stamp date_written;
  _stamp date_arrived;
  std::int16_t utc_ofs;
  std::uint32_t replyto;
  std::array<std::uint32_t, 10> replies;
  std::array<char, 20> ftsc_date; // empty: the date text comes from the stamp
};

// Stored-message attribute bits.
inline constexpr std::uint32_t MSGPRIVATE = 0x0001;
inline constexpr std::uint32_t MSGCRASH = 0x0002;
inline constexpr std::uint32_t MSGKILL = 0x0080;
inline constexpr std::uint32_t MSGLOCAL = 0x0100;
inline constexpr std::uint32_t MSGHOLD = 0x0200;

// Start-up settings of the layer.
struct _minf {
  std::uint16_t def_zone;  // zone of the node: INTL is written for others
  std::uint16_t haveshare; // filled in: other programs may share the area
};

inline constexpr std::uint16_t MSGAREA_NORMAL = 0; // open, never create
inline constexpr std::uint16_t MSGTYPE_SDM = 1;    // *.MSG, a file a message
inline constexpr std::uint16_t MOPEN_CREATE = 0;   // a new message
inline constexpr std::uint32_t MSGNUM_NEW = 0;     // ... with the next number

class MSGH;

// An open area.
class MSG {
public:
  // A new message (mode MOPEN_CREATE, number MSGNUM_NEW), made where no
  // mailer sees it, readable by its owner and group only (0640 within the
  // file mode mask: it holds the uplink's password); null when none can be
  // created. It must be closed before the area.
  std::unique_ptr<MSGH> OpenMsg(std::uint16_t mode, std::uint32_t num);
  // Closes the area; the messages stored in it are on disk under their
  // numbers only from here.
  int CloseArea();
  // Why the latest OpenMsg gave no message.
  const failure &Failure() const { return failure_; }

  MSG(std::string dir, std::uint32_t high, std::uint16_t def_zone);

private:
  friend class MSGH;
  failure number(unseen_file &file);

  std::string dir_;    // the directory as found, with its closing '/'
  std::uint32_t high_; // highest message number seen or given
  std::uint16_t def_zone_;
  bool open_ = true;
  bool named_ = false; // a message got its name since the folder was flushed
  failure failure_;
};

// An open message: WriteMsg fills it, CloseMsg gives it its number.
class MSGH {
public:
  // Writes the whole message, once: header, control lines and textlen bytes
  // of text. ctrl holds clen bytes of control items, each begun by 0x01 (a
  // NUL ends them early). Gives 0, or -1 when it was not written whole, in
  // which case the message is dropped.
  int WriteMsg(const XMSG *msg, const char *text, std::uint32_t textlen,
               std::uint32_t clen, const char *ctrl);
  // Flushes a message written whole to disk and only then gives it the next
  // free number, N.msg; gives 0, or -1 when that failed, in which case no
  // N.msg of it is left (the failure `overflow` when the highest number is
  // taken).
  // A message not written whole is dropped.
  int CloseMsg();
  // The number CloseMsg gave the message; 0 before it has one.
  std::uint32_t MsgNum() const { return num_; }
  // After CloseMsg, the temporary file of a stored message that could not
  // be removed, and why ("NAME: reason"); empty when none is left.
  std::string LeftBehind() const;
  // Why the latest WriteMsg or CloseMsg failed.
  const failure &Failure() const { return failure_; }

  explicit MSGH(MSG &area);
  MSGH(const MSGH &) = delete;
  MSGH &operator=(const MSGH &) = delete;

private:
  friend class MSG;
  MSG &area_;
  unseen_file file_;
  bool written_ = false;
  bool closed_ = false;
  std::uint32_t num_ = 0;
  failure failure_;
};

// A stored message as read back from its file, whoever wrote it.
struct stored_text {
  std::string from, to, subject, date; // the header's texts, NUL-cut
  // The addresses: net and node from the header, the zones from an INTL
  // line (0 without one), the points from FMPT and TOPT lines (else 0).
  NETADDR orig{}, dest{};
  bool intl = false; // an INTL line gave the zones
  std::uint16_t attr = 0;
  _stamp written{};
  // Each control line in order, its 0x01 and CR taken off ("MSGID: ...",
  // "PID: ...", "Via ..."), wherever it stands in the text.
  std::vector<std::string> kludges;
  // The text without its control lines, up to its first NUL: lines end in
  // CR (or CR LF, or LF, as the writer wrote them).
  std::string text;
};

// Reads the message stored in the file `path` (found regardless of letter
// case): the failure when it cannot be read, or is no stored message (too
// short for the 190-byte header, or a header text not ended by a NUL
// within its field).
result<stored_text> read_stored_message(const std::string &path);
// The same for the bytes of such a file.
result<stored_text> parse_stored_message(std::string_view bytes);

// The bytes of the file a message is stored as: the header, the addressing
// control lines (INTL when either zone is not `def_zone`, FMPT, TOPT), the
// control items of `ctrl` (each begun by 0x01; a NUL ends them), the text.
std::string message_bytes(const XMSG &msg, std::string_view text,
                          std::string_view ctrl, std::uint16_t def_zone);

// Whether the file `path` (found regardless of letter case) begins as a
// stored message does: a header of 190 bytes whose From, To and Subject are
// each ended by a NUL within their fields, which no text file holds. Only
// the header is read. The failure when the file cannot be read.
result<bool> holds_message(const std::string &path);

// The message number of a file name "N.msg" (any letter case), if it is
// one.
std::optional<std::uint32_t> message_number(std::string_view leaf);

// A message of an area as read back, by its number.
struct numbered_message {
  std::uint32_t number;
  std::string file;            // the directory as found, closed, and N.msg
  result<stored_text> message; // or why it could not be read
};

// Reads every message N.msg (any letter case) of the area in the directory
// `name`, found as MSGOPENAREA finds it, in the order of their numbers.
// The failure when the directory cannot be found or listed to the end.
result<std::vector<numbered_message>> read_area(std::string_view name);

// Starts the layer; always gives 0.
int MSGOPENAPI(_minf *mi);
int MSGCLOSEAPI();

// Opens the area in the existing directory `name` (with or without a closing
// '/' or '\', each component found regardless of letter case). Null, with
// the reason in `why`, when the layer is not started, the mode is not
// MSGAREA_NORMAL, the type is not MSGTYPE_SDM, or no such directory exists
// or can be listed.
std::unique_ptr<MSG> MSGOPENAREA(std::string_view name, std::uint16_t mode,
                                 std::uint16_t type, failure &why);

} // namespace tollivan
