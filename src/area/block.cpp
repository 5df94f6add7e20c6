// The area control block, appended to the area control file for every area
// confirmed in the form: "Area" ... "End Area" (Maximus 2), or, for a file
// that already holds Maximus 3 blocks, "MsgArea" ... "End MsgArea".
//
// Each keyword line opens with the line break that ends the line before and
// puts its value in column 25. The base location is the closed path and the
// whole echo tag, the same file the tosser lines name: in an Area block it
// carries on the EchoMail or Local line, in a MsgArea block it is the Path.
#include "area/append.h"
#include "area/area.h"
#include "area/known.h"

#include "console/console.h"
#include "model/model.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tollivan {

namespace {

// What follows the access level: "/" and the keys without their blanks, or,
// for keys of blanks only (no Keys line in the configuration), those blanks.
// Keys with a blank inside would otherwise run into the access level.
std::string joined_keys() {
  std::string keys = base.key.str();
  if (keys.find_first_not_of(' ') == std::string::npos && !keys.empty())
    return keys;
  std::erase(keys, ' ');
  return "/" + keys;
}

// The block of the area held in `base` and `tempp`, line feeds for breaks;
// `base.path` is already closed.
std::string area_block() {
  std::string b = "\nArea ";
  b += base.areaname;
  b += "\n        MsgAccess       ";
  b += base.msgaccess;
  b += joined_keys();
  b += "\n        MsgInfo         ";
  b += base.msginfo;
  b += "\n        MsgName         ";
  b += base.msgname;
  if (!has(base.other, '8')) {
    b += "\n        Renum Max       ";
    b += base.renum_max;
  }
  if (has(base.attrib, '1'))
    b += "\n        Public Only        ";
  if (has(base.attrib, '2'))
    b += "\n        Private Only       ";
  if (has(base.attrib, '3'))
    b += "\n        Read-Only          ";
  if (has(base.attrib, '4'))
    b += "\n        Public and Private ";
  b += "\n        Type            ";
  b += base.tip;
  if (has(base.bast, '1'))
    b += "\n        EchoMail        ";
  if (has(base.bast, '2'))
    b += "\n        Local           ";
  b += base.path;
  b += base.msgname;
  if (has(base.other, '1'))
    b += "\n        Alias           ";
  if (has(base.other, '2'))
    b += "\n        Anonymous       ";
  if (has(base.other, '3'))
    b += "\n        High Bit Allowed";
  if (has(base.other, '4')) {
    b += "\n        MsgBarricade    ";
    b += tempp.bar;
  }
  if (has(base.other, '5')) {
    int count = std::min(z1, static_cast<int>(tempp.over.size()));
    for (int i = 0; i < count; ++i) {
      b += "\n        MsgOverride     ";
      b += tempp.over[static_cast<std::size_t>(i)];
    }
  }
  if (has(base.other, '6'))
    b += "\n        No RealName Kludge";
  if (has(base.other, '7')) {
    b += "\n        Origin          ";
    b += std::to_string(origin_index());
    b += " ";
    b += tempp.origin1;
  }
  if (has(base.other, '8')) {
    b += "\n        Renum Days      ";
    b += tempp.days;
  }
  if (has(base.other, '9'))
    b += "\n        Use RealName    ";
  b += "\nEnd Area\n";
  return b;
}

// In a MsgArea block a "%" or a ";" ends the line: in free text each is
// written as a blank.
std::string uncommented(std::string_view s) {
  std::string out(s);
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '%' || c == ';'; }, ' ');
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char &c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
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
  std::string_view rest = entry;
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  std::size_t end = std::min(rest.find(' '), rest.size());
  std::string type = "msg_" + lower(rest.substr(0, end));
  rest.remove_prefix(end);
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  if (end > 0 && std::find(std::begin(option_types), std::end(option_types),
                           type) != std::end(option_types))
    return "\n        Override        MESSAGE " + type + " " +
           std::string(rest);
  return "\n%       MsgOverride     " + std::string(entry);
}

// The Style words, each once: base format, kind, attributes, options.
std::string style_words() {
  std::vector<std::string_view> words;
  auto add = [&](std::string_view w) {
    if (std::find(words.begin(), words.end(), w) == words.end())
      words.push_back(w);
  };
  add(squish_base() ? "Squish" : "*.MSG");
  if (has(base.bast, '1'))
    add("Echo");
  if (has(base.bast, '2'))
    add("Local");
  if (has(base.attrib, '1'))
    add("Pub");
  if (has(base.attrib, '2'))
    add("Pvt");
  if (has(base.attrib, '3'))
    add("ReadOnly");
  if (has(base.attrib, '4')) {
    add("Pub");
    add("Pvt");
  }
  static constexpr std::pair<char, std::string_view> options[] = {
      {'1', "Alias"},        {'2', "Anon"},     {'3', "HiBit"},
      {'6', "NoNameKludge"}, {'9', "RealName"},
  };
  for (auto [digit, word] : options)
    if (has(base.other, digit))
      add(word);
  std::string joined;
  for (std::string_view w : words) {
    if (!joined.empty())
      joined += ' ';
    joined += w;
  }
  return joined;
}

// The MsgArea block of the area; `base.path` is already closed.
std::string msgarea_block(const known_file &ctl) {
  std::string b = "\nMsgArea ";
  b += block_name(ctl);
  b += "\n        ACS             ";
  b += base.msgaccess;
  std::string keys = base.key.str();
  std::erase(keys, ' ');
  if (!keys.empty())
    b += "/" + keys;
  b += "\n        Desc            ";
  b += uncommented(base.msginfo);
  b += "\n        Tag             ";
  b += base.msgname;
  b += "\n        Path            ";
  b += base.path;
  b += base.msgname;
  b += "\n        Style           ";
  b += style_words();
  if (has(base.other, '8')) {
    b += "\n        Renum Days      ";
    b += tempp.days;
  } else {
    b += "\n        Renum Max       ";
    b += base.renum_max;
  }
  if (has(base.other, '4')) {
    b += "\n        Barricade       MESSAGE ";
    b += tempp.bar;
  }
  if (has(base.other, '5')) {
    int count = std::min(z1, static_cast<int>(tempp.over.size()));
    for (int i = 0; i < count; ++i)
      b += override_line(tempp.over[static_cast<std::size_t>(i)]);
  }
  if (has(base.other, '7')) {
    // The entry's own address as both the origin and the seen-by address.
    fidonet *entry = origin_entry();
    std::string address =
        entry && !entry->node.empty() ? entry->node.str() : ".";
    b += "\n        Origin          ";
    b += address + " " + address + " ";
    b += uncommented(tempp.origin1);
  }
  b += "\nEnd MsgArea\n";
  return b;
}

} // namespace

std::string block_name(const known_file &ctl) {
  std::string name = base.areaname.str();
  if (ctl.msgarea)
    std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

void write_msg(const std::string &fname, int) {
  close_path(base.path);
  known_file &ctl = known_as(fname, file_kind::area_control);
  console_write("\n\nWriting input to ");
  console_write(upper(fname));
  console_write("...");
  std::string block = ctl.msgarea ? msgarea_block(ctl) : area_block();
  if (append_to_file(fname, block, ctl.crlf, handle)) {
    ctl.tags.added.insert(upper(base.msgname));
    ctl.names.added.insert(upper(block_name(ctl)));
  }
}

} // namespace tollivan
