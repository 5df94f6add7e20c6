// The tosser's lines: the EchoArea line and the area list line, byte for
// byte.
#include "console/script.h"
#include "maximus/area_file.h"
#include "model/model.h"
#include "one_area.h"
#include "platform/platform.h"

#include "lines.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tollivan {
namespace {

// The area of the examples: TESTECHO, Squish, EchoMail, attribute typed 1.
void testecho() {
  reset_state();
  block_written = true; // as after the area's block went out
  base.areaname = "TESTECHO";
  base.msgname = "TESTECHO";
  base.renum_max = "500";
  base.attrib = "1";
  tempp.attrib = "1";
  base.tip = "SQUISH";
  base.bast = "1";
  base.path = "C:\\MSGS";
  tempp.origin = "0";
  fido[0].node = "1:2/3";
  fido[0].hub = "1:2/4";
}

class TosserLines : public ::testing::Test, protected scratch_dir {
protected:
  // Both lines of the area in `base`, as their files receive them.
  std::pair<std::string, std::string> lines() {
    scripted_console con("");
    std::string tag = std::to_string(n_++);
    close_path(base.path); // as the run does once the area is confirmed
    write_echoarea_line(path("squish" + tag));
    write_areas_line(path("areas" + tag));
    return {read("squish" + tag), read("areas" + tag)};
  }

private:
  int n_ = 0;
};

TEST_F(TosserLines, TheExamplesGoOutByteForByte) {
  testecho();
  scripted_console con("");
  close_path(base.path); // as the run does once the area is confirmed
  write_echoarea_line(path("SQUISH.CFG"));
  write_areas_line(path("AREAS.BBS"));
  EXPECT_EQ(read("SQUISH.CFG"),
            native_lines("\nEchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M500 -s  "
                         "-p1:2/3 1:2/4\n"));
  EXPECT_EQ(read("AREAS.BBS"),
            native_lines("\n$C:\\MSGS\\TESTECHO TESTECHO 1:2/4\n"));
  EXPECT_EQ(con.transcript(),
            "Writing input to " + shown_name(path("SQUISH.CFG")) +
                "... Done!\nWriting input to " + shown_name(path("AREAS.BBS")) +
                "... Done!\n");

  testecho();
  base.bast = "2";
  base.tip = "*.MSG";
  base.other = "8";
  tempp.days = "14";
  base.attrib = "";
  tempp.attrib = "";
  auto [echoarea, areas] = lines();
  EXPECT_EQ(echoarea,
            native_lines("\nEchoArea TESTECHO C:\\MSGS\\TESTECHO\\ \n"));
  EXPECT_EQ(areas, native_lines("\nC:\\MSGS\\TESTECHO TESTECHO \n"));
}

TEST_F(TosserLines, EachSettingChangesItsPart) {
  struct line_case {
    const char *what;
    std::function<void()> set;
    std::string echoarea, areas;
  };
  line_case cases[] = {
      {"option 8 with 14 days on a Squish base",
       [] {
         base.other = "8";
         tempp.days = "14";
       },
       "EchoArea TESTECHO C:\\MSGS\\TESTECHO  -$D14 -s  -p1:2/3 1:2/4",
       "$C:\\MSGS\\TESTECHO TESTECHO 1:2/4"},
      {"empty Messages to Keep", [] { base.renum_max = ""; },
       "EchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M -s  -p1:2/3 1:2/4",
       "$C:\\MSGS\\TESTECHO TESTECHO 1:2/4"},
      {"format word in lower case is still Squish", [] { base.tip = "squish"; },
       "EchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M500 -s  -p1:2/3 1:2/4",
       "$C:\\MSGS\\TESTECHO TESTECHO 1:2/4"},
      {"attribute typed 13: the flag twice",
       [] {
         tempp.attrib = "13";
         base.attrib = "13";
       },
       "EchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M500 -s  -s  -p1:2/3 1:2/4",
       "$C:\\MSGS\\TESTECHO TESTECHO 1:2/4"},
      {"attribute 13 taken as default: the flag twice just the same",
       [] {
         tempp.attrib = "";
         base.attrib = "13";
       },
       "EchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M500 -s  -s  -p1:2/3 1:2/4",
       "$C:\\MSGS\\TESTECHO TESTECHO 1:2/4"},
      {"attribute 4 typed: no flag",
       [] {
         tempp.attrib = "4";
         base.attrib = "4";
       },
       "EchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M500 -p1:2/3 1:2/4",
       "$C:\\MSGS\\TESTECHO TESTECHO 1:2/4"},
      {"type 12: the addresses are written", [] { base.bast = "12"; },
       "EchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M500 -s  -p1:2/3 1:2/4",
       "$C:\\MSGS\\TESTECHO TESTECHO 1:2/4"},
      {"Local: no addresses", [] { base.bast = "2"; },
       "EchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M500 -s ",
       "$C:\\MSGS\\TESTECHO TESTECHO "},
      {"origin 2 with 3 AKAs",
       [] {
         total_aka = 3;
         tempp.origin = "2";
         fido[2].node = "2:5/6";
         fido[2].hub = "2:5/1";
       },
       "EchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M500 -s  -p2:5/6 2:5/1",
       "$C:\\MSGS\\TESTECHO TESTECHO 2:5/1"},
      {"origin beyond the AKAs in use: no address",
       [] {
         total_aka = 1;
         tempp.origin = "2";
         fido[2].node = "2:5/6";
       },
       "EchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M500 -s  -p ",
       "$C:\\MSGS\\TESTECHO TESTECHO "},
      {"tag longer than 8, written whole",
       [] { base.msgname = "GENERAL.CHAT"; },
       "EchoArea GENERAL.CHAT C:\\MSGS\\GENERAL.CHAT  -$M500 -s  -p1:2/3 "
       "1:2/4",
       "$C:\\MSGS\\GENERAL.CHAT GENERAL.CHAT 1:2/4"},
      {"path already closed", [] { base.path = "C:\\MSGS\\"; },
       "EchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M500 -s  -p1:2/3 1:2/4",
       "$C:\\MSGS\\TESTECHO TESTECHO 1:2/4"},
      {"empty path", [] { base.path = ""; },
       "EchoArea TESTECHO \\TESTECHO  -$M500 -s  -p1:2/3 1:2/4",
       "$\\TESTECHO TESTECHO 1:2/4"},
      {"*.MSG base with slashes: its directory closed by a slash",
       [] {
         base.path = "/var/spool/msgs";
         base.tip = "*.MSG";
       },
       "EchoArea TESTECHO /var/spool/msgs/TESTECHO/  -s  -p1:2/3 1:2/4",
       "/var/spool/msgs/TESTECHO TESTECHO 1:2/4"},
  };
  for (auto &c : cases) {
    testecho();
    c.set();
    auto [echoarea, areas] = lines();
    EXPECT_EQ(echoarea, native_lines("\n" + c.echoarea + "\n")) << c.what;
    EXPECT_EQ(areas, native_lines("\n" + c.areas + "\n")) << c.what;
  }
}

TEST_F(TosserLines, ThePathKeepsItsSeparatorAndLinesFollowEachOther) {
  testecho();
  scripted_console con("");
  close_path(base.path); // as the run does once the area is confirmed
  write_areas_line(path("AREAS.BBS"));
  EXPECT_EQ(base.path, "C:\\MSGS\\");
  base.msgname = "SECOND";
  close_path(base.path); // as the run does once the area is confirmed
  write_areas_line(path("areas.bbs")); // the same file, named in another case
  EXPECT_EQ(read("AREAS.BBS"),
            native_lines("\n$C:\\MSGS\\TESTECHO TESTECHO 1:2/4\n"
                         "\n$C:\\MSGS\\SECOND SECOND 1:2/4\n"));
  EXPECT_EQ(names(), std::vector<std::string>{"AREAS.BBS"});
}

TEST_F(TosserLines, AFileThatCannotBeWrittenIsReported) {
  testecho();
  scripted_console con("");
  std::string full;
#ifndef _WIN32 // a device is no file to append to
  write_echoarea_line("/dev/full");
  full = "Writing input to /dev/full... Failed: not a regular file\n";
#endif
  close_path(base.path); // as the run does once the area is confirmed
  write_areas_line(path("no/AREAS.BBS"));
  EXPECT_EQ(con.transcript(), full + "Writing input to " +
                                  shown_name(path("no/AREAS.BBS")) +
                                  "... Failed: No such file or directory\n");
}

TEST_F(TosserLines, AnAreaWhoseBlockWasNotWrittenIsNotAnnounced) {
  testecho();
  block_written = false;
  scripted_console con("");
  write_echoarea_line(path("SQUISH.CFG"));
  write_areas_line(path("AREAS.BBS"));
  EXPECT_EQ(con.transcript(), " Not announced to " +
                                  shown_name(path("SQUISH.CFG")) +
                                  ": the area block was not written\n"
                                  " Not announced to " +
                                  shown_name(path("AREAS.BBS")) +
                                  ": the area block was not written\n");
  EXPECT_TRUE(names().empty());
}

} // namespace
} // namespace tollivan
