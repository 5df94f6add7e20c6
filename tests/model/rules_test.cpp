// The rules answers must follow to reach the files as typed.
#include "model/rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tollivan {
namespace {

TEST(TagRule, PrintableAsciiWithoutSeparatorsCommentsOrQuotes) {
  for (const std::string &ok : std::vector<std::string>{
           "A", "COMP.OS.LINUX", "...", ".x", "a-b", "1:2",
           "a!#$&'()*+,.:<=>?@^_{|}~", std::string(30, 'T')})
    EXPECT_TRUE(valid_tag(ok)) << ok;
  for (const std::string &bad : std::vector<std::string>{
           "", std::string(31, 'T'), "a b", "a\tb", "a/b", "a\\b", "a;b", "a%b",
           "a\"b", "a`b", "a[b", "a]b", "-a", ".", "..", "caf\xc3\xa9", "a\x7f",
           std::string("a\0b", 3), "a\x1f"})
    EXPECT_FALSE(valid_tag(bad)) << bad;
}

TEST(AnswerRules, WordsNumbersAndBlanks) {
  EXPECT_TRUE(plain_word("C:\\MSGS/x.y-z"));
  EXPECT_TRUE(plain_word(""));
  for (std::string bad : {"a b", "a\tb", "a;", "%", "\"", "`", "[", "]"})
    EXPECT_FALSE(plain_word(bad)) << bad;
  EXPECT_TRUE(all_digits("0123456789"));
  for (std::string bad : {"", "1a", " 1", "-1", "+1", "1.5"})
    EXPECT_FALSE(all_digits(bad)) << bad;
  EXPECT_EQ(trim_blanks("  a b  "), "a b");
  EXPECT_EQ(trim_blanks("   "), "");
}

} // namespace
} // namespace tollivan
