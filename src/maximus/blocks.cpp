// The area control block, appended to the area control file for every area
// confirmed in the form: "Area" ... "End Area" (Maximus 2), or, for a file
// that already holds Maximus 3 blocks, "MsgArea" ... "End MsgArea".
//
// Each keyword line opens with the line break that ends the line before and
// puts its value in column 25. The base location is the closed path and the
// whole echo tag, the same file the tosser lines name: in an Area block it
// carries on the EchoMail or Local line, in a MsgArea block it is the Path.
#include "maximus/area_file.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tollivan {

namespace {

// Room for a whole block, so that it is built without growing.
constexpr std::size_t block_room = 640;

// What follows the access level: "/" and the keys without their blanks, or,
// for keys of blanks only (no Keys line in the configuration), those blanks.
// Keys with a blank inside would otherwise run into the access level.
std::string joined_keys(const newarea &v) {
  std::string keys = v.key.str();
  if (keys.find_first_not_of(' ') == std::string::npos && !keys.empty())
    return keys;
  std::erase(keys, ' ');
  return "/" + keys;
}

// In a MsgArea block a "%" or a ";" ends the line: in free text each is
// written as a blank.
std::string uncommented(std::string_view s) {
  std::string out(s);
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '%' || c == ';'; }, ' ');
  return out;
}

// The message menu's option types, which an Override line names.
constexpr std::string_view option_types[] = {
    "msg_kill",     "msg_reply",     "msg_enter",      "msg_forward",
    "msg_list",     "msg_scan",      "msg_browse",     "msg_change",
    "msg_upload",   "msg_xport",     "msg_hurl",       "msg_tag",
    "msg_inquire",  "msg_area",      "msg_checkmail",  "msg_reply_area",
    "msg_kludges",  "msg_unreceive", "msg_edit_user",  "msg_current",
    "msg_restrict", "msg_track",     "msg_upload_qwk", "msg_download_attach",
};

// An override entry ("Kill Normal/34") as an Override of the message menu,
// or, when its command has no option type, as a comment that keeps the
// entry for the sysop to translate.
std::string override_line(std::string_view entry) {
  auto [command, rest] = next_word(entry);
  rest.remove_prefix(std::min(rest.find_first_not_of(blanks), rest.size()));
  std::string type = "msg_" + lower(command);
  if (!command.empty() &&
      std::find(std::begin(option_types), std::end(option_types), type) !=
          std::end(option_types))
    return "\n        Override        MESSAGE " + type + " " +
           std::string(rest);
  return "\n%       MsgOverride     " + std::string(entry);
}

// The Style words, each once: base format, kind, attributes, options.
std::string style_words(const newarea &v) {
  std::vector<std::string_view> words;
  auto add = [&](std::string_view w) {
    if (std::find(words.begin(), words.end(), w) == words.end())
      words.push_back(w);
  };
  add(squish_base(v) ? "Squish" : "*.MSG");
  if (has(v.bast, '1'))
    add("Echo");
  if (has(v.bast, '2'))
    add("Local");
  if (has(v.attrib, '1'))
    add("Pub");
  if (has(v.attrib, '2'))
    add("Pvt");
  if (has(v.attrib, '3'))
    add("ReadOnly");
  if (has(v.attrib, '4')) {
    add("Pub");
    add("Pvt");
  }
  static constexpr std::pair<char, std::string_view> options[] = {
      {'1', "Alias"},        {'2', "Anon"},     {'3', "HiBit"},
      {'6', "NoNameKludge"}, {'9', "RealName"},
  };
  for (auto [digit, word] : options)
    if (has(v.other, digit))
      add(word);
  std::string joined;
  for (std::string_view w : words) {
    if (!joined.empty())
      joined += ' ';
    joined += w;
  }
  return joined;
}

} // namespace

