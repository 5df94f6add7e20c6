// Keyboard input: what each kind of question takes from the keys.
#include "console/console.h"
#include "console/script.h"

#include <gtest/gtest.h>

namespace tollivan {
namespace {

TEST(LineInput, KeepsAtMostNMinusOneBytesAndDropsTheRestOfTheLine) {
  scripted_console con("abcd\rabcdefgh\rnext\r");
  EXPECT_EQ(console_line(5), "abcd");
  EXPECT_EQ(console_line(5), "abcd");
  EXPECT_EQ(con.row(2), "abcd"); // only what is kept is echoed
  EXPECT_EQ(console_line(5), "next");
  EXPECT_EQ(con.row(), 4);
  EXPECT_EQ(con.col(), 1);
}

TEST(LineInput, CrLfIsOneEnterAndLfAloneIsAnEnter) {
  scripted_console con("a\r\nb\nc\r\r\nd\r");
  EXPECT_EQ(console_line(10), "a");
  EXPECT_EQ(console_line(10), "b");
  EXPECT_EQ(console_line(10), "c");
  EXPECT_EQ(console_line(10), "");
  EXPECT_EQ(console_line(10), "d");
  EXPECT_EQ(con.keys_left(), 0u);
}

TEST(LineInput, BackspaceEditsOnATerminal) {
  scripted_console con("abx\x7f"
                       "c\bd\r\b\b\r",
                       true);
  console_move(25, 3);
  EXPECT_EQ(console_line(10), "abd");
  EXPECT_EQ(con.row(3), std::string(24, ' ') + "abd");
  EXPECT_EQ(console_line(10), ""); // Backspace on an empty answer is harmless
}

TEST(LineInput, BackspaceTakesAWholeUtf8Character) {
  scripted_console con("a\xc3\xa9\x7f"
                       "b\r",
                       true);
  EXPECT_EQ(console_line(10), "ab");
  EXPECT_EQ(con.row(1), "ab");
}

TEST(LineInput, FromAByteStreamControlBytesAreStoredAsTyped) {
  scripted_console con(std::string("a\bb\0c\x1b[A\r", 9));
  EXPECT_EQ(console_line(20), std::string("a\bb\0c\x1b[A", 8));
  EXPECT_EQ(con.row(1), "a?b?c?[A");
}

TEST(LineInput, ArrowAndFunctionKeysAreSwallowedOnATerminal) {
  scripted_console con("ab\x1b[D\x1b[15~\x1bOPc\r", true);
  EXPECT_EQ(console_line(20), "abc");
  EXPECT_EQ(con.row(1), "abc");
}

TEST(NumberInput, SkipsEmptyLinesAndDropsTheRestOfTheLine) {
  scripted_console con("\r\r  17 overrides\r-3\r+4x\rnext\r");
  EXPECT_EQ(console_number(), 17);
  EXPECT_EQ(console_number(), -3);
  EXPECT_EQ(console_number(), 4);
  EXPECT_EQ(console_line(10), "next");
}

TEST(NumberInput, ALineWithoutDigitsGivesZeroAndTheNextInputStillWaits) {
  scripted_console con("many\rX\r");
  EXPECT_EQ(console_number(), 0);
  EXPECT_EQ(console_key(), 'X');
}

TEST(NumberInput, LargeNumbersStayWithinSixteenBits) {
  scripted_console con("99999999999\r-70000\r");
  EXPECT_EQ(console_number(), 32767);
  EXPECT_EQ(console_number(), -32768);
}

TEST(KeyInput, OneKeyIsOneByteAndEnterIs13) {
  scripted_console con("y\r\nn\n");
  EXPECT_EQ(console_key_echo(), 'y');
  EXPECT_EQ(console_key_echo(), 13);
  EXPECT_EQ(console_key(), 'n'); // the LF after the CR belonged to it
  EXPECT_EQ(console_key(), 13);
  EXPECT_EQ(con.row(1), "y");
}

TEST(EndOfInput, EndsTheProgramWithStatusThreeAtAnyQuestion) {
  struct {
    const char *keys;
    void (*ask)();
    const char *shown;
  } cases[] = {
      {"", [] { console_key(); }, "\nInput ended\n"},
      {"", [] { console_key_echo(); }, "\nInput ended\n"},
      {"partial", [] { console_line(10); }, "partial\nInput ended\n"},
      {"\r12", [] { console_number(); }, "\n12\nInput ended\n"},
  };
  for (auto &c : cases) {
    scripted_console con(c.keys);
    EXPECT_EQ(run_to_exit(c.ask), 3) << c.keys;
    EXPECT_EQ(con.transcript(), c.shown) << c.keys;
  }
}

} // namespace
} // namespace tollivan
