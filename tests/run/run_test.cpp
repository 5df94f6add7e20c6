// The run loop's screens: intro, usage and the closing menu.
#include "console/console.h"
#include "console/script.h"
#include "model/model.h"
#include "platform/platform.h"
#include "run/run.h"

#include <gtest/gtest.h>

namespace tollivan {
namespace {

// Plays keys through a scripted console and compares what the screens of the run loop show. The
// console has to exist before the screen is drawn, since it supplies the keys and records the
// output. Calls that end the program go through run_to_exit, which hands back the exit status. The
// menu tests call reset_state first and then set the globals from which the menu chooses its
// lines.
const std::string farewell_text = "\n\nThanks for using Tollivan version .010\n"
                                  "\n Remember: The latest version can"
                                  "\n always be FREQ'ed from 9:999/999"
                                  "\n with the Magic name of TOLLIVAN\n";

TEST(Intro, ShowsTheVersionWithTheCursorHiddenAndWaitsForAKey) {
  scripted_console con("x");
  draw_intro();
  EXPECT_EQ(con.at(31, 9, 14), "TOLLIVAN v.010");
  EXPECT_EQ(con.row(21), "Press Any Key to Proceed");
  EXPECT_TRUE(con.cursor_hidden());
  // No key left over shows that the intro took the x and did not merely draw the screen.
  EXPECT_EQ(con.keys_left(), 0u);
}

TEST(Usage, ShowsTheSyntaxAndEndsWithStatusOne) {
  scripted_console con("x");
  // The cursor is hidden beforehand so that the last check proves the usage screen brings it back.
  console_cursor(cursor_shape::hidden);
  EXPECT_EQ(run_to_exit(show_syntax), 1);
  EXPECT_EQ(con.row(3), " Syntax for using TOLLIVAN.EXE is as follows:");
  EXPECT_EQ(
      con.row(6),
      "              TOLLIVAN FILENAME.CTL <SQUISH.CFG> <AREAS.BBS> <config>");
  EXPECT_EQ(con.row(16),
            "                      TOLLIVAN FILENAME.CTL /etc/ftn/config");
  EXPECT_EQ(con.row(21), "   TOLLIVAN --echolist FIDONET.NA FILENAME.CTL ... "
                         "defines the echoes of a list");
  EXPECT_EQ(con.row(24), " Press and key to continue...");
  EXPECT_FALSE(con.cursor_hidden());
}

struct menu_case {
  // Of the bast values used below, "1" and "12" bring the two request lines and "2" does not.
  const char *bast, *origin;
  int argc;
  const char *second;
  std::string lines; // what the menu writes before its prompt
};

TEST(ClosingMenu, OffersTheRequestOnlyForEchoMailAndNamesTheFiles) {
  const std::string head = "\n\nWould you like to create another entry? "
                           "\n\n (1) No, Quit Now\n";
  const std::string request =
      " (3) No, Quit Now, but create request message to 1:2/4\n"
      " (4) Yes and create request message to 1:2/4\n";
  const std::string ctl = shown_name("a.ctl");
  menu_case cases[] = {
      {"1", "0", 2, nullptr,
       head + " (2) Yes and use the " + ctl + " file\n" + request},
      {"2", "0", 3, "c:\\fido\\squish.cfg",
       head + " (2) Yes and use the " + ctl + " and " +
           shown_name("c:\\fido\\squish.cfg") + " files\n"},
      {"12", "0", 4, "areas.bbs",
       head + " (2) Yes and use the " + ctl + " and " +
           shown_name("areas.bbs") + " files\n" + request},
      {"1", "3", 2, nullptr,
       head + " (2) Yes and use the " + ctl + " file\n" +
           " (3) No, Quit Now, but create request message to \n"
           " (4) Yes and create request message to \n"},
  };
  for (auto &c : cases) {
    reset_state();
    block_written = true;
    fido[0].hub = "1:2/4";
    total_aka = 1;
    base.bast = c.bast;
    tempp.origin = c.origin;
    std::string second = c.second ? c.second : "";
    scripted_console con("2");
    closing_menu(c.argc, "a.ctl", c.second ? &second : nullptr, {"ECHO"});
    EXPECT_EQ(con.transcript(), c.lines + "\nSelect Choice: 2") << c.bast;
  }
}

TEST(WrapText, BreaksBetweenWordsOrAfterASeparatorWithinTheRow) {
  const std::string folders = "/srv/bbs/ftn/areas/by/one/very/long/path/"
                              "that/goes/on/and/on/and/on/msgarea.ctl";
  struct {
    std::string text, wrapped;
  } cases[] = {
      {"short enough", "short enough"},
      {std::string(79, 'x'), std::string(79, 'x')},
      {" (2) Yes and use the " + folders + " and squish.cfg files",
       " (2) Yes and use the "
       "/srv/bbs/ftn/areas/by/one/very/long/path/that/goes/"
       "on/and/\n     on/and/on/msgarea.ctl and squish.cfg files"},
      {"word " + std::string(90, 'w'),
       "word\n     " + std::string(74, 'w') + "\n     " + std::string(16, 'w')},
      {"C:\\FIDO\\" + std::string(75, 'x'),
       "C:\\FIDO\\\n     " + std::string(74, 'x') + "\n     x"},
  };
  for (auto &c : cases)
    EXPECT_EQ(wrap_text(c.text, "     "), c.wrapped) << c.text;
}

TEST(ClosingMenu, ALongNameWrapsOnItsChoiceLine) {
  reset_state();
  base.bast = "2";
  const std::string ctl = "/srv/bbs/ftn/areas/by/one/very/long/path/that/"
                          "goes/on/and/on/and/on/msgarea.ctl";
  scripted_console con("2");
  closing_menu(3, ctl, &ctl, {});
  const std::string rows =
      " (2) Yes and use the " +
      shown_name("/srv/bbs/ftn/areas/by/one/very/long/path/that/goes/on/and/") +
      "\n     " + shown_name("on/and/on/msgarea.ctl") + " and " +
      shown_name("/srv/bbs/ftn/areas/by/one/very/long/path/that/") + "\n     " +
      shown_name("goes/on/and/on/and/on/msgarea.ctl") + " files\n";
  EXPECT_NE(con.transcript().find(rows), std::string::npos) << con.transcript();
}

TEST(ClosingMenu, OffersNoRequestForAnEchoWhoseBlockWasNotWritten) {
  reset_state();
  fido[0].hub = "1:2/4";
  base.bast = "1";
  write_failed = true;
  scripted_console con("31");
  EXPECT_EQ(run_to_exit([] { closing_menu(2, "a.ctl", nullptr, {}); }), 5);
  EXPECT_TRUE(con.transcript().starts_with(
      "\n\nWould you like to create another entry? \n\n (1) No, Quit Now\n"
      " (2) Yes and use the " +
      shown_name("a.ctl") +
      " file\n\nSelect Choice: 3\n"
      " Invalid Selection, please try again\n\nSelect Choice: 1"))
      << con.transcript();
}

TEST(ClosingMenu, RefusesOtherKeysThenQuitsWithTheFarewell) {
  reset_state();
  base.bast = "2";
  // Enter is no answer here: the line ends after x are skipped.
  scripted_console con("x\r\r\n\n1");
  EXPECT_EQ(run_to_exit([] { closing_menu(2, "a.ctl", nullptr, {}); }), 1);
  const std::string &t = con.transcript();
  std::string tail =
      "\nSelect Choice: x\n Invalid Selection, please try again\n"
      "\nSelect Choice: 1\n\n" +
      farewell_text;
  ASSERT_GE(t.size(), tail.size());
  EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
  // The screen was cleared before the farewell.
  EXPECT_EQ(con.row(5), "Thanks for using Tollivan version .010");
  EXPECT_EQ(con.row(1), "");
}

} // namespace
} // namespace tollivan
