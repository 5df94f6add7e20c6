// Messages: the stored form of a message and writing it out whole.
//
// The file is laid out as FTS-0001 stores a message: a 190-byte header of
// fixed-width names and little-endian words, then the text, in which the
// addressing control lines and the kludge lines come first, each begun by
// 0x01 and ended by CR.
#include "msgbase/msgapi.h"

#include <cstdio>

namespace tollivan {

namespace {

constexpr const char *month_names[12] = {"Jan", "Feb", "Mar", "Apr",
                                         "May", "Jun", "Jul", "Aug",
                                         "Sep", "Oct", "Nov", "Dec"};

void put_word(std::string &out, std::uint16_t w) {
  out += static_cast<char>(w & 0xff);
  out += static_cast<char>(w >> 8);
}

// A NUL-terminated field of the header, zero-filled to its width.
template <std::size_t N>
void put_field(std::string &out, const std::array<char, N> &field) {
  std::size_t len = 0;
  while (len < N - 1 && field[len] != '\0')
    ++len;
  out.append(field.data(), len);
  out.append(N - len, '\0');
}

std::uint16_t date_word(const _stamp &s) {
  return static_cast<std::uint16_t>(s.date.da | s.date.mo << 5 |
                                    s.date.yr << 9);
}

std::uint16_t time_word(const _stamp &s) {
  return static_cast<std::uint16_t>(s.time.ss | s.time.mm << 5 |
                                    s.time.hh << 11);
}

// The header's date text: the one given, else the one the stamp makes,
// "25 Oct 93  14:03:36".
std::array<char, 20> date_text(const XMSG &msg) {
  std::array<char, 20> out{};
  if (msg.ftsc_date[0] != '\0')
    return msg.ftsc_date;
  const _stamp &s = msg.date_written;
  const char *month =
      s.date.mo >= 1 && s.date.mo <= 12 ? month_names[s.date.mo - 1] : "???";
  std::snprintf(out.data(), out.size(), "%02d %s %02d  %02d:%02d:%02d",
                s.date.da, month, (1980 + s.date.yr) % 100, s.time.hh,
                s.time.mm, s.time.ss * 2);
  return out;
}

// One control line: 0x01, the text, CR.
void put_control(std::string &out, const std::string &line) {
  out += '\x01';
  out += line;
  out += '\r';
}

} // namespace

std::string message_bytes(const XMSG &msg, std::string_view text,
                          std::string_view ctrl, std::uint16_t def_zone) {
  std::uint16_t point = msg.orig.point;
  std::string out;
  put_field(out, msg.from);
  put_field(out, msg.to);
  put_field(out, msg.subj);
  put_field(out, date_text(msg));
  put_word(out, point); // times read
  put_word(out, msg.dest.node);
  put_word(out, msg.orig.node);
  put_word(out, static_cast<std::uint16_t>(point ? ~point : 0)); // cost
  put_word(out, msg.orig.net);
  put_word(out, msg.dest.net);
  put_word(out, date_word(msg.date_written));
  put_word(out, time_word(msg.date_written));
  put_word(out, date_word(msg.date_arrived));
  put_word(out, time_word(msg.date_arrived));
  put_word(out, 0); // reply to
  put_word(out, static_cast<std::uint16_t>(msg.attr & 0xffff));
  put_word(out, 0); // next reply

  if (msg.orig.zone != def_zone || msg.dest.zone != def_zone)
    put_control(out, "INTL " + std::to_string(msg.dest.zone) + ":" +
                         std::to_string(msg.dest.net) + "/" +
                         std::to_string(msg.dest.node) + " " +
                         std::to_string(msg.orig.zone) + ":" +
                         std::to_string(msg.orig.net) + "/" +
                         std::to_string(msg.orig.node));
  if (msg.orig.point)
    put_control(out, "FMPT " + std::to_string(msg.orig.point));
  if (msg.dest.point)
    put_control(out, "TOPT " + std::to_string(msg.dest.point));

  ctrl = ctrl.substr(0, ctrl.find('\0'));
  for (std::size_t i = 0; i < ctrl.size();) {
    std::size_t end = ctrl.find('\x01', i + 1);
    if (end == std::string_view::npos)
      end = ctrl.size();
    std::string_view item = ctrl.substr(i, end - i);
    if (item[0] == '\x01')
      item.remove_prefix(1);
    if (!item.empty())
      put_control(out, std::string(item));
    i = end;
  }

  out += text;
  return out;
}

MSGH::MSGH(MSG &area) : area_(area) {}

int MSGH::WriteMsg(const XMSG *msg, const char *text, std::uint32_t textlen,
                   std::uint32_t clen, const char *ctrl) {
  if (closed_ || written_) {
    failure_ = failure::of(sys_error::bad_argument);
    return -1;
  }
  std::string data =
      message_bytes(*msg, std::string_view(text, textlen),
                    std::string_view(ctrl, ctrl ? clen : 0), area_.def_zone_);
  if ((failure_ = file_.write(data))) {
    file_.discard();
    return -1;
  }
  written_ = true;
  return 0;
}

std::string MSGH::LeftBehind() const {
  if (file_.left_behind().empty())
    return {};
  return file_.left_behind() + ": " + file_.left_reason();
}

int MSGH::CloseMsg() {
  if (closed_)
    return 0;
  closed_ = true;
  if (written_ && !(failure_ = area_.number(file_))) {
    num_ = area_.high_;
    return 0;
  }
  file_.discard();
  return written_ ? -1 : 0;
}

} // namespace tollivan
