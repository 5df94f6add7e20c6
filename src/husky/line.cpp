// The line that announces a new area to a Husky tosser: an EchoArea or a
// LocalArea line, appended to the file of the configuration's last area
// line. Every word of it is one fidoconfig takes, whichever of the
// configuration's branches it reads; what it would refuse or misread is
// left out with a note, and where no correct line can be written none is.
#include "husky/husky.h"

#include "model/model.h"
#include "platform/platform.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

namespace {

// The description as fidoconfig reads it back between double quotes: it has
// no escape for a quote, runs a backquoted command and expands a bracketed
// variable even there, and takes any of the comment characters `comments`
// with blanks on both sides for the start of a comment, so those are
// written otherwise.
std::string quoted(std::string_view text, std::string_view comments) {
  std::string out = "\"";
  for (char c : text) {
    if (is_blank(c) && comments.find(out.back()) != std::string_view::npos &&
        out.size() > 2 && is_blank(out[out.size() - 2]))
      continue;
    switch (c) {
    case '"':
    case '`':
      c = '\'';
      break;
    case '[':
      c = '(';
      break;
    case ']':
      c = ')';
      break;
    default:
      break;
    }
    out += c;
  }
  return out + "\"";
}

// The keep rule `option` with the number `value`, none for an empty value.
// fidoconfig reads a number with a leading 0 as octal and refuses one with
// anything but digits, so the zeros are left out, and such a value with them.
void keep_rule(std::string_view option, std::string_view value,
               std::string &line, std::vector<std::string> &notes) {
  if (value.empty())
    return;
  if (value.find_first_not_of("0123456789") != std::string_view::npos) {
    notes.push_back(std::string(option) + " " + std::string(value) +
                    " is not a number Husky can read; it is left out");
    return;
  }
  std::size_t digits = std::min(value.find_first_not_of('0'), value.size() - 1);
  line += " " + std::string(option) + " " + std::string(value.substr(digits));
}

bool listed(const std::vector<std::string> &list, std::string_view address) {
  return std::find(list.begin(), list.end(), husky_address(address)) !=
         list.end();
}

} // namespace

husky_entry husky_line(const area_def &a, const known_file &config) {
  const newarea &area = a.values;
  const fidonet *entry = a.entry;
  husky_entry out;
  const husky_facts &h = config.husky;
  std::string name = shown_name(config.name);
  out.notes = h.unfollowed;
  // Areas that cannot be seen may define the tag already.
  if (!h.unfollowed.empty()) {
    out.notes.push_back("no line is added to " + name +
                        " while an include is not followed");
    return out;
  }
  if (config.tags.contains(upper(area.msgname)))
    return out;
  // fidoconfig reads a line there only in some branch.
  if (h.target_in_block) {
    out.notes.push_back(shown_name(h.target) +
                        " ends inside a conditional block; no line is added "
                        "to it");
    return out;
  }
  // fidoconfig takes a word that is the comment character for a comment,
  // and takes the quotes off a word that starts and ends with one.
  auto quoted_word = [](std::string_view w) {
    return w.size() >= 2 && w.front() == '"' && w.back() == '"';
  };
  std::string_view tag = area.msgname.view();
  if ((tag.size() == 1 && h.comments.find(tag[0]) != std::string::npos) ||
      quoted_word(tag)) {
    out.notes.push_back(std::string(tag) +
                        " is not a tag Husky can read; no line is added to " +
                        name);
    return out;
  }

  bool echo = has(area.bast, '1');
  if (echo && !h.passthrough.empty()) {
    out.notes.push_back("EchoAreaDefaults in " + shown_name(h.passthrough) +
                        " makes every new echo passthrough: no line is "
                        "added, and the BBS area will get no mail");
    return out;
  }

  // Before the confirmation the path may not be closed yet: the base file
  // closes it.
  bool squish = squish_base(area);
  std::string base = base_file(a);
  if (base.find_first_of(path_separators()) == std::string::npos ||
      base.find_first_of("`[] \t") != std::string::npos || quoted_word(base)) {
    out.notes.push_back(base +
                        " is not a path Husky can read; no line is "
                        "added to " +
                        name);
    return out;
  }

  std::string l = echo ? "EchoArea " : "LocalArea ";
  l += area.msgname.str() + " " + base;
  l += squish ? " -b Squish" : " -b Msg";
  if (echo && entry && !entry->node.empty()) {
    if (listed(h.addresses, entry->node))
      l += " -a " + entry->node.str();
    else
      out.notes.push_back(entry->node.str() + " is not an address in " + name +
                          "; the area takes the main address");
  }
  bool days = has(area.other, '8');
  keep_rule(days ? "-p" : "-$m",
            days ? a.details.days.view() : area.renum_max.view(), l, out.notes);
  if (!area.msginfo.empty())
    l += " -d " + quoted(area.msginfo, h.comments);
  // A link that the defaults give every echo already would be subscribed
  // twice.
  if (echo && entry && !entry->hub.empty()) {
    if (!listed(h.links, entry->hub))
      out.notes.push_back(entry->hub.str() + " is not a link in " + name +
                          "; the area gets no link");
    else if (!listed(h.default_links, entry->hub))
      l += " " + entry->hub.str();
  }
  out.line = l + "\n";
  return out;
}

int husky_line_breaks(std::string_view tail) {
  if (tail.empty())
    return 0;
  int breaks = 0;
  if (tail.back() == '\n')
    tail.remove_suffix(1);
  else
    breaks = 1;
  while (!tail.empty() && tail.back() == '\r')
    tail.remove_suffix(1);
  if (tail.size() >= 2 && tail.back() == '\\' && tail[tail.size() - 2] == ' ')
    ++breaks;
  return breaks;
}

} // namespace tollivan
