// The echo-list run on a screen, driven through the scripted console.
#include "console/script.h"
#include "model/model.h"
#include "run/run.h"

#include "scratch.h"

#include <gtest/gtest.h>

#include <string>

namespace tollivan {
namespace {

class EchoListScreen : public ::testing::Test, protected scratch_dir {
protected:
  void SetUp() override {
    reset_state();
    write("tollivan.cfg", "NetPath netmail/\r\n"
                          "Address 1:2/3 1:2/4 AreaFix PW\r\n");
  }
  // The row before the confirmation that names the areas, once every echo
  // of the list `list` is chosen and the form answered by default.
  std::string areas_row(const std::string &list) {
    write("LIST.NA", list);
    // The intro key, every echo, the form's seven answers; the input ends
    // at the confirmation.
    scripted_console con(" a\r" + std::string(7, '\r'), true);
    EXPECT_EQ(run_to_exit([] { echolist_run("LIST.NA", 2, "A.CTL", nullptr); }),
              3);
    for (int r = 1; r <= 25; ++r)
      if (con.row(r).starts_with(" Areas: "))
        return con.row(r);
    return "no areas row:\n" + con.screen();
  }
};

// On a screen the row holds 79 characters: the last tag when it fits,
// "and 1 more" when one more character would not.
TEST_F(EchoListScreen, TheAreasRowHoldsSeventyNineCharacters) {
  const std::string a(21, 'A'), b(22, 'B');
  struct {
    std::string last, row;
  } cases[] = {
      {std::string(24, 'C'),
       " Areas: " + a + ", " + b + ", " + std::string(24, 'C')},
      {std::string(25, 'C'),
       " Areas: " + a + ", " + b + " and 1 more (L lists them)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.last);
    EXPECT_EQ(c.row.size(), 79u);
    EXPECT_EQ(areas_row(a + " a\n" + b + " b\n" + c.last + " c\n"), c.row);
  }
}

} // namespace
} // namespace tollivan
