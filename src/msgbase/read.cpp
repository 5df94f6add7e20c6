// Reading a stored message back: the FTS-0001 header of 190 bytes, then the
// text, whose control lines (0x01 ... CR) are taken out and whose INTL,
// FMPT and TOPT lines complete the header's addresses.
#include "msgbase/msgapi.h"

#include "model/model.h"
#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tollivan {

namespace {

constexpr std::size_t header_size = 190;

std::uint16_t word_at(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                    static_cast<unsigned char>(s[at + 1]) << 8);
}

// The text of a header field of `width` bytes at `at`; false when no NUL
// ends it within the field.
bool field_at(std::string_view s, std::size_t at, std::size_t width,
              std::string &out) {
  std::string_view f = s.substr(at, width);
  std::size_t nul = f.find('\0');
  if (nul == std::string_view::npos)
    return false;
  out = std::string(f.substr(0, nul));
  return true;
}

// zone:net/node as an INTL line names each end; false when it is none.
bool intl_address(std::string_view s, NETADDR &a) {
  std::size_t colon = s.find(':'), slash = s.find('/');
  if (colon == std::string_view::npos || slash == std::string_view::npos ||
      slash < colon)
    return false;
  std::optional<std::int64_t> zone = to_number(s.substr(0, colon), 0, 65535),
                              net = to_number(
                                  s.substr(colon + 1, slash - colon - 1), 0,
                                  65535),
                              node = to_number(s.substr(slash + 1), 0, 65535);
  if (!zone || !net || !node)
    return false;
  a.zone = static_cast<std::uint16_t>(*zone);
  a.net = static_cast<std::uint16_t>(*net);
  a.node = static_cast<std::uint16_t>(*node);
  return true;
}

// Takes what a control line says of the addresses.
void address_kludge(std::string_view k, stored_text &m) {
  auto [word, rest] = next_word(k);
  std::optional<std::int64_t> number = to_number(trim(rest), 0, 65535);
  auto point = [&number]() -> std::uint16_t {
    return number ? static_cast<std::uint16_t>(*number) : 0;
  };
  if (word == "INTL") {
    auto [dest, after] = next_word(rest);
    auto [orig, more] = next_word(after);
    NETADDR d = m.dest, o = m.orig;
    if (intl_address(dest, d) && intl_address(orig, o)) {
      m.dest = {d.zone, d.net, d.node, m.dest.point};
      m.orig = {o.zone, o.net, o.node, m.orig.point};
      m.intl = true;
    }
  } else if (word == "FMPT") {
    m.orig.point = point();
  } else if (word == "TOPT") {
    m.dest.point = point();
  }
}

// True when the bytes begin with a header whose texts end within their
// fields.
bool header_texts(std::string_view h) {
  std::string from, to, subject;
  return h.size() >= header_size && field_at(h, 0, 36, from) &&
         field_at(h, 36, 36, to) && field_at(h, 72, 72, subject);
}

} // namespace

result<bool> holds_message(const std::string &path) {
  result<std::string> file = find_name(path);
  if (!file)
    return file.error();
  text_reader r;
  if (failure why = r.open(*file))
    return why;
  if (!r.regular())
    return failure::of(sys_error::not_regular);
  std::string head;
  for (std::string_view piece;
       head.size() < header_size && r.next_piece(piece);)
    head += piece.substr(0, header_size - head.size());
  if (r.failed())
    return r.error();
  return header_texts(head);
}

result<stored_text> read_stored_message(const std::string &path) {
  result<std::string> file = find_name(path);
  if (!file)
    return file.error();
  text_reader r;
  if (failure why = r.open(*file))
    return why;
  if (!r.regular())
    return failure::of(sys_error::not_regular);
  std::string bytes;
  for (std::string_view piece; r.next_piece(piece);)
    bytes += piece;
  if (r.failed())
    return r.error();
  return parse_stored_message(bytes);
}

result<stored_text> parse_stored_message(std::string_view bytes) {
  stored_text m;
  failure none = failure::because("not a stored message");
  if (!header_texts(bytes))
    return none;
  field_at(bytes, 0, 36, m.from);
  field_at(bytes, 36, 36, m.to);
  field_at(bytes, 72, 72, m.subject);
  std::string_view h = bytes;
  m.date =
      std::string(h.substr(144, 20).substr(0, h.substr(144, 20).find('\0')));
  m.dest.node = word_at(h, 166);
  m.orig.node = word_at(h, 168);
  m.orig.net = word_at(h, 172);
  m.dest.net = word_at(h, 174);
  std::uint16_t date = word_at(h, 176), time = word_at(h, 178);
  m.written.date = {static_cast<std::uint16_t>(date & 0x1f),
                    static_cast<std::uint16_t>(date >> 5 & 0x0f),
                    static_cast<std::uint16_t>(date >> 9)};
  m.written.time = {static_cast<std::uint16_t>(time & 0x1f),
                    static_cast<std::uint16_t>(time >> 5 & 0x3f),
                    static_cast<std::uint16_t>(time >> 11)};
  m.attr = word_at(h, 186);
  std::string_view body = h.substr(header_size);
  body = body.substr(0, body.find('\0'));
  // Control lines begin with 0x01 at the start of a line and end at its CR.
  for (std::size_t at = 0; at < body.size();) {
    std::size_t end = body.find('\r', at);
    std::size_t next = end == std::string_view::npos ? body.size() : end + 1;
    std::string_view line = body.substr(at, next - at);
    if (line[0] == '\x01') {
      std::string_view k = line.substr(1);
      if (!k.empty() && k.back() == '\r')
        k.remove_suffix(1);
      address_kludge(k, m);
      m.kludges.emplace_back(k);
    } else {
      m.text += line;
    }
    at = next;
  }
  return m;
}

} // namespace tollivan
