// The area control block, compared byte for byte with what the area
// control file must receive.
#include "console/script.h"
#include "maximus/area_file.h"
#include "model/model.h"
#include "one_area.h"
#include "platform/platform.h"

#include "lines.h"
#include "scratch.h"
#include "small_area.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tollivan {
namespace {

// The area of the TESTECHO example.
void testecho() {
  reset_state();
  base.areaname = "TESTECHO";
  base.msgaccess = "NORMAL";
  base.key = "AB";
  base.msginfo = "Test area";
  base.msgname = "TESTECHO";
  base.renum_max = "500";
  base.attrib = "4";
  base.tip = "SQUISH";
  base.bast = "1";
  base.other = "17";
  base.path = "C:\\MSGS";
  tempp.origin = "1";
  tempp.origin1 = "The Example BBS";
}

const std::string testecho_block =
    "\n"
    "Area TESTECHO\n"
    "        MsgAccess       NORMAL/AB\n"
    "        MsgInfo         Test area\n"
    "        MsgName         TESTECHO\n"
    "        Renum Max       500\n"
    "        Public and Private \n"
    "        Type            SQUISH\n"
    "        EchoMail        C:\\MSGS\\TESTECHO\n"
    "        Alias           \n"
    "        Origin          1 The Example BBS\n"
    "End Area\n";

// The Area block of the small area with the given lines in their places.
std::string small_block(const std::string &before_type,
                        const std::string &location, const std::string &after) {
  return "\nArea A\n"
         "        MsgAccess       N/K\n"
         "        MsgInfo         \n"
         "        MsgName         TAG\n" +
         before_type + "        Type            SQUISH\n" + location + "\n" +
         after + "End Area\n";
}

const std::string keep9 = "        Renum Max       9\n";
const std::string local = "        Local           ";

class AreaBlock : public ::testing::Test, protected scratch_dir {};

TEST_F(AreaBlock, TheTestechoExampleGoesOutByteForByte) {
  testecho();
  scripted_console con("");
  close_path(base.path); // as the run does once the area is confirmed
  write_block(path("area.ctl"));
  EXPECT_EQ(read("area.ctl"), native_lines(testecho_block));
  EXPECT_EQ(con.transcript(), "\n\nWriting input to " +
                                  shown_name(path("area.ctl")) + "... Done!\n");
  EXPECT_EQ(base.path, "C:\\MSGS\\"); // closed in place for what follows
}

TEST_F(AreaBlock, EachSettingGivesItsLines) {
  struct block_case {
    const char *what;
    std::function<void()> set;
    std::string block;
  };
  block_case cases[] = {
      {"keys of four blanks: no slash", [] { base.key = "    "; },
       "\nArea A\n        MsgAccess       N    \n"
       "        MsgInfo         \n        MsgName         TAG\n" +
           keep9 + "        Type            SQUISH\n" + local +
           "P\\TAG\nEnd Area\n"},
      {"keys with blanks: the slash and the keys without blanks",
       [] { base.key = " A B "; },
       "\nArea A\n        MsgAccess       N/AB\n"
       "        MsgInfo         \n        MsgName         TAG\n" +
           keep9 + "        Type            SQUISH\n" + local +
           "P\\TAG\nEnd Area\n"},
      {"empty keys: the slash alone", [] { base.key = ""; },
       "\nArea A\n        MsgAccess       N/\n"
       "        MsgInfo         \n        MsgName         TAG\n" +
           keep9 + "        Type            SQUISH\n" + local +
           "P\\TAG\nEnd Area\n"},
      {"empty Messages to Keep", [] { base.renum_max = ""; },
       small_block("        Renum Max       \n", local + "P\\TAG", "")},
      {"option 8: Renum Days after Origin, no Renum Max",
       [] {
         base.other = "87";
         tempp.origin = "2";
         tempp.origin1 = "My BBS";
         tempp.days = "14";
       },
       small_block("", local + "P\\TAG",
                   "        Origin          2 My BBS\n"
                   "        Renum Days      14\n")},
      {"origin: the number of the entry, whatever was typed",
       [] {
         base.other = "7";
         tempp.origin = "+1x";
         tempp.origin1 = "My BBS";
       },
       small_block(keep9, local + "P\\TAG",
                   "        Origin          1 My BBS\n")},
      {"origin: an empty answer is the primary address",
       [] {
         base.other = "7";
         tempp.origin = "";
         tempp.origin1 = "My BBS";
       },
       small_block(keep9, local + "P\\TAG",
                   "        Origin          0 My BBS\n")},
      {"attribute 14", [] { base.attrib = "14"; },
       small_block(keep9 + "        Public Only        \n"
                           "        Public and Private \n",
                   local + "P\\TAG", "")},
      {"attribute 41, same lines", [] { base.attrib = "41"; },
       small_block(keep9 + "        Public Only        \n"
                           "        Public and Private \n",
                   local + "P\\TAG", "")},
      {"attribute 2 and 3", [] { base.attrib = "x32"; },
       small_block(keep9 + "        Private Only       \n"
                           "        Read-Only          \n",
                   local + "P\\TAG", "")},
      {"type 12: EchoMail, then Local with the location",
       [] { base.bast = "12"; },
       small_block(keep9, "        EchoMail        \n" + local + "P\\TAG", "")},
      {"path without separator", [] { base.path = "C:\\MSGS"; },
       small_block(keep9, local + "C:\\MSGS\\TAG", "")},
      {"empty path", [] { base.path = ""; },
       small_block(keep9, local + "\\TAG", "")},
      {"path with slashes", [] { base.path = "/var/msgs"; },
       small_block(keep9, local + "/var/msgs/TAG", "")},
      {"path closed by a slash", [] { base.path = "msgs/"; },
       small_block(keep9, local + "msgs/TAG", "")},
      {"51-character path keeps its separator",
       [] { base.path = std::string(51, 'p'); },
       small_block(keep9, local + std::string(51, 'p') + "\\TAG", "")},
      {"tag longer than 8: the whole tag in the location, as in the tosser",
       [] { base.msgname = "GENERAL.CHAT"; },
       "\nArea A\n        MsgAccess       N/K\n"
       "        MsgInfo         \n        MsgName         GENERAL.CHAT\n" +
           keep9 + "        Type            SQUISH\n" + local +
           "P\\GENERAL.CHAT\nEnd Area\n"},
      {"options 1 and 11: one Alias line", [] { base.other = "1 11"; },
       small_block(keep9, local + "P\\TAG", "        Alias           \n")},
      {"overrides 0: no MsgOverride line",
       [] {
         base.other = "5";
         z1 = 0;
         tempp.over[0] = "Kill Normal/34";
       },
       small_block(keep9, local + "P\\TAG", "")},
      {"overrides 2, in the order entered",
       [] {
         base.other = "5";
         z1 = 2;
         tempp.over[0] = "Kill Normal/34";
         tempp.over[1] = "Read Sysop/100";
         tempp.over[2] = "not counted";
       },
       small_block(keep9, local + "P\\TAG",
                   "        MsgOverride     Kill Normal/34\n"
                   "        MsgOverride     Read Sysop/100\n")},
      {"every option, in the order of the digits",
       [] {
         base.other = "987654321";
         tempp.bar = "QUILB3.BAR";
         z1 = 1;
         tempp.over[0] = "Kill Normal/34";
         tempp.origin = "0";
         tempp.origin1 = "Home";
         tempp.days = "2";
       },
       small_block("", local + "P\\TAG",
                   "        Alias           \n"
                   "        Anonymous       \n"
                   "        High Bit Allowed\n"
                   "        MsgBarricade    QUILB3.BAR\n"
                   "        MsgOverride     Kill Normal/34\n"
                   "        No RealName Kludge\n"
                   "        Origin          0 Home\n"
                   "        Renum Days      2\n"
                   "        Use RealName    \n")},
  };
  int n = 0;
  for (auto &c : cases) {
    small_area('\\');
    c.set();
    std::string name = "case" + std::to_string(n++) + ".ctl";
    scripted_console con("");
    close_path(base.path); // as the run does once the area is confirmed
    write_block(path(name));
    EXPECT_EQ(read(name), native_lines(c.block)) << c.what;
  }
}

TEST_F(AreaBlock, TwoAreasFollowEachOtherSetOffByOneEmptyLine) {
  write("a.ctl", "Area OLD\r\nEnd Area\r\n");
  testecho();
  scripted_console con("");
  close_path(base.path);      // as the run does once the area is confirmed
  write_block(path("A.CTL")); // named in upper case: the existing file
  small_area('\\');
  close_path(base.path); // as the run does once the area is confirmed
  write_block(path("A.CTL"));
  EXPECT_EQ(
      read("a.ctl"),
      "Area OLD\r\nEnd Area\r\n" +
          dos_lines(testecho_block + small_block(keep9, local + "P\\TAG", "")));
  EXPECT_EQ(names(), std::vector<std::string>{"a.ctl"});
}

TEST_F(AreaBlock, AFileThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  struct {
    std::string name, shown;
  } cases[] = {
#ifndef _WIN32 // a device and a FIFO nobody reads: refused, not waited for
      {"/dev/full", "/dev/full... Failed: not a regular file\n"},
      {path("fifo"),
       shown_name(path("fifo")) + "... Failed: not a regular file\n"},
#endif
      {path("missing/a.ctl"), shown_name(path("missing/a.ctl")) +
                                  "... Failed: No such file or directory\n"},
      {path(""), shown_name(path("")) + "... Failed: Is a directory\n"},
  };
#ifndef _WIN32
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
#endif
  for (auto &c : cases) {
    testecho();
    scripted_console con("");
    block_written = true;
    write_block(c.name);
    EXPECT_EQ(con.transcript(), "\n\nWriting input to " + c.shown);
    EXPECT_FALSE(block_written);
    EXPECT_EQ(run_status(), 5);
  }
#ifndef _WIN32
  EXPECT_EQ(names(), std::vector<std::string>{"fifo"});
#else
  EXPECT_TRUE(names().empty());
#endif
}

} // namespace
} // namespace tollivan
