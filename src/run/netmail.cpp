#include "run/netmail.h"

#include "console/console.h"
#include "model/model.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <unordered_set>

namespace tollivan {

namespace {

// The leaf of a file's path: "15.msg".
std::string_view leaf_of(std::string_view file) {
  return file.substr(leaf_start(file));
}

std::string two(int n) {
  char s[8];
  std::snprintf(s, sizeof s, "%02d", n % 100);
  return s;
}

} // namespace

netmail_read read_netmail(std::string_view folder,
                          std::span<const uplink> uplinks,
                          std::string_view from) {
  netmail_read out;
  result<std::vector<numbered_message>> area = read_area(folder);
  if (!area) {
    out.failure =
        "Can't read " + shown_name(folder) + ": " + area.error().text();
    return out;
  }
  std::vector<stored_text> messages;
  std::vector<const numbered_message *> of;
  messages.reserve(area->size());
  for (numbered_message &n : *area) {
    if (!n.message) {
      out.unreadable.push_back(shown_name(n.file) + ": " +
                               n.message.error().text());
      continue;
    }
    if (std::optional<own_request> r =
            own_request_of(*n.message, uplinks, from)) {
      r->file = n.file;
      r->number = n.number;
      out.requests.push_back(std::move(*r));
      continue;
    }
    messages.push_back(std::move(*n.message));
    of.push_back(&n);
  }
  for (reply &r : join_parts(messages, uplinks)) {
    if (r.kind == reply_kind::not_reply)
      continue;
    found_reply f;
    for (std::size_t i : r.parts)
      f.files.push_back(of[i]->file);
    f.number = of[r.parts.front()]->number;
    f.said = std::move(r);
    out.replies.push_back(std::move(f));
  }
  return out;
}

std::vector<const found_reply *> newest_first(const netmail_read &n) {
  std::vector<const found_reply *> out;
  for (const found_reply &f : n.replies)
    out.push_back(&f);
  std::stable_sort(out.begin(), out.end(),
                   [](const found_reply *a, const found_reply *b) {
                     bool sa = a->said.kind == reply_kind::security,
                          sb = b->said.kind == reply_kind::security;
                     return std::tie(sa, a->said.date, a->number) >
                            std::tie(sb, b->said.date, b->number);
                   });
  return out;
}

std::string kind_shown(const reply &r) {
  std::string out;
  switch (r.kind) {
  case reply_kind::not_reply:
    out = "no reply";
    break;
  case reply_kind::available:
    out = "list of available echoes";
    break;
  case reply_kind::linked:
    out = "list of linked echoes";
    break;
  case reply_kind::unlinked:
    out = "list of unlinked echoes";
    break;
  case reply_kind::results:
    out = "results of + and - lines";
    break;
  case reply_kind::results_and_list:
    out = "results and list of linked echoes";
    break;
  case reply_kind::security:
    out = "security violation: " + outside_text(r.violation);
    break;
  case reply_kind::notice:
    out = "help or notice";
    break;
  case reply_kind::file_areas:
    out = "file areas, not read";
    break;
  }
  if (!r.complete)
    out += ", a part missing";
  else if (r.parts.size() > 1)
    out += ", " + std::to_string(r.parts.size()) + " parts";
  return out;
}

std::string_view robot_shown(robot r) {
  switch (r) {
  case robot::none:
    break;
  case robot::hpt:
    return "hpt";
  case robot::htick:
    return "htick";
  case robot::sbbsecho:
    return "SBBSecho";
  case robot::crashmail:
    return "CrashMail";
  }
  return "?";
}

std::size_t echoes_named(const reply &r) {
  std::unordered_set<std::string> tags;
  for (const listed_area &a : r.list)
    tags.insert(upper(a.tag));
  for (const tag_result &t : r.results)
    tags.insert(upper(t.tag));
  return tags.size();
}

std::string aligned(const std::vector<std::vector<std::string>> &rows,
                    std::string_view indent) {
  std::vector<std::size_t> width;
  for (const std::vector<std::string> &row : rows)
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
      if (width.size() <= i)
        width.resize(i + 1, 0);
      width[i] = std::max(width[i], row[i].size());
    }
  std::string out;
  for (const std::vector<std::string> &row : rows) {
    std::string line(indent);
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      if (i + 1 < row.size())
        line += std::string(width[i] - row[i].size() + 2, ' ');
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

std::string hub_shown(int entry) {
  return std::string(trim(fido[static_cast<std::size_t>(entry)].hub.view()));
}

std::string unreadable_notes(const std::vector<std::string> &unreadable) {
  std::string out;
  for (const std::string &u : unreadable)
    out += "Note: Can't read " + u + "\n";
  return out;
}

std::string day_shown(const reply_date &d) {
  if (d.year == 0)
    return "no date";
  return std::to_string(d.year) + "-" + two(d.month) + "-" + two(d.day);
}

std::string date_shown(const reply_date &d) {
  if (d.year == 0)
    return "no date";
  return day_shown(d) + " " + two(d.hour) + ":" + two(d.minute);
}

std::string places_shown(const found_reply &f) {
  const reply &r = f.said;
  std::string out;
  bool one = f.files.size() == 1;
  if (one)
    out = r.first_not_understood.size() == 1 ? "line " : "lines ";
  std::size_t k = 0;
  for (const line_at &l : r.first_not_understood) {
    if (k++ > 0)
      out += ", ";
    if (!one) {
      auto part = std::find(r.parts.begin(), r.parts.end(), l.message);
      std::size_t p = static_cast<std::size_t>(part - r.parts.begin());
      if (p < f.files.size())
        out += shown_name(leaf_of(f.files[p])) + " line ";
    }
    out += std::to_string(l.line);
  }
  if (r.not_understood > r.first_not_understood.size())
    out += ", ...";
  return out;
}

} // namespace tollivan
