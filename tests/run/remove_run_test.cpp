// The remove run on a screen, driven through the scripted console: the pick
// list of every echo the files define, with a column for each file, and
// what goes listed before the question.
#include "console/script.h"
#include "model/model.h"
#include "platform/platform.h"
#include "run/run.h"

#include "scratch.h"

#include <gtest/gtest.h>

#include <string>

namespace tollivan {
namespace {

class RemoveScreen : public ::testing::Test, protected scratch_dir {
protected:
  // The include as the screens name it.
  const std::string inc = shown_name("areas.inc");

  void SetUp() override {
    reset_state();
    write("tollivan.cfg", "NetPath netmail/\r\n"
                          "Address 1:2/3 1:2/4 AreaFix PW\r\n");
    write("A.CTL", "Area LINUX\n"
                   "  MsgName COMP_OS_LINUX\n"
                   "End Area\n"
                   "Area DOS\n"
                   "  MsgName COMP_OS_DOS\n"
                   "End Area\n");
    write("config", "Address 1:2/3\n"
                    "include areas.inc\n");
    write("areas.inc", "EchoArea COMP_OS_LINUX /m/linux\n"
                       "ifdef CRON\n"
                       "EchoArea IN.BLOCK /m/block\n"
                       "endif\n"
                       "LocalArea LOCAL /m/local\n");
  }
  int run(scripted_console &) {
    const std::string tosser = "config";
    return run_to_exit([&] { remove_run(3, "A.CTL", &tosser); });
  }
};

TEST_F(RemoveScreen, ThePickListShowsTheFilesOfEachEchoAndOffersNoA) {
  // The intro key; `a` chooses nothing; down to the last echo, where the
  // input ends.
  scripted_console con(" ajjj", true);
  EXPECT_EQ(run(con), 3);
  EXPECT_EQ(con.row(1), " A.CTL and " + shown_name("config") + ": 4 echoes");
  EXPECT_EQ(con.row(3), "   COMP_OS_LINUX  A.CTL  " + inc);
  EXPECT_EQ(con.row(4), "   COMP_OS_DOS    A.CTL");
  EXPECT_EQ(con.row(5),
            "   IN.BLOCK              " + inc + " (stays: conditional block)");
  EXPECT_EQ(con.row(6), ">  LOCAL                 " + inc);
  EXPECT_EQ(con.row(23), " Space choose  n none  /mask  c chosen  Enter done  "
                         "Esc quit  j/k PgUp/Dn");
  EXPECT_EQ(con.row(24), " Chosen: 0 of 4");
}

TEST_F(RemoveScreen, WhatGoesIsListedBeforeTheQuestion) {
  // The first and the third echo chosen, then N.
  scripted_console con("  j \rn", true);
  EXPECT_EQ(run(con), 1);
  EXPECT_EQ(con.row(3), " " + inc + ": the area COMP_OS_LINUX (line 1)");
  EXPECT_EQ(con.row(4), " " + inc +
                            ": the area IN.BLOCK stays (line 3 stands "
                            "inside a conditional block)");
  EXPECT_EQ(con.row(5), " A.CTL: the area COMP_OS_LINUX (lines 1 to 3)");
  EXPECT_EQ(con.row(7), "Take out this echo? (Y/N) n");
  EXPECT_EQ(con.row(8), " Nothing was taken out");
  EXPECT_EQ(read("areas.inc").substr(0, 9), "EchoArea ");
}

TEST_F(RemoveScreen, EscapeEndsTheRunAndWritesNothing) {
  scripted_console con("  \x1b", true);
  EXPECT_EQ(run(con), 1);
  EXPECT_EQ(read("A.CTL").substr(0, 4), "Area");
}

} // namespace
} // namespace tollivan
