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
            const std::vector<bool> &defined,
            const std::vector<bool> &linked = {}) {
  picked p{-1, std::nullopt};
  p.status = run_to_exit(
      [&] { p.chosen = pick_echoes(l.echoes, defined, linked, "A.NA"); });
  return p;
}

std::vector<int> chosen_numbers(const picked &p) {
  std::vector<int> n;
  for (std::size_t i = 0; p.chosen && i < p.chosen->size(); ++i)
    if ((*p.chosen)[i])
      n.push_back(static_cast<int>(i) + 1);
  return n;
}

TEST(PickList, RowsKeysAndStatusWithinTwentyFourRows) {
  reset_state();
  echo_list l = numbered(25);
  const std::string long_description(70, 'd');
  l.echoes[1] = {"A_TAG_OF_THIRTY_CHARACTERS_XYZ", long_description};
  std::vector<bool> defined(25, false);
  defined[2] = true;
  scripted_console con("j \x20\x20", true);
  EXPECT_EQ(pick(con, l, defined).status, 3);
  EXPECT_EQ(con.row(1), " A.NA: 25 echoes, 1 defined already (=)");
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
  EXPECT_EQ(con.row(23), " Space choose  a all  n none  /mask  Enter done  "
                         "Esc quit  j/k PgUp/Dn Home/End");
  EXPECT_EQ(con.row(24), " Chosen: 2 of 25");
}

TEST(PickList, ScrollingPagingAllNoneMaskEnterAndQuit) {
  reset_state();
  echo_list l = numbered(45);
  std::vector<bool> defined(45, false);
  defined[0] = true;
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

} // namespace
} // namespace tollivan
