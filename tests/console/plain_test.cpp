#include "console/backend.h"

#include <gtest/gtest.h>

#include <string>

namespace tollivan {
namespace {

// What the plain output makes of outside text: no byte that a terminal
// showing the log could take for the start of a sequence.
TEST(PlainText, ControlBytesBecomeQuestionMarksAndUtf8Stays) {
  struct {
    std::string in, out;
  } cases[] = {
      {"plain text", "plain text"},
      {"tab\tline\ncr\r", "tab\tline\ncr\r"},
      {"\x1b[2J\x1b]0;title\x07", "?[2J?]0;title?"},
      {std::string("nul\0bs\bdel\x7f", 11), "nul?bs?del?"},
      {"csi \x9b, c1 \xc2\x9b \xc2\x80 \xc2\x9f", "csi ?, c1 ? ? ?"},
      {"nbsp \xc2\xa0 \xc3\xa9 \xe6\xbc\xa2 \xf0\x9f\x98\x80",
       "nbsp \xc2\xa0 \xc3\xa9 \xe6\xbc\xa2 \xf0\x9f\x98\x80"},
      {"latin-1 \xe9\xa0\xff", "latin-1 \xe9\xa0\xff"},
      {"cut \xe6\xbc", "cut \xe6\xbc"},
      {"lone \x80\x8f\x90\x9f", "lone ????"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(plain_text(c.in), c.out) << c.in;
}

} // namespace
} // namespace tollivan
