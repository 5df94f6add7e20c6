// Areas: finding the directory, numbering and creating messages.
#include "msgbase/msgapi.h"

#include "model/text.h"
#include "platform/platform.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace tollivan {

namespace {

// The settings given at start-up; nullopt while the layer is not started.
std::optional<_minf> started;

// The directory `name` as it exists, closed with '/': each component taken
// as written when it exists, else the entry of its parent that differs from
// it only in letter case. Both '/' and '\' separate components; a root
// (on Windows a drive or a UNC share too) is taken as written. The failure
// when there is no such directory or a directory on the way cannot be
// listed.
result<std::string> find_dir(std::string_view name) {
  if (name.empty())
    return failure::of(sys_error::missing);
  std::size_t i = root_length(name);
  std::string found(name.substr(0, i));
  if (found == "\\")
    found = "/";
  while (i < name.size()) {
    std::size_t end = name.find_first_of("/\\", i);
    if (end == std::string_view::npos)
      end = name.size();
    std::string part(name.substr(i, end - i));
    i = end + 1;
    if (part.empty())
      continue;
    if (!name_exists(found + part)) {
      result<std::string> match = entry_like(found, part);
      if (!match)
        return match.error();
      part = *match;
    }
    found += part + "/";
  }
  if (look_at(found.empty() ? "." : found).kind != path_kind::directory)
    return failure::of(sys_error::not_folder);
  return found;
}

// The highest message number in the directory, 0 when it holds none; the
// failure when it cannot be listed to the end: numbering from a part of the
// list could take the number of a message already there.
result<std::uint32_t> highest_message(const std::string &dir) {
  std::uint32_t high = 0;
  if (failure why = list_dir(dir, [&high](std::string_view leaf) {
        if (std::optional<std::uint32_t> n = message_number(leaf))
          high = std::max(high, *n);
        return true;
      }))
    return why;
  return high;
}

} // namespace

result<std::vector<numbered_message>> read_area(std::string_view name) {
  result<std::string> dir = find_dir(name);
  if (!dir)
    return dir.error();
  std::vector<std::pair<std::uint32_t, std::string>> names;
  if (failure why = list_dir(*dir, [&names](std::string_view leaf) {
        if (std::optional<std::uint32_t> n = message_number(leaf))
          names.emplace_back(*n, leaf);
        return true;
      }))
    return why;
  std::sort(names.begin(), names.end());
  std::vector<numbered_message> out;
  out.reserve(names.size());
  for (auto &[number, leaf] : names) {
    std::string file = *dir + leaf;
    result<stored_text> m = read_stored_message(file);
    out.push_back({number, std::move(file), std::move(m)});
  }
  return out;
}

std::optional<std::uint32_t> message_number(std::string_view leaf) {
  number_read n =
      read_number(leaf, 0, std::numeric_limits<std::uint32_t>::max());
  if (n.why || !iequals(leaf.substr(n.length), ".msg"))
    return std::nullopt;
  return static_cast<std::uint32_t>(n.value);
}

int MSGOPENAPI(_minf *mi) {
  mi->haveshare = 1; // files may be opened by other programs at any time
  started = *mi;
  return 0;
}

int MSGCLOSEAPI() {
  started.reset();
  return 0;
}

std::unique_ptr<MSG> MSGOPENAREA(std::string_view name, std::uint16_t mode,
                                 std::uint16_t type, failure &why) {
  if (!started || mode != MSGAREA_NORMAL || type != MSGTYPE_SDM) {
    why = failure::of(sys_error::bad_argument);
    return nullptr;
  }
  result<std::string> dir = find_dir(name);
  if (!dir) {
    why = dir.error();
    return nullptr;
  }
  result<std::uint32_t> high = highest_message(*dir);
  if (!high) {
    why = high.error();
    return nullptr;
  }
  return std::make_unique<MSG>(*dir, *high, started->def_zone);
}

MSG::MSG(std::string dir, std::uint32_t high, std::uint16_t def_zone)
    : dir_(std::move(dir)), high_(high), def_zone_(def_zone) {}

// A new message is made where no mailer sees it; it gets its number only
// once it is complete (MSGH::CloseMsg).
std::unique_ptr<MSGH> MSG::OpenMsg(std::uint16_t mode, std::uint32_t num) {
  if (!open_ || mode != MOPEN_CREATE || num != MSGNUM_NEW) {
    failure_ = failure::of(sys_error::bad_argument);
    return nullptr;
  }
  auto msgh = std::make_unique<MSGH>(*this);
  if ((failure_ = msgh->file_.create(dir_, masked_mode(0640))))
    return nullptr;
  return msgh;
}

// Gives a complete message the next free number, exclusively, so a message
// another program has just stored under that number is never overwritten:
// when a message holds the number, the next one is tried. Any other
// failure, or a long run of taken numbers, ends the numbering.
failure MSG::number(unseen_file &file) {
  constexpr int most_taken = 1000;
  for (int taken = 0; taken < most_taken; ++taken) {
    if (high_ == std::numeric_limits<std::uint32_t>::max())
      return failure::of(sys_error::overflow);
    std::string name = std::to_string(++high_) + ".msg";
    failure why = file.publish(name);
    if (!why) {
      named_ = true;
      return {};
    }
    bool message_there = why.is(sys_error::exists) &&
                         look_at(dir_ + name).kind == path_kind::regular;
    if (!message_there)
      return why;
  }
  return failure::of(sys_error::exists);
}

// The names of the messages stored reach the disk together.
int MSG::CloseArea() {
  open_ = false;
  if (named_)
    flush_folder(dir_);
  named_ = false;
  return 0;
}

} // namespace tollivan
