// The echo list's rules and the pick list driven through the scripted
// console as a terminal: what stands on which row after which keys.
#include "console/console.h"
#include "console/script.h"
#include "dialogue/form.h"
#include "dialogue/picklist.h"
#include "echolist/echolist.h"
#include "model/model.h"
#include "model/rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tollivan {
namespace {

TEST(EchoListRules, MasksAndCounts) {
  struct {
    const char *mask, *tag;
    bool match;
  } cases[] = {
      {"*", "ANY", true},
      {"fsx_*", "FSX_GEN", true},
      {"FSX?GEN", "FSX_GEN", true},
      {"FSX?", "FSX_GEN", false},
      {"*GEN", "FSX_GEN", true},
      {"*X*N", "FSX_GEN", true},
      {"*X*B", "FSX_GEN", false},
      {"F*S*XY", "FSX", false},
      {"?", "", false},
      {"**", "", true},
      {"amiga", "AMIGA", true},
      {"AMIG", "AMIGA", false},
  };
  for (auto c : cases)
    EXPECT_EQ(tag_matches(c.mask, c.tag), c.match) << c.mask << " " << c.tag;
  EXPECT_EQ(grouped(0), "0");
  EXPECT_EQ(grouped(999), "999");
  EXPECT_EQ(grouped(1234), "1,234");
  EXPECT_EQ(grouped(1234567), "1,234,567");
}

echo_list numbered(int n) {
  echo_list l;
  for (int i = 1; i <= n; ++i)
    l.add("ECHO" + std::to_string(i), "Echo number " + std::to_string(i));
  return l;
}

struct picked {
  int status; // -1 when the list returned
  std::optional<std::vector<bool>> chosen;
};

picked pick(scripted_console &, const echo_list &l,
            const std::vector<echo_state> &states,
            const std::vector<bool> &linked = {}) {
  picked p{-1, std::nullopt};
  p.status = run_to_exit(
      [&] { p.chosen = pick_echoes(l.echoes, states, linked, "A.NA"); });
  return p;
}

std::vector<int> chosen_numbers(const picked &p) {
  std::vector<int> n;
  for (std::size_t i = 0; p.chosen && i < p.chosen->size(); ++i)
    if ((*p.chosen)[i])
      n.push_back(static_cast<int>(i) + 1);
  return n;
}

const std::string long_keys = " Space choose  a all  n none  /mask  c chosen  "
                              "Enter done  Esc quit  j/k PgUp/Dn Home/End";
const std::string short_keys = " Space choose  a/n all/none  /mask  c chosen  "
                               "Enter done  Esc quit  j/k PgUp/Dn";

TEST(PickList, RowsKeysAndStatusWithinTwentyFourRows) {
  reset_state();
  echo_list l = numbered(25);
  const std::string long_description(70, 'd');
  l.echoes[1] = {"A_TAG_OF_THIRTY_CHARACTERS_XYZ", long_description};
  std::vector<echo_state> defined(25, echo_state::fresh);
  defined[2] = echo_state::defined;
  scripted_console con("j \x20\x20", true);
  EXPECT_EQ(pick(con, l, defined).status, 3);
  EXPECT_EQ(con.row(1), " A.NA: 25 echoes, = 1 defined");
  EXPECT_EQ(con.row(2), "");
  // Descriptions start two columns after the longest tag.
  EXPECT_EQ(con.row(3), "   ECHO1" + std::string(27, ' ') + "Echo number 1");
  // The long description is cut at column 79.
  EXPECT_EQ(con.row(4),
            " * A_TAG_OF_THIRTY_CHARACTERS_XYZ  " + std::string(79 - 35, 'd'));
  EXPECT_EQ(con.row(5).substr(0, 9), " = ECHO3 ");
  EXPECT_EQ(con.row(6).substr(0, 9), " * ECHO4 ");
  EXPECT_EQ(con.row(7).substr(0, 9), ">  ECHO5 ");
  EXPECT_EQ(con.row(22).substr(0, 9), "   ECHO20");
  EXPECT_EQ(con.row(23), short_keys);
  EXPECT_EQ(con.row(24), " Chosen: 2 of 25");
}

// A list from an uplink's reply marks the echoes it says are linked with
// L beside the choice mark, and row 1 says how many; a linked echo can be
// chosen like any other.
TEST(PickList, EchoesLinkedAtTheUplinkAreMarkedL) {
  reset_state();
  echo_list l = numbered(4);
  std::vector<echo_state> states{echo_state::fresh, echo_state::defined,
                                 echo_state::fresh, echo_state::fresh};
  std::vector<bool> linked{true, true, false, true};
  scripted_console con("  ", true);
  picked p = pick(con, l, states, linked);
  // Input ends on ECHO3, written on the row below it.
  EXPECT_EQ(p.status, 3);
  EXPECT_EQ(con.row(1),
            " A.NA: 4 echoes, = 1 defined, L 3 linked at the uplink");
  EXPECT_EQ(con.row(3), " *L ECHO1  Echo number 1");
  EXPECT_EQ(con.row(4), " =L ECHO2  Echo number 2");
  EXPECT_EQ(con.row(5), ">   ECHO3  Echo number 3");
  EXPECT_EQ(con.row(6).substr(0, 8), "Input en");
}

// On a larger terminal the list takes all of it: as many echoes as fit
// between the heading and the key and status rows, which stay first and
// last, and the descriptions as wide as the terminal; a resize while it is
// shown draws it again at the new size, the current echo kept.
TEST(PickList, FillsTheTerminalAndFollowsItsSize) {
  reset_state();
  echo_list l = numbered(60);
  const std::string long_description(70, 'd');
  l.echoes[0] = {"ECHO1", long_description};
  std::vector<echo_state> defined(60, echo_state::fresh);
  {
    // 45 rows down and 5 up: 39 echoes a screen, scrolled by 7. (The end
    // of input is written on the row below the cursor's.)
    scripted_console con(std::string(45, 'j') + "kkkkk", true);
    con.terminal_size_is(132, 43);
    EXPECT_EQ(pick(con, l, defined).status, 3);
    EXPECT_EQ(con.row(1), " A.NA: 60 echoes");
    EXPECT_EQ(con.row(3), "   ECHO8   Echo number 8");
    EXPECT_EQ(con.row(36), ">  ECHO41  Echo number 41");
    EXPECT_EQ(con.row(41), "   ECHO46  Echo number 46");
    EXPECT_EQ(con.row(42), long_keys);
    EXPECT_EQ(con.row(43), " Chosen: 0 of 60");
    EXPECT_EQ(con.screen().find("ECHO47"), std::string::npos);
  }
  {
    // The description as wide as the terminal allows.
    scripted_console con("j", true);
    con.terminal_size_is(132, 43);
    pick(con, l, defined);
    EXPECT_EQ(con.row(3), "   ECHO1   " + long_description);
  }
  {
    // 30 rows down on 80 x 25, then the terminal grows to 132 x 43, an
    // echo is chosen, and it shrinks to 24 rows: the list follows, the
    // current echo kept.
    scripted_console con("k" + std::string(30, 'j') + " xj", true);
    con.terminal_size_is(132, 43, 3);
    con.terminal_size_is(80, 24, 1);
    EXPECT_EQ(pick(con, l, defined).status, 3);
    EXPECT_EQ(con.row(1), " A.NA: 60 echoes");
    EXPECT_EQ(con.row(20), " * ECHO31  Echo number 31");
    EXPECT_EQ(con.row(22), ">  ECHO33  Echo number 33");
    EXPECT_EQ(con.row(24), " Chosen: 1 of 60");
    EXPECT_EQ(con.row(25), "");
  }
}

// 'c' shows only the chosen echoes, and again all; the current echo stays
// current where the view holds it.
TEST(PickList, CShowsOnlyTheChosenEchoesAndAgainAll) {
  reset_state();
  echo_list l = numbered(25);
  std::vector<echo_state> defined(25, echo_state::fresh);
  defined[2] = echo_state::defined;
  {
    scripted_console con("j jjj c", true);
    EXPECT_EQ(pick(con, l, defined).status, 3);
    EXPECT_EQ(con.row(1), " A.NA: the 2 chosen of 25 echoes (c shows all)");
    EXPECT_EQ(con.row(3), " * ECHO2   Echo number 2");
    EXPECT_EQ(con.row(4), ">* ECHO6   Echo number 6");
    EXPECT_EQ(con.row(5), "Input ended");
    EXPECT_EQ(con.row(6), "");
    EXPECT_EQ(con.row(24), " Chosen: 2 of 25");
  }
  {
    scripted_console con("j jjj cjcj", true);
    pick(con, l, defined);
    EXPECT_EQ(con.row(1), " A.NA: 25 echoes, = 1 defined");
    EXPECT_EQ(con.row(4), " * ECHO2   Echo number 2");
    EXPECT_EQ(con.row(8), " * ECHO6   Echo number 6");
    EXPECT_EQ(con.row(9), ">  ECHO7   Echo number 7");
  }
  {
    // Space unchooses in the view, Enter gives the choice.
    scripted_console con("j jjj c \r", true);
    picked p = pick(con, l, defined);
    EXPECT_EQ(chosen_numbers(p), std::vector<int>{2});
  }
}

TEST(PickList, ScrollingPagingAllNoneMaskEnterAndQuit) {
  reset_state();
  echo_list l = numbered(45);
  std::vector<echo_state> defined(45, echo_state::fresh);
  defined[0] = echo_state::defined;
  {
    // 21 rows down: the list has scrolled by two rows.
    scripted_console con(std::string(21, 'j'), true);
    pick(con, l, defined);
    EXPECT_EQ(con.row(3).substr(0, 9), "   ECHO3 ");
    EXPECT_EQ(con.row(22).substr(0, 9), ">  ECHO22");
  }
  {
    // Past the end and 20 rows back up: the top row follows the current.
    scripted_console con(std::string(50, 'j') + std::string(20, 'k'), true);
    pick(con, l, defined);
    EXPECT_EQ(con.row(3).substr(0, 9), ">  ECHO25");
    EXPECT_EQ(con.row(22).substr(0, 9), "   ECHO44");
  }
  {
    // 'a' takes every echo not defined; the mask adds to the choice.
    scripted_console con("a\r", true);
    picked p = pick(con, l, defined);
    EXPECT_EQ(chosen_numbers(p).size(), 44u);
    EXPECT_FALSE((*p.chosen)[0]);
  }
  {
    scripted_console con("an/echo1?\r \r", true);
    picked p = pick(con, l, defined);
    EXPECT_EQ(chosen_numbers(p),
              (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  }
  {
    // Echoes chosen before a mask stay chosen, matched by it or not.
    scripted_console con("j  /echo4*\r/echo3\r\r", true);
    picked p = pick(con, l, defined);
    EXPECT_EQ(chosen_numbers(p),
              (std::vector<int>{2, 3, 4, 40, 41, 42, 43, 44, 45}));
  }
  {
    scripted_console con("/echo4*\r", true);
    pick(con, l, defined);
    EXPECT_EQ(con.row(24), " Chosen: 7 of 45");
  }
  for (const char *quit : {"q", "Q", " \x1b"}) {
    scripted_console con(quit, true);
    picked p = pick(con, l, defined);
    EXPECT_EQ(p.status, -1);
    EXPECT_FALSE(p.chosen) << quit;
  }
}

// '=' every file defines it, '+' an interrupted run left it unfinished,
// '~' only some file defines it: the heading explains them, "all" takes
// the fresh and the unfinished ones, a hand or a mask a '~' one too, and
// nothing takes a '=' one.
TEST(PickList, MarksShowHowEachEchoStandsAndWhatTakesIt) {
  reset_state();
  echo_list l = numbered(5);
  std::vector<echo_state> states = {echo_state::fresh, echo_state::defined,
                                    echo_state::unfinished, echo_state::partial,
                                    echo_state::partial};
  {
    scripted_console con("ajjjj", true);
    pick(con, l, states);
    EXPECT_EQ(con.row(1), " A.NA: 5 echoes, = 1 defined, + 1 unfinished, ~ 2 "
                          "in one file");
    EXPECT_EQ(con.row(3).substr(0, 9), " * ECHO1 ");
    EXPECT_EQ(con.row(4).substr(0, 9), " = ECHO2 ");
    EXPECT_EQ(con.row(5).substr(0, 9), " * ECHO3 ");
    EXPECT_EQ(con.row(6).substr(0, 9), " ~ ECHO4 ");
    EXPECT_EQ(con.row(7).substr(0, 9), ">~ ECHO5 ");
    EXPECT_EQ(con.row(24), " Chosen: 2 of 5");
  }
  struct {
    const char *keys;
    std::vector<int> chosen;
  } cases[] = {
      {"a\r", {1, 3}},
      {"j  j \r", {3, 5}},   // Space does nothing on '=', chooses '+' and '~'
      {"/echo[45]\r\r", {}}, // no tag of the list
      {"/echo?\r\r", {1, 3, 4, 5}},
  };
  for (auto &c : cases) {
    scripted_console con(c.keys, true);
    EXPECT_EQ(chosen_numbers(pick(con, l, states)), c.chosen) << c.keys;
  }
  std::vector<bool> all = choose_by_masks("", l.echoes, states);
  EXPECT_EQ(all, (std::vector<bool>{true, false, true, false, false}));
  std::vector<bool> masked = choose_by_masks("ECHO2 ECHO4", l.echoes, states);
  EXPECT_EQ(masked, (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(marks_legend(std::vector<echo_state>(3, echo_state::fresh)), "");
}

// A list that offers no `a` does not show it, and the key chooses nothing.
TEST(PickList, AListWithoutAllTakesNoA) {
  reset_state();
  echo_list l = numbered(3);
  std::vector<echo_state> fresh(3, echo_state::fresh);
  scripted_console con("aAj ", true);
  EXPECT_EQ(run_to_exit([&] {
              pick_echoes(l.echoes, fresh, std::vector<bool>(), "A.CTL",
                          {.all = false});
            }),
            3);
  EXPECT_EQ(con.row(3).substr(0, 9), "   ECHO1 ");
  EXPECT_EQ(con.row(4).substr(0, 9), " * ECHO2 ");
  EXPECT_EQ(con.row(23), " Space choose  n none  /mask  c chosen  Enter done  "
                         "Esc quit  j/k PgUp/Dn");
  EXPECT_EQ(con.row(24), " Chosen: 1 of 3");
}

TEST(ListForm, TheListsRowsAreShownNotAsked) {
  reset_state();
  base.tip = "SQUISH";
  base.bast = "2";
  int noted = 0;
  listed_form f{"12 echoes from A.NA", "from A.NA"};
  // N, the line end typed after it, then Enter keeps each answer offered.
  scripted_console con("NORMAL\rAB\r4\r500\r1\r\rC:\\MSGS\rn\r"
                       "\r\r\r\r\r\r\ry");
  EXPECT_EQ(run_to_exit([&] { get_list_info(f, {{}, [&] { ++noted; }}); }), -1);
  EXPECT_EQ(noted, 2);
  EXPECT_EQ(con.row(7), " Type of Base         : EchoMail");
  EXPECT_EQ(con.row(8), " Echo Tag             : 12 echoes from A.NA");
  EXPECT_EQ(con.row(9), " Message Base Name    : the echo tags");
  EXPECT_EQ(con.row(10), " Message Access       : NORMAL");
  EXPECT_EQ(con.row(11), " Keys to require      : AB");
  EXPECT_EQ(con.row(12), " Description of Area  : from A.NA");
  EXPECT_EQ(con.row(13), " Attribute for Area   : Public and Private");
  EXPECT_EQ(con.row(17), " Path                 : C:\\MSGS");
  EXPECT_EQ(base.bast, "1");
  EXPECT_EQ(base.msgaccess, "NORMAL");
  EXPECT_EQ(base.renum_max, "500");
}

// On a screen the key L at the confirmation pages through every area the
// answers define, over the form, and comes back to the question.
TEST(ListForm, LAtTheConfirmationPagesThroughEveryArea) {
  std::vector<std::string> tags;
  for (int i = 1; i <= 250; ++i) {
    std::string n = std::to_string(i);
    tags.push_back("ECHO.NUMBER." + std::string(4 - n.size(), '0') + n);
  }
  listed_form f{"250 echoes from A.NA", "from A.NA", [&] { return tags; }};
  const std::string answers = "NORMAL\rAB\r4\r500\r1\r\rC:\\MSGS\r";
  std::unique_ptr<scripted_console> live;
  auto ask = [&](const std::string &keys, scripted_console *&con) {
    reset_state();
    base.tip = "SQUISH";
    live.reset();
    live = std::make_unique<scripted_console>(answers + keys, true);
    con = live.get();
    return run_to_exit([&] { get_list_info(f, {}); });
  };
  scripted_console *con;
  EXPECT_EQ(ask("L", con), 3);
  EXPECT_EQ(con->row(1), " Areas 1 to 80 of 250");
  EXPECT_EQ(con->row(3),
            " ECHO.NUMBER.0001  ECHO.NUMBER.0021  ECHO.NUMBER.0041 "
            " ECHO.NUMBER.0061");
  EXPECT_EQ(con->at(2, 22, 16), "ECHO.NUMBER.0020");
  EXPECT_EQ(con->row(23), " Any key: the next page   Esc: back");
  EXPECT_EQ(ask("L  j", con), 3);
  EXPECT_EQ(con->row(1), " Areas 241 to 250 of 250");
  EXPECT_EQ(con->row(12), " ECHO.NUMBER.0250");
  EXPECT_EQ(con->row(23), " Any key: back");
  // Back after the last page, or at Esc: the form and its question again.
  for (const char *keys : {"L   xy", "L\x1by"}) {
    EXPECT_EQ(ask(keys, con), -1) << keys;
    EXPECT_EQ(con->row(8), " Echo Tag             : 250 echoes from A.NA");
    EXPECT_EQ(con->row(17), " Path                 : C:\\MSGS");
    EXPECT_EQ(con->row(19), "Are the above values correct? y");
    EXPECT_FALSE(con->cursor_hidden());
  }
}

// A transcript has no panels: each question with choices gets them on one
// line before it; the key L is no answer there.
TEST(ListForm, ATranscriptWritesTheChoicesBeforeTheirQuestions) {
  reset_state();
  base.tip = "SQUISH";
  listed_form f{"2 echoes from A.NA", "from A.NA", [] {
                  return std::vector<std::string>{"A", "B"};
                }};
  scripted_console con("NORMAL\rAB\r4\r500\r1\r\rC:\\MSGS\rLy");
  EXPECT_EQ(run_to_exit([&] { get_list_info(f, {}); }), -1);
  const std::string &t = con.transcript();
  for (const char *choices :
       {"\n1 Public Only  2 Private Only  3 Read-Only  4 Public and Private\n"
        " Attribute for Area   : ",
        "\n1 SQUISH  2 *.MSG\n Format of Base       : ",
        "\n1 Alias  2 Anonymous  3 High Bit Allowed  4 MsgBarricade  5 "
        "MsgOverride  6 No RealName Kludge  7 Origin  8 Renum Days  9 Use "
        "RealName\n Extra Options        : "})
    EXPECT_NE(t.find(choices), std::string::npos) << choices;
  EXPECT_NE(t.find("correct? L\n Invalid Selection"), std::string::npos) << t;
}

} // namespace
} // namespace tollivan
