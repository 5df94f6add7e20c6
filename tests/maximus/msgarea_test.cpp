// The MsgArea block that an area control file of Maximus 3 blocks receives,
// byte for byte, and what decides between it and the Area block.
#include "console/script.h"
#include "maximus/area_file.h"
#include "model/model.h"
#include "one_area.h"

#include "lines.h"
#include "scratch.h"
#include "small_area.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tollivan {
namespace {

const std::string existing = "MsgArea OLD\n        Tag             OLD\n"
                             "End MsgArea\n";

// The block of the small area with the given lines in their places.
std::string block(const std::string &name, const std::string &acs,
                  const std::string &desc, const std::string &style,
                  const std::string &renum, const std::string &after = "") {
  return "\nMsgArea " + name + "\n        ACS             " + acs +
         "\n        Desc            " + desc +
         "\n        Tag             TAG\n        Path            P/TAG\n"
         "        Style           " +
         style + "\n        " + renum + "\n" + after + "End MsgArea\n";
}

std::string plain(const std::string &style = "Squish Local",
                  const std::string &after = "") {
  return block("A", "N/K", "", style, "Renum Max       9", after);
}

class MsgAreaBlock : public ::testing::Test, protected scratch_dir {};

TEST_F(MsgAreaBlock, EachSettingGivesItsLine) {
  struct block_case {
    const char *what;
    std::function<void()> set;
    std::string block;
  };
  block_case cases[] = {
      {"the small area", [] {}, plain()},
      {"keys of blanks: the level alone", [] { base.key = "    "; },
       block("A", "N", "", "Squish Local", "Renum Max       9")},
      {"empty keys: the level alone", [] { base.key = ""; },
       block("A", "N", "", "Squish Local", "Renum Max       9")},
      {"keys with blanks: joined", [] { base.key = " A B "; },
       block("A", "N/AB", "", "Squish Local", "Renum Max       9")},
      {"dotted base name: underscores", [] { base.areaname = "GEN.CHAT.X"; },
       block("GEN_CHAT_X", "N/K", "", "Squish Local", "Renum Max       9")},
      {"% and ; in the description: blanks",
       [] { base.msginfo = "50% off; today"; },
       block("A", "N/K", "50  off  today", "Squish Local",
             "Renum Max       9")},
      {"option 8: Renum Days instead of Renum Max",
       [] {
         base.other = "8";
         tempp.days = "14";
       },
       block("A", "N/K", "", "Squish Local", "Renum Days      14")},
      {"*.MSG EchoMail and Local",
       [] {
         base.tip = "*.MSG";
         base.bast = "12";
       },
       plain("*.MSG Echo Local")},
      {"format as typed in the configuration", [] { base.tip = "Squish"; },
       plain()},
      {"attribute 14: Pub once", [] { base.attrib = "14"; },
       plain("Squish Local Pub Pvt")},
      {"attribute 41: the same order", [] { base.attrib = "41"; },
       plain("Squish Local Pub Pvt")},
      {"attribute 3", [] { base.attrib = "3"; },
       plain("Squish Local ReadOnly")},
      {"attribute 24: Pvt first, then Pub", [] { base.attrib = "24"; },
       plain("Squish Local Pvt Pub")},
      {"attribute 4321", [] { base.attrib = "4321"; },
       plain("Squish Local Pub Pvt ReadOnly")},
      {"options 1 2 3 6 9 as Style words, each once",
       [] { base.other = "9 6 3 2 1 11"; },
       plain("Squish Local Alias Anon HiBit NoNameKludge RealName")},
      {"option 4: the message menu's barricade",
       [] {
         base.other = "4";
         tempp.bar = "QUILB3.BAR";
       },
       plain("Squish Local", "        Barricade       MESSAGE QUILB3.BAR\n")},
      {"option 5: known option types translated, others kept as comments",
       [] {
         base.other = "5";
         z1 = 5;
         tempp.over[0] = "Kill Normal/34";
         tempp.over[1] = "  REPLY_AREA  Sysop";
         tempp.over[2] = "list Normal/1 L";
         tempp.over[3] = "Read Sysop/100";
         tempp.over[4] = "";
         tempp.over[5] = "Enter not counted";
       },
       plain("Squish Local",
             "        Override        MESSAGE msg_kill Normal/34\n"
             "        Override        MESSAGE msg_reply_area Sysop\n"
             "        Override        MESSAGE msg_list Normal/1 L\n"
             "%       MsgOverride     Read Sysop/100\n"
             "%       MsgOverride     \n")},
      {"option 5 with no entries",
       [] {
         base.other = "5";
         z1 = 0;
         tempp.over[0] = "Kill Normal/34";
       },
       plain()},
      {"option 7: the entry's address twice",
       [] {
         base.other = "7";
         tempp.origin = "1";
         tempp.origin1 = "My BBS; the best";
       },
       plain("Squish Local",
             "        Origin          1:2/5 1:2/5 My BBS  the best\n")},
      {"option 7 with no such entry: the default addresses",
       [] {
         base.other = "7";
         tempp.origin = "5";
         tempp.origin1 = "My BBS";
       },
       plain("Squish Local", "        Origin          . . My BBS\n")},
  };
  int n = 0;
  for (auto &c : cases) {
    small_area('/');
    c.set();
    std::string name = "case" + std::to_string(n++) + ".ctl";
    write(name, existing);
    scripted_console con("");
    close_path(base.path); // as the run does once the area is confirmed
    write_block(path(name));
    EXPECT_EQ(read(name), existing + c.block) << c.what;
  }
}

TEST_F(MsgAreaBlock, TheFileDecidesTheDialectAndTheLineEnd) {
  const std::string area = dos_lines("\nArea A\n        MsgAccess       N/K\n");
  const std::string msgarea =
      dos_lines("\nMsgArea A\n        ACS             N/K\n");
  const std::string native_msgarea =
      native_lines("\nMsgArea A\n        ACS             N/K\n");
  struct {
    const char *what;
    std::string content;
    std::string starts; // what the appended block starts with
  } cases[] = {
      // A new file and one without a line end get the system's own.
      {"a new file", "",
       native_lines("\nArea A\n        MsgAccess       N/K\n")},
      {"no line end", "MsgArea X", native_msgarea},
      {"CR LF", "MsgArea X\r\nEnd MsgArea\r\n", msgarea},
      {"LF", "\tmsgarea X\n", "\nMsgArea A\n        ACS             N/K\n"},
      {"a file area", "FileArea X\r\n", msgarea},
      {"a message division", "MSGDIVISIONBEGIN d 0 x y\r\n", msgarea},
      {"a file division", "  FileDivisionBegin d\r\n", msgarea},
      {"an Area line wins", "MsgArea X\r\nEnd MsgArea\r\n  AREA Y\r\n", area},
      {"comments are not looked at",
       "% MsgArea X\r\n;MsgArea Y\r\n   % FileArea Z\r\n", area},
      {"a word that only begins like a keyword", "MsgAreas X\r\n", area},
      {"a LF file of Area blocks", "Area X\nEnd Area\n",
       "\nArea A\n        MsgAccess       N/K\n"},
  };
  int n = 0;
  for (auto &c : cases) {
    small_area('/');
    std::string name = "d" + std::to_string(n++) + ".ctl";
    if (!c.content.empty())
      write(name, c.content);
    scripted_console con("");
    close_path(base.path); // as the run does once the area is confirmed
    write_block(path(name));
    std::string got = read(name);
    EXPECT_EQ(got.substr(c.content.size(), c.starts.size()), c.starts)
        << c.what;
    // One line end throughout the block.
    std::string appended = got.substr(c.content.size());
    auto count = [&](const std::string &s) {
      std::size_t k = 0;
      for (std::size_t at = appended.find(s); at != std::string::npos;
           at = appended.find(s, at + 1))
        ++k;
      return k;
    };
    bool crlf = c.starts.starts_with("\r\n");
    EXPECT_EQ(count("\r\n"), crlf ? count("\n") : 0) << c.what;
    EXPECT_EQ(count("\r"), count("\r\n")) << c.what;
  }
}

} // namespace
} // namespace tollivan
