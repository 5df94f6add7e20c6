#include "run/sent.h"

#include "model/text.h"

#include <algorithm>
#include <optional>

namespace tollivan {

namespace {

constexpr std::string_view prefix = "request-";

// The largest record there is: 200 echoes of 31 bytes and its head.
constexpr std::size_t record_max = 16 << 10;

// The serial a record's name begins with, when it is a record's name.
std::optional<std::uint32_t> serial_of_name(std::string_view name) {
  if (!name.starts_with(prefix))
    return std::nullopt;
  name.remove_prefix(prefix.size());
  std::string_view hex = name.substr(0, name.find('-'));
  if (hex.size() != 8)
    return std::nullopt;
  std::optional<std::int64_t> serial =
      to_number(hex, 0, 0xffffffff, nullptr, 16);
  if (!serial)
    return std::nullopt;
  return static_cast<std::uint32_t>(*serial);
}

// The names of the records in the state folder, with their serials.
std::vector<std::pair<std::uint32_t, std::string>>
record_names(const std::string &folder) {
  std::vector<std::pair<std::uint32_t, std::string>> out;
  list_dir(folder, [&out](std::string_view name) {
    if (std::optional<std::uint32_t> s = serial_of_name(name))
      out.emplace_back(*s, name);
    return true;
  });
  return out;
}

// A record's text, read through a file that is the user's own and no
// link; nothing when it is not.
std::optional<std::string> record_at(const std::string &path) {
  held_file f;
  if (f.take(path))
    return std::nullopt;
  result<std::int64_t> size = f.size();
  if (!size || *size > static_cast<std::int64_t>(record_max))
    return std::nullopt;
  result<std::string> text = f.read(0, static_cast<std::size_t>(*size));
  if (!text)
    return std::nullopt;
  return *text;
}

// Removes the records older than records_kept days before `now`.
void remove_old(const std::string &folder, std::uint32_t now) {
  constexpr std::uint32_t kept = records_kept * 86400;
  for (const auto &[serial, name] : record_names(folder))
    if (now > kept && serial < now - kept) {
      held_file f;
      if (!f.take(folder + name))
        f.remove();
    }
}

// The serial of a MSGID's value: its last word in hex.
std::string serial_text(std::string_view msgid) {
  return std::string(msgid.substr(msgid.find_last_of(' ') + 1));
}

} // namespace

failure record_sent(const fidonet &entry, const std::vector<std::string> &lines,
                    const request_outcome &out, const reply_date &date) {
  if (out.stored.empty())
    return {};
  result<std::string> folder = state_folder(true);
  if (!folder)
    return folder.error();
  std::span<const std::string> rest = lines;
  for (const stored_request &m : out.stored) {
    std::span<const std::string> part =
        rest.first(std::min(rest.size(), request_tags));
    rest = rest.subspan(part.size());
    std::string text;
    for (const std::string &l : part)
      text += l + "\r";
    own_request r;
    r.date = date;
    r.msgid = m.msgid;
    r.number = m.number;
    r.tags = asked_tags(text);
    std::string name = *folder + std::string(prefix) + serial_text(m.msgid) +
                       "-" + std::to_string(m.number);
    held_file f;
    failure why = f.create(name);
    for (int tries = 2; why.is(sys_error::exists) && tries < 100; ++tries)
      why = f.create(name + "-" + std::to_string(tries));
    // Not flushed to disk: a record a crash cuts short lacks its end line
    // and is passed over, and the request it tells of stands all the same.
    if (!why)
      why = f.write(record_text(r, entry.node.view(), entry.hub.view()));
    if (why) {
      if (f.is_open())
        f.remove();
      return why;
    }
  }
  remove_old(*folder, msgid_serial(message_clock()));
  return {};
}

reply_date now_date() {
  std::tm t = message_clock();
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
          t.tm_hour,        t.tm_min,     t.tm_sec};
}

std::vector<own_request> sent_requests(std::span<const uplink> uplinks) {
  std::vector<own_request> out;
  result<std::string> folder = state_folder(false);
  if (!folder)
    return out;
  for (const auto &[serial, name] : record_names(*folder))
    if (std::optional<std::string> text = record_at(*folder + name))
      if (std::optional<own_request> r = request_of_record(*text, uplinks))
        out.push_back(std::move(*r));
  return out;
}

std::uint32_t highest_recorded() {
  result<std::string> folder = state_folder(false);
  std::uint32_t high = 0;
  if (folder)
    for (const auto &[serial, name] : record_names(*folder))
      high = std::max(high, serial);
  return high;
}

} // namespace tollivan