std::string area_block(const area_def &a) {
  const newarea &v = a.values;
  const temp &t = a.details;
  std::string b;
  b.reserve(block_room);
  b = "\nArea ";
  b += v.areaname;
  b += "\n        MsgAccess       ";
  b += v.msgaccess;
  b += joined_keys(v);
  b += "\n        MsgInfo         ";
  b += v.msginfo;
  b += "\n        MsgName         ";
  b += v.msgname;
  if (!has(v.other, '8')) {
    b += "\n        Renum Max       ";
    b += v.renum_max;
  }
  if (has(v.attrib, '1'))
    b += "\n        Public Only        ";
  if (has(v.attrib, '2'))
    b += "\n        Private Only       ";
  if (has(v.attrib, '3'))
    b += "\n        Read-Only          ";
  if (has(v.attrib, '4'))
    b += "\n        Public and Private ";
  b += "\n        Type            ";
  b += v.tip;
  if (has(v.bast, '1'))
    b += "\n        EchoMail        ";
  if (has(v.bast, '2'))
    b += "\n        Local           ";
  b += base_location(a);
  if (has(v.other, '1'))
    b += "\n        Alias           ";
  if (has(v.other, '2'))
    b += "\n        Anonymous       ";
  if (has(v.other, '3'))
    b += "\n        High Bit Allowed";
  if (has(v.other, '4')) {
    b += "\n        MsgBarricade    ";
    b += t.bar;
  }
  if (has(v.other, '5')) {
    int count = std::min(a.overrides, static_cast<int>(t.over.size()));
    for (int i = 0; i < count; ++i) {
      b += "\n        MsgOverride     ";
      b += t.over[static_cast<std::size_t>(i)];
    }
  }
  if (has(v.other, '6'))
    b += "\n        No RealName Kludge";
  if (has(v.other, '7')) {
    b += "\n        Origin          ";
    b += std::to_string(leading_number(t.origin));
    b += " ";
    b += t.origin1;
  }
  if (has(v.other, '8')) {
    b += "\n        Renum Days      ";
    b += t.days;
  }
  if (has(v.other, '9'))
    b += "\n        Use RealName    ";
  b += "\nEnd Area\n";
  return b;
}

std::string msgarea_block(const area_def &a, std::string_view name) {
  const newarea &v = a.values;
  const temp &t = a.details;
  std::string b;
  b.reserve(block_room);
  b = "\nMsgArea ";
  b += name;
  b += "\n        ACS             ";
  b += v.msgaccess;
  std::string keys = v.key.str();
  std::erase(keys, ' ');
  if (!keys.empty())
    b += "/" + keys;
  b += "\n        Desc            ";
  b += uncommented(v.msginfo);
  b += "\n        Tag             ";
  b += v.msgname;
  b += "\n        Path            ";
  b += base_location(a);
  b += "\n        Style           ";
  b += style_words(v);
  if (has(v.other, '8')) {
    b += "\n        Renum Days      ";
    b += t.days;
  } else {
    b += "\n        Renum Max       ";
    b += v.renum_max;
  }
  if (has(v.other, '4')) {
    b += "\n        Barricade       MESSAGE ";
    b += t.bar;
  }
  if (has(v.other, '5')) {
    int count = std::min(a.overrides, static_cast<int>(t.over.size()));
    for (int i = 0; i < count; ++i)
      b += override_line(t.over[static_cast<std::size_t>(i)]);
  }
  if (has(v.other, '7')) {
    // The entry's own address as both the origin and the seen-by address.
    std::string address =
        a.entry && !a.entry->node.empty() ? a.entry->node.str() : ".";
    b += "\n        Origin          ";
    b += address + " " + address + " ";
    b += uncommented(t.origin1);
  }
  b += "\nEnd MsgArea\n";
  return b;
}

std::string block_name(std::string_view areaname, const known_file &ctl) {
  std::string name(areaname);
  if (ctl.msgarea)
    std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

std::string block_for(const area_def &a, const known_file &ctl) {
  return ctl.msgarea ? msgarea_block(a, block_name(a.values.areaname, ctl))
                     : area_block(a);
}

} // namespace tollivan
