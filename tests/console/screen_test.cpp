// The screen model: where text lands, as the forms rely on it.
#include "console/console.h"
#include "console/script.h"

#include <gtest/gtest.h>

namespace tollivan {
namespace {

TEST(Screen, TabsStopEveryEightColumnsAndLineFeedGoesToColumnOne) {
  scripted_console con("");
  console_write("ab\tc\t\td\n");
  EXPECT_EQ(con.row(1), "ab      c               d");
  EXPECT_EQ(con.col(), 1);
  EXPECT_EQ(con.row(), 2);
  // The setup form's AKA prompts rely on this: the answer lands in column 50.
  console_write(" 1st AKA Address     \t\t\t       : ");
  EXPECT_EQ(con.col(), 50);
}

TEST(Screen, WritingPastColumn80WrapsAndPastTheLastRowScrolls) {
  scripted_console con("");
  console_move(79, 1);
  console_write("xyz");
  EXPECT_EQ(con.at(79, 1, 2), "xy");
  EXPECT_EQ(con.row(2), "z");
  EXPECT_EQ(con.col(), 2);

  console_move(1, 25);
  console_write("last\nnew");
  EXPECT_EQ(con.row(24), "last");
  EXPECT_EQ(con.row(25), "new");
  EXPECT_EQ(con.row(1), "z"); // row 2 moved up to row 1
  EXPECT_EQ(con.row(), 25);
}

TEST(Screen, ClearToEndOfRowKeepsTheCursorAndClearScreenHomesIt) {
  scripted_console con("");
  console_write("Your choices are:");
  console_move(5, 1);
  console_clear_eol();
  EXPECT_EQ(con.row(1), "Your");
  EXPECT_EQ(con.col(), 5);
  console_clear();
  EXPECT_EQ(con.screen(), std::string(25, '\n'));
  EXPECT_EQ(con.col(), 1);
  EXPECT_EQ(con.row(), 1);
}

TEST(Screen, Utf8SequenceTakesOneCellAndControlBytesShowAsQuestionMarks) {
  scripted_console con("");
  console_write("a\xc3\xa9"
                "b\x01"
                "c\xff"
                "d");
  EXPECT_EQ(con.row(1), "a\xc3\xa9"
                        "b?c?d");
  EXPECT_EQ(con.col(), 8);
  EXPECT_EQ(con.at(2, 1, 1), "\xc3\xa9");
}

// The last cell of the screen: a character written there scrolls the screen
// up at once, whole, and a wide one that does not fit goes whole to the new
// last row.
TEST(Screen, CharacterInTheLastCellScrollsWhole) {
  struct {
    std::string text, row24, row25;
    int col;
  } cases[] = {
      {"\xc3\xa9", "\xc3\xa9", "", 1},
      {"e\xcc\x81x", "e\xcc\x81", "x", 2}, // the accent joins the e moved up
      {"\xe6\xbc\xa2", "", "\xe6\xbc\xa2", 3},
  };
  for (auto &t : cases) {
    scripted_console con("");
    console_move(1, 1);
    console_write("top");
    console_move(80, 25);
    console_write(t.text);
    EXPECT_EQ(con.row(1), "") << t.text;
    EXPECT_EQ(con.at(80, 24, 1), t.row24.empty() ? " " : t.row24) << t.text;
    EXPECT_EQ(con.row(25), t.row25) << t.text;
    EXPECT_EQ(con.col(), t.col) << t.text;
    EXPECT_EQ(con.row(), 25) << t.text;
  }
}

} // namespace
} // namespace tollivan
