// The terminal renderer: what goes down the wire for a change on screen, and
// that a VT100 terminal playing it shows what the model holds.
#include "console/screen.h"
#include "console/vt100_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tollivan {
namespace {

// One frame: what it sent, checked on the terminal it was played on.
std::string frame(test_wire &w, const screen &s) {
  std::string sent = w.show(s);
  EXPECT_TRUE(w.played()) << "sent: " << sent;
  EXPECT_EQ(w.mismatch(s), "") << "sent: " << sent;
  return sent;
}

// A screen full of text on every row, as the closing menu leaves it.
void fill(screen &s) {
  for (int r = 1; r <= screen::form_rows; ++r) {
    s.move(1, r);
    s.write("Row " + std::to_string(r) + " of a full screen of text");
  }
}

TEST(Renderer, FirstFrameClearsTheTerminalAndDrawsTheText) {
  screen s;
  test_wire w;
  s.move(25, 7);
  s.write("EchoMail");
  EXPECT_EQ(frame(w, s), "\x1b[m\x1b[2J\x1b[7;25HEchoMail\x1b[?25h");
}

TEST(Renderer, TypingOneCharacterSendsThatCharacterOnly) {
  screen s;
  test_wire w;
  s.write(" Echo Tag             : ");
  frame(w, s);
  for (char c : std::string("TESTECHO")) {
    s.write(std::string(1, c));
    EXPECT_EQ(frame(w, s), std::string(1, c));
  }
  EXPECT_EQ(frame(w, s), ""); // nothing changed, nothing sent
}

TEST(Renderer, SendsOnlyChangedCellsAndErasesTailsWithOneSequence) {
  screen s;
  test_wire w;
  s.move(1, 3); // enough on screen that a fresh redraw would cost more
  s.write("Enter the values for the following fields:");
  s.move(1, 16);
  s.write(" Extra Options        : ");
  s.move(48, 7);
  s.write("Your choices are:");
  s.move(48, 9);
  s.write("1 EchoMail");
  s.move(25, 7);
  frame(w, s);
  s.write("1\n"); // the answer, then the next row
  EXPECT_EQ(frame(w, s), "1\r\n");
  s.move(48, 7);
  s.clear_eol();
  s.move(48, 9);
  s.clear_eol();
  s.move(1, 8);
  EXPECT_EQ(frame(w, s),
            "\x1b[7;48H\x1b[K\n\n\x1b[K\r\x1bM"); // up one: a reverse line feed
}

// After a write into column 80 the terminal's cursor waits there to wrap, so
// a move back starts from column 1 of the row, not by backspaces from a
// column 81 that is not there.
TEST(Renderer, AMoveBackFromTheLastColumnStartsFromAKnownPlace) {
  screen s;
  test_wire w;
  frame(w, s);
  s.move(71, 5);
  s.write("0123456789");
  s.move(79, 5);
  EXPECT_EQ(frame(w, s), "\x1b[5;71H0123456789\r\x1b[78C");
}

TEST(Renderer, BackspaceOverAnAnswerSendsBackBlankBack) {
  screen s;
  test_wire w;
  s.write(" Echo Tag             : TESTX");
  frame(w, s);
  s.move(29, 1);
  s.write(" ");
  s.move(29, 1);
  EXPECT_EQ(frame(w, s), "\b \b");
}

TEST(Renderer, AScrollOfTheModelScrollsTheTerminalAndDrawsOnlyTheNewRows) {
  screen s;
  test_wire w;
  fill(s);
  frame(w, s);
  s.move(1, 25);
  s.write("\n\n\nWriting input to A.CTL... Done!\n\nSelect Choice: ");
  // Line feeds on the bottom row scroll the terminal as the text flows, each
  // new row drawn as it comes in.
  EXPECT_EQ(frame(w, s), "\n\n\n\rWriting input to A.CTL... Done!\n\n\rSelect "
                         "Choice: ");
}

// A list on rows 3 to 22 between a heading and two rows of keys and status,
// from its echo number `first` on.
void draw_list(screen &s, int first) {
  s.move(1, 1);
  s.write("Echoes of BACKBONE.NA");
  for (int r = 3; r <= 22; ++r) {
    s.move(1, r);
    s.clear_eol();
    s.write("   ECHO." + std::to_string(first + r - 3) +
            "  An echo of the list");
  }
  s.move(1, 23);
  s.write("Up/Down PgUp/PgDn Space Enter Esc");
  s.move(1, 24);
  s.clear_eol();
  s.write("Chosen: " + std::to_string(first));
  s.move(1, 3);
}

TEST(Renderer, AListThatScrollsOneRowScrollsOnlyItsRowsAndDrawsTheNewOne) {
  for (term_size size :
       {term_size{80, 24}, term_size{80, 25}, term_size{100, 40}}) {
    screen s;
    test_wire w(size);
    draw_list(s, 1);
    frame(w, s);
    // Down one row: rows 4 to 22 move up, 22 is new and drawn while the
    // margins still hold, the cursor on it already.
    draw_list(s, 2);
    EXPECT_EQ(frame(w, s), "\x1b[3;22r\x1b[22H\n   ECHO.21  An echo of the "
                           "list\x1b[r\x1b[24;9H2\x1b[3H")
        << size.rows;
    draw_list(s, 1); // and back: rows 3 to 21 move down, 3 is new
    EXPECT_EQ(frame(w, s), "\x1b[3;22r\n\n\x1bM   ECHO.1  An echo of the "
                           "list\x1b[r\x1b[24;9H1\x1b[3H")
        << size.rows;
    draw_list(s, 6); // five rows at once
    std::string sent = frame(w, s);
    EXPECT_EQ(sent.find("ECHO.7 "), std::string::npos) << sent;
  }
}

// The current row of a pick list, marked '>', on the last row of the list,
// and one row down: the mark is blanked where the cursor stands, before
// the rows scroll with it, and the new last row is drawn marked.
TEST(Renderer, AListWhoseCurrentRowScrollsBlanksItsMarkFirst) {
  auto list = [](screen &s, int first, int current) {
    draw_list(s, first);
    s.move(1, current);
    s.write(">");
    s.move(1, current);
  };
  for (term_size size : {term_size{80, 24}, term_size{132, 43}}) {
    screen s;
    test_wire w(size);
    list(s, 1, 22);
    frame(w, s);
    list(s, 2, 22);
    EXPECT_EQ(frame(w, s), " \x1b[3;22r\x1b[22H\n>  ECHO.21  An echo of the "
                           "list\x1b[r\x1b[24;9H2\x1b[22H")
        << size.rows;
    EXPECT_EQ(w.mismatch(s), "");
  }
}

// A list whose rows fill all 80 columns: the row a scroll brings in is drawn
// to the last column, where the cursor waits to wrap, and the margins are
// reset from there, which homes the cursor on every terminal.
TEST(Renderer, AListOfFullRowsResetsTheMarginsFromTheLastColumn) {
  auto row = [](int echo) {
    std::string text = "   ECHO." + std::to_string(echo) + " ";
    text.resize(screen::form_cols, static_cast<char>('a' + echo % 26));
    return text;
  };
  auto list = [&row](screen &s, int first) {
    for (int r = 3; r <= 22; ++r) {
      s.move(1, r);
      s.write(row(first + r - 3));
    }
    s.move(1, 3);
  };
  screen s;
  test_wire w;
  list(s, 1);
  frame(w, s);
  list(s, 2);
  EXPECT_EQ(frame(w, s), "\x1b[3;22r\x1b[22H\n" + row(21) + "\x1b[r\n\n");
}

// Bands of rows moved up or down by a few rows, with a row or two changed
// besides, on every size of terminal: the terminal shows each frame right.
TEST(Renderer, EveryShiftOfABandOfRowsEndsAsTheModelShowsIt) {
  for (term_size size :
       {term_size{80, 24}, term_size{80, 25}, term_size{100, 30}}) {
    screen s;
    test_wire w(size);
    std::vector<std::string> rows(screen::form_rows + 1);
    int margins = 0;
    unsigned seed = 7;
    auto next = [&seed](unsigned n) {
      seed = seed * 1103515245 + 12345;
      return static_cast<int>((seed >> 16) % n);
    };
    for (int round = 0; round < 200; ++round) {
      int top = 1 + next(20),
          bottom = top + 2 + next(screen::form_rows - top - 1);
      bottom = std::min(bottom, screen::form_rows);
      int k = 1 + next(3);
      bool up = next(2);
      std::vector<std::string> band(rows.begin() + top,
                                    rows.begin() + bottom + 1);
      if (up)
        std::rotate(band.begin(), band.begin() + std::min<int>(k, band.size()),
                    band.end());
      else
        std::rotate(band.rbegin(),
                    band.rbegin() + std::min<int>(k, band.size()), band.rend());
      std::copy(band.begin(), band.end(), rows.begin() + top);
      rows[static_cast<std::size_t>(1 + next(screen::form_rows))] =
          "row " + std::to_string(round) + std::string(next(60), '-');
      for (int r = 1; r <= screen::form_rows; ++r) {
        s.move(1, r);
        s.clear_eol();
        s.write(rows[static_cast<std::size_t>(r)]);
      }
      s.move(1 + next(80), 1 + next(screen::form_rows));
      std::string sent = frame(w, s);
      margins += sent.find("\x1b[r") != std::string::npos;
    }
    EXPECT_GT(margins, 50) << size.rows; // the bands went by margins
  }
}

// As xterm and tmux do: setting the margins homes the cursor, and a wrap
// that was pending after the last column is not carried out.
TEST(Vt100Model, SettingTheMarginsHomesACursorWaitingToWrap) {
  for (std::string margins : {"\x1b[r", "\x1b[5;20r"}) {
    vt100_model t({screen::form_cols, screen::form_rows});
    ASSERT_TRUE(t.play("\x1b[10H" + std::string(80, 'x') + margins + "A"))
        << margins;
    EXPECT_EQ(t.cell(1, 1), "A") << margins;
    EXPECT_EQ(t.cell(80, 10), "x") << margins;
    EXPECT_EQ(t.cell(1, 11), " ") << margins;
    EXPECT_EQ(t.col(), 2) << margins;
    EXPECT_EQ(t.row(), 1) << margins;
  }
}

TEST(Renderer, ClearingAPanelBelowTheTextIsOneEraseBelow) {
  screen s;
  test_wire w;
  s.move(1, 7);
  s.write(" Type of Base         : ");
  s.move(48, 7);
  s.write("Your choices are:");
  for (int r : {9, 10, 12}) {
    s.move(48, r);
    s.write("one choice of the panel");
  }
  s.move(25, 7);
  frame(w, s);
  for (int r : {7, 9, 10, 12}) {
    s.move(48, r);
    s.clear_eol();
  }
  s.move(25, 7);
  EXPECT_EQ(frame(w, s), "\x1b[23C\x1b[J\x1b[23D");
}

TEST(Renderer, LineFeedsMoveDownOnlyWhenTheTerminalSendsThemBare) {
  for (bool bare : {true, false}) {
    screen s;
    test_wire w;
    if (!bare)
      w.translate_line_feeds();
    s.move(10, 3);
    s.write("x");
    frame(w, s);
    s.move(11, 5);
    s.write("y");
    // Two rows down in the same column: two line feeds (2 bytes), or CUD.
    EXPECT_EQ(frame(w, s), bare ? "\n\ny" : "\x1b[2By") << bare;
  }
}

TEST(Renderer, WideAndCombiningCharactersTakeTheCellsTheTerminalGivesThem) {
  screen s;
  test_wire w;
  s.move(77, 1);
  s.write("a\u6f22\u5b57e\u0301z"); // the second ideograph wraps whole
  frame(w, s);
  EXPECT_EQ(w.terminal().cell(78, 1), "\u6f22");
  EXPECT_EQ(w.terminal().cell(79, 1), "");
  EXPECT_EQ(w.terminal().cell(1, 2), "\u5b57");
  EXPECT_EQ(w.terminal().cell(3, 2), "e\u0301");
  EXPECT_EQ(w.terminal().cell(4, 2), "z");
  // A narrow character over half of a wide one: the other half goes too.
  s.move(79, 1);
  s.write("b");
  frame(w, s);
  EXPECT_EQ(w.terminal().cell(78, 1), " ");
  s.move(2, 2);
  s.write("c");
  frame(w, s);
}

TEST(Renderer, A24RowTerminalShowsRows2To25WhileTheCursorIsOnRow25) {
  screen s;
  test_wire w({80, 24});
  fill(s);
  s.move(25, 24);
  frame(w, s);
  EXPECT_EQ(w.terminal().cell(1, 1), "R"); // model row 1 on top
  s.move(25, 25);
  // A line feed on the bottom row brings model row 25 up; back on row 20,
  // a reverse line feed on the top row brings model row 1 back.
  EXPECT_EQ(frame(w, s), "\n\rRow 25 of a full screen of text\x1b[7D");
  s.move(25, 20);
  EXPECT_EQ(frame(w, s),
            "\x1b[H\x1bMRow 1 of a full screen of text\x1b[20;25H");
}

TEST(Renderer, ATerminalTooSmallShowsOneLineUntilItGrows) {
  screen s;
  test_wire w;
  s.write("Press Any Key to Proceed");
  frame(w, s);
  w.resize({60, 20});
  EXPECT_EQ(frame(w, s), "\x1b[m\x1b[H\x1b[J"
                         "Tollivan needs a terminal of at least 80 columns "
                         "and 24 rows");
  s.write(" and more");
  EXPECT_EQ(frame(w, s), ""); // nothing else while it is too small
  w.resize({80, 24});
  EXPECT_EQ(frame(w, s),
            "\x1b[m\x1b[2J\x1b[HPress Any Key to Proceed and more\x1b[?25h");
}

TEST(Renderer, TheLastFrameEndsOnALineOfItsOwn) {
  screen s;
  test_wire w;
  s.write("Press and key to continue...");
  frame(w, s);
  EXPECT_EQ(w.leave(s), "\r\n");
  s.write("\n");
  EXPECT_EQ(w.leave(s), "\r\n"); // moved to column 1: nothing more
}

TEST(Renderer, CursorShapeChangesAreSentOnce) {
  screen s;
  test_wire w;
  frame(w, s);
  s.set_cursor_visible(false);
  EXPECT_EQ(frame(w, s), "\x1b[?25l");
  s.set_cursor_visible(false);
  EXPECT_EQ(frame(w, s), "");
}

TEST(Renderer, AResetDrawsEverythingAgain) {
  screen s;
  test_wire w;
  s.write("x");
  std::string first = frame(w, s);
  EXPECT_EQ(first, "\x1b[m\x1b[2J\x1b[Hx\x1b[?25h");
  w.reset(); // as Ctrl-L or a return from Ctrl-Z
  EXPECT_EQ(frame(w, s), first);
}

} // namespace
} // namespace tollivan
