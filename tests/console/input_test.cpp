// Keyboard input: what each kind of question takes from the keys.
#include "console/backend.h"
#include "console/console.h"
#include "console/script.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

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

// On a terminal every key past the field rings the bell once and is not
// kept; from a byte stream nothing rings, and the caller learns that the
// line was longer than the field.
TEST(LineInput, AKeyThatDoesNotFitRingsTheBellOnATerminalOnly) {
  struct {
    std::string keys;
    int bells; // on a terminal
    bool cut;  // from a byte stream
  } cases[] = {
      {"abcd\r", 0, false},
      {"abcde\r", 1, true},
      {"abcdefg\r", 3, true},
      {"abc\xc3\xa9\r", 1, true}, // one character of two bytes, one key
      {"abcde\x7f"
       "\x7fx\r",
       1, true}, // edited back within the field: the bell rang once
  };
  for (auto &c : cases) {
    {
      scripted_console con(c.keys, true);
      bool cut = true;
      console_line(5, cut);
      EXPECT_EQ(con.bells(), c.bells) << c.keys;
      EXPECT_FALSE(cut) << c.keys;
      EXPECT_EQ(con.transcript().find('\a'), std::string::npos);
    }
    scripted_console con(c.keys, false);
    bool cut = false;
    console_line(5, cut);
    EXPECT_EQ(con.bells(), 0) << c.keys;
    EXPECT_EQ(cut, c.cut) << c.keys;
  }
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

// A character that does not fit whole is not kept, nor is anything after
// it; on the screen the answer shows as kept.
TEST(LineInput, NeverCutsAUtf8Character) {
  struct {
    std::string keys, kept;
  } cases[] = {
      {"abc\xc3\xa9\r", "abc"},              // 2 bytes, room for 1
      {"ab\xe2\x82\xac\r", "ab"},            // 3 bytes, room for 2
      {"a\xe2\x82\xacz\r", "a\xe2\x82\xac"}, // fits exactly
      {"abc\xc3z\r", "abc\xc3"}, // not UTF-8: a byte, kept as a byte
  };
  for (bool terminal : {false, true})
    for (auto &t : cases) {
      scripted_console con(t.keys, terminal);
      EXPECT_EQ(console_line(5), t.kept) << t.keys;
    }
}

TEST(LineInput, BackspaceTakesAWholeUtf8Character) {
  scripted_console con("a\xc3\xa9\x7f"
                       "b\r",
                       true);
  EXPECT_EQ(console_line(10), "ab");
  EXPECT_EQ(con.row(1), "ab");
}

// Control bytes never reach a field: from a byte stream they are dropped,
// on a terminal the editing keys edit and the others are ignored. A tab is
// a blank; bytes of 128 and above are kept as typed.
TEST(LineInput, ControlBytesNeverReachAField) {
  struct {
    std::string keys;
    bool terminal;
    std::string kept;
  } cases[] = {
      {std::string("a\bb\0c\x1b[A\r", 9), false, "abc[A"},
      {"Area A\x1b"
       "B\x01\x16\x7f\r",
       false, "Area AB"},
      {"a\tb\xc3\xa9\r", false, "a b\xc3\xa9"},
      // The last control byte before the blank, which is kept.
      {"a\x1f b\x1f\r", false, "a b"},
      {"a\x1f b\x1f\r", true, "a b"},
      {"Area A\x1b"
       "B\x01\x16\x1a\x1c\r",
       true, "Area AB"},
      {"a\tb\r", true, "a b"},
      {"one two\x17\r", true, "one "},
      {"one two  \x17\r", true, "one "},
      {"one\x17\x17two\r", true, "two"},
      {"abc\x15xy\r", true, "xy"},
      {"a\xc3\xa9 b\x15\r", true, ""},
      {"ab\x0c"
       "c\r",
       true, "abc"}, // Ctrl-L draws again, is not stored
  };
  for (auto &t : cases) {
    scripted_console con(t.keys, t.terminal);
    EXPECT_EQ(console_line(20), t.kept) << t.keys;
    std::string shown = t.kept;
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(con.row(1), shown) << t.keys;
  }
}

// What Ctrl-W leaves on screen: the answer as kept, the rest of what was
// typed blanked, also when the answer had wrapped onto the next row.
TEST(LineInput, EraseKeysBlankWhatTheyTakeOff) {
  std::string x70(70, 'x');
  scripted_console con(x70 + " tail\x17\r", true);
  console_move(10, 5);
  EXPECT_EQ(console_line(100), x70 + " ");
  EXPECT_EQ(con.row(5), std::string(9, ' ') + x70);
  EXPECT_EQ(con.row(6), "");
}

TEST(LineInput, ArrowAndFunctionKeysAreSwallowedOnATerminal) {
  scripted_console con("ab\x1b[D\x1b[15~\x1bOP\x1b[[A\x1b[1;5A\x1b[5~c\r",
                       true);
  EXPECT_EQ(console_line(20), "abc");
  EXPECT_EQ(con.row(1), "abc");
}

// The sequences xterm, vt100, linux, rxvt, screen and tmux send for the keys
// that move through a list (the Windows console sends xterm's).
TEST(NavKeyInput, DecodesTheMovingKeysOfEveryTerminal) {
  struct {
    const char *keys;
    int key;
  } cases[] = {
      {"\x1b[A", nav_up},
      {"\x1bOA", nav_up},
      {"\x1b[1;5A", nav_up},
      {"\x1b[B", nav_down},
      {"\x1bOB", nav_down},
      {"\x1b[5~", nav_page_up},
      {"\x1b[6~", nav_page_down},
      {"\x1b[H", nav_home},
      {"\x1bOH", nav_home},
      {"\x1b[1~", nav_home},
      {"\x1b[7~", nav_home},
      {"\x1b[F", nav_end},
      {"\x1bOF", nav_end},
      {"\x1b[4~", nav_end},
      {"\x1b[8~", nav_end},
      {"\x1b", nav_escape},
      {"j", 'j'},
      {" ", ' '},
      {"\r\n", 13},
      {"q", 'q'},
  };
  for (auto &t : cases) {
    scripted_console con(std::string(t.keys) + "z", true);
    EXPECT_EQ(console_nav_key(), t.key) << t.keys;
    EXPECT_EQ(console_nav_key(), 'z') << t.keys;
  }
}

TEST(NavKeyInput, DropsOtherSequencesAndTakesALoneEscAsEsc) {
  scripted_console con("\x1b[D\x1b[15~\x1bOP\x1b[[Aj\x1b", true);
  EXPECT_EQ(console_nav_key(), 'j'); // left, F5, F1 and linux's F1 dropped
  EXPECT_EQ(console_nav_key(), nav_escape);
  EXPECT_EQ(run_to_exit([] { console_nav_key(); }), 3);
}

TEST(NavKeyInput, AByteStreamGivesEveryByteAsItIs) {
  scripted_console con("\x1b[A\x1b");
  for (int b : {27, int('['), int('A'), 27})
    EXPECT_EQ(console_nav_key(), b);
}

// A value typed on: it stands in the field with the cursor after it, and
// the keys edit it or go on from it.
TEST(LineFrom, TheValueStandsAndTheKeysEditItOrGoOn) {
  const std::string value = "FidoNet in Rusia";
  struct {
    std::string keys, kept;
  } cases[] = {
      {"\r", value},
      {"\x7f\x7f\x7fssia\r", "FidoNet in Russia"},
      {"\b\b\b\bussia\r", "FidoNet in Russia"},
      {"!\r", value + "!"},
      {"\x17Russia\r", "FidoNet in Russia"},
      {"\x15new\r", "new"},
      {"\x15\r", ""},
  };
  for (auto &c : cases) {
    scripted_console con(c.keys, true);
    console_move(25, 12);
    bool cut = true;
    EXPECT_EQ(console_line_from(71, value, cut), c.kept) << c.keys;
    EXPECT_FALSE(cut);
    std::string row = std::string(24, ' ') + c.kept;
    EXPECT_EQ(con.row(12), row.substr(0, row.find_last_not_of(' ') + 1))
        << c.keys;
    EXPECT_EQ(con.row(), 13);
  }
  // While the first key waits, the value stands and the cursor after it.
  scripted_console con("", true);
  console_move(25, 12);
  bool cut;
  EXPECT_EQ(run_to_exit([&] { console_line_from(71, value, cut); }), 3);
  EXPECT_EQ(con.row(12), std::string(24, ' ') + value);
  EXPECT_EQ(con.transcript(), value + "\nInput ended\n");
  // A key past the field rings the bell, the value counted.
  scripted_console full("xy\r", true);
  EXPECT_EQ(console_line_from(5, "abc", cut), "abcx");
  EXPECT_EQ(full.bells(), 1);
}

// The code pages of the files: the characters of each byte, from the
// system's converter.
std::array<std::string, 256> chars_of(const char *name) {
  result<std::array<std::string, 256>> chars = code_page_chars(name);
  EXPECT_TRUE(chars.ok()) << name << ": " << chars.error().text();
  return chars ? *chars : std::array<std::string, 256>{};
}

TEST(CodePages, TheSystemKnowsTheCodePagesOfFidoNet) {
  const std::string privet = "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82";
  struct {
    const char *name;
    std::string bytes, utf8;
  } cases[] = {
      {"CP866", "\x8f\xe0\xa8\xa2\xa5\xe2", privet},
      {"KOI8-R", "\xf0\xd2\xc9\xd7\xc5\xd4", privet},
      {"CP1251", "\xcf\xf0\xe8\xe2\xe5\xf2", privet},
      {"CP437", "\x82\xb0", "\xc3\xa9\xe2\x96\x91"}, // é, light shade
      {"CP850", "\x82\xd1", "\xc3\xa9\xc3\x90"},     // é, Ð
      {"LATIN1", "\xe9\xa0", "\xc3\xa9\xc2\xa0"},    // é, no-break space
      {"latin1", "\xe9", "\xc3\xa9"},                // any letter case
  };
  for (auto &c : cases) {
    std::array<std::string, 256> chars = chars_of(c.name);
    std::string utf8;
    for (char b : c.bytes)
      utf8 += chars[static_cast<unsigned char>(b)];
    EXPECT_EQ(utf8, c.utf8) << c.name;
    EXPECT_EQ(chars['A'], "A") << c.name;
  }
  EXPECT_EQ(chars_of("CP1251")[0x98], ""); // no character there
  for (const char *none : {"CP99999", "NO-SUCH-SET", "UTF-8"})
    EXPECT_FALSE(code_page_chars(none).ok()) << none;
}

TEST(CodePages, TextFromOutsideIsShownInTheTerminalsCharacterSet) {
  scripted_console con("");
  EXPECT_EQ(outside_text("\x8f\xe0\xa8\xa2\xa5\xe2\t!"),
            "\x8f\xe0\xa8\xa2\xa5\xe2?!"); // without one, bytes as they are
  console_code_page("CP866", chars_of("CP866"), "UTF-8");
  EXPECT_EQ(outside_text("\x8f\xe0\xa8\xa2\xa5\xe2\t!"),
            "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82?!");
  EXPECT_EQ(for_terminal("\xd0\x9f!"), "\xd0\x9f!");
  // A terminal of KOI8-R gets KOI8-R; a character it lacks is a '?' for
  // each of its cells.
  console_code_page("CP866", chars_of("CP866"), "KOI8-R");
  EXPECT_EQ(for_terminal("\xd0\x9f\xd1\x80 \xe6\xbc\xa2 \xc3\xa9"),
            "\xf0\xd2 ?? ?");
}

// Typed on a terminal, a character goes into the answer as its byte of the
// code page; one the code page lacks is refused in place, the bell rings
// and a note stands beside the answer until the next key.
TEST(CodePages, TypedCharactersBecomeTheCodePagesBytes) {
  std::string russia = "\xd0\xa0\xd1\x83\xd1\x81\xd1\x8c"; // Русь
  {
    scripted_console con(russia + "\r", true);
    console_code_page("CP866", chars_of("CP866"), "UTF-8");
    console_move(25, 3);
    EXPECT_EQ(console_line(5), "\x90\xe3\xe1\xec"); // four bytes fit in 5
    EXPECT_EQ(con.row(3), std::string(24, ' ') + russia);
    EXPECT_EQ(con.bells(), 0);
  }
  {
    // Backspace takes one byte: one character.
    scripted_console con(russia + "\x7f\r", true);
    console_code_page("CP866", chars_of("CP866"), "UTF-8");
    EXPECT_EQ(console_line(10), "\x90\xe3\xe1");
    EXPECT_EQ(con.row(1), "\xd0\xa0\xd1\x83\xd1\x81");
  }
  {
    // é is no character of CP866.
    scripted_console con("a\xc3\xa9", true);
    console_code_page("CP866", chars_of("CP866"), "UTF-8");
    console_move(25, 3);
    EXPECT_EQ(run_to_exit([] { console_line(10); }), 3);
    EXPECT_EQ(con.bells(), 1);
    EXPECT_EQ(con.row(3), std::string(24, ' ') + "a Not in CP866");
  }
  {
    scripted_console con("a\xc3\xa9"
                         "b\r",
                         true);
    console_code_page("CP866", chars_of("CP866"), "UTF-8");
    console_move(25, 3);
    EXPECT_EQ(console_line(10), "ab");
    EXPECT_EQ(con.row(3), std::string(24, ' ') + "ab");
  }
  {
    // A terminal of KOI8-R types KOI8-R.
    scripted_console con("\xf2\xd5\xd3\xd8\r", true);
    console_code_page("CP866", chars_of("CP866"), "KOI8-R");
    EXPECT_EQ(console_line(10), "\x90\xe3\xe1\xec");
    EXPECT_EQ(con.row(1), russia);
  }
}

// From a byte stream each byte is a character of the code page; a line
// holding a byte that is none is refused with the reason on the row below
// and read again in its place.
TEST(CodePages, AStreamSendsTheCodePagesBytes) {
  scripted_console con("ab\x98"
                       "c\r\xcf\xf0\r",
                       false);
  console_code_page("CP1251", chars_of("CP1251"), "UTF-8");
  console_move(25, 3);
  EXPECT_EQ(console_line(10), "\xcf\xf0");
  EXPECT_EQ(con.row(3), std::string(24, ' ') + "\xd0\x9f\xd1\x80");
  EXPECT_EQ(con.row(4), "");
  EXPECT_EQ(con.row(), 4);
  EXPECT_EQ(con.transcript(), "ab?c\n Not in CP1251\xd0\x9f\xd1\x80\n");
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
  EXPECT_EQ(console_key(), 'y');
  EXPECT_EQ(console_key(), 13);
  EXPECT_EQ(console_key(), 'n'); // the LF after the CR belonged to it
  EXPECT_EQ(console_key(), 13);
}

// One line end after a single-key answer is the key's own, wherever it is
// read next; where Enter is no answer, every CR and LF before the key is
// skipped.
TEST(KeyInput, TheLineEndAfterASingleKeyBelongsToIt) {
  struct {
    const char *keys;
    bool enter_answers;
    int key;
    const char *line; // the line read after the key
  } cases[] = {
      {"y\rabc\r", false, 'y', "abc"},   {"y\nabc\r", false, 'y', "abc"},
      {"y\r\nabc\r", false, 'y', "abc"}, {"yabc\r", false, 'y', "abc"},
      {"y\r\rabc\r", false, 'y', ""},    {"\r\n\ryabc\r", false, 'y', "abc"},
      {"\rabc\r", true, 13, "abc"},      {"n\n\rabc\r", true, 'n', ""},
  };
  for (auto &c : cases) {
    scripted_console con(c.keys);
    EXPECT_EQ(console_single_key(c.enter_answers), c.key) << c.keys;
    EXPECT_EQ(console_line(10), c.line) << c.keys;
    EXPECT_EQ(con.transcript(),
              (c.key == 13 ? std::string() : std::string(1, char(c.key))) +
                  c.line + "\n")
        << c.keys;
  }
  // A second single-key question after the first takes its own key.
  scripted_console con("y\r\r\n2\r\r");
  EXPECT_EQ(console_single_key(false), 'y');
  EXPECT_EQ(console_single_key(false), '2');
  EXPECT_EQ(console_line(10), "");
}

TEST(EndOfInput, EndsTheProgramWithStatusThreeAtAnyQuestion) {
  struct {
    const char *keys;
    void (*ask)();
    const char *shown;
  } cases[] = {
      {"", [] { console_key(); }, "\nInput ended\n"},
      {"", [] { console_single_key(true); }, "\nInput ended\n"},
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
