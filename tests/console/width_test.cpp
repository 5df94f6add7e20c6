// The width table agrees with the C library's wcwidth for every code point;
// when the C library's tables change, `cmake --build build --target
// width_table` makes the table anew.
#include "console/width.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

namespace tollivan {
namespace {

TEST(CharWidth, AgreesWithWcwidthForEveryCodePoint) {
  if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
    GTEST_SKIP() << "no C.UTF-8 locale to ask wcwidth in";
  int disagree = 0;
  for (char32_t c = 0; c < 0x110000; ++c) {
    int want = ::wcwidth(static_cast<wchar_t>(c));
    if (char_width(c) != want && ++disagree <= 10)
      ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c) << ": "
                    << char_width(c) << ", wcwidth " << want;
  }
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(disagree, 0);
}

TEST(CharWidth, GivesTheCellsATerminalDraws) {
  EXPECT_EQ(char_width(U'a'), 1);
  EXPECT_EQ(char_width(U'\u00e9'), 1);
  EXPECT_EQ(char_width(U'\u6f22'), 2);      // a CJK ideograph
  EXPECT_EQ(char_width(U'\u0301'), 0);      // a combining acute accent
  EXPECT_EQ(char_width(U'\U0001F600'), 2);  // an emoji
  EXPECT_EQ(char_width(U'\u0085'), -1);     // a C1 control
  EXPECT_EQ(char_width(U'\U0010FFFF'), -1); // a noncharacter
}

} // namespace
} // namespace tollivan
