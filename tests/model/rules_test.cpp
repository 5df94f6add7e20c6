// The rules answers must follow to reach the files as typed.
#include "model/address.h"
#include "model/rules.h"
#include "model/text.h"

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
}

TEST(Texts, TrimTakesBlanksAndTabsOrTheSetItIsGiven) {
  struct {
    std::string in, set, out;
  } cases[] = {
      {"  a b  ", " \t", "a b"}, {"   ", " \t", ""},
      {"", " \t", ""},           {"\tAreaFix\t", " \t", "AreaFix"},
      {"x\r\n", " \t", "x\r\n"}, {" a\r\t", " \t\r", "a"},
      {"\r\r", " \t\r", ""},
  };
  for (auto &c : cases)
    EXPECT_EQ(trim(c.in, c.set), c.out) << '"' << c.in << '"';
}

// One number parser for every number read: the digits at the start, a sign
// only where a number may be negative, a number past its range held at the
// end it passed (never wrapped round), and why it is no number in range.
TEST(Texts, NumbersAreReadOneWay) {
  struct {
    std::string in;
    std::int64_t min, max, value;
    std::size_t length;
    const char *why;
  } cases[] = {
      {"500", 0, 65535, 500, 3, nullptr},
      {"0065535x", 0, 65535, 65535, 7, nullptr},
      {"65536", 0, 65535, 65535, 5, "is too large"},
      {"99999999999999999999999", 0, 65535, 65535, 23, "is too large"},
      {"-5", 0, 65535, 0, 0, "is not a number"},
      {"-5", -10, 10, -5, 2, nullptr},
      {"+7;", -10, 10, 7, 2, nullptr},
      {"-11", -10, 10, -10, 3, "is too small"},
      {"", 0, 9, 0, 0, "is not a number"},
      {"x1", 0, 9, 0, 0, "is not a number"},
      {"4294967295.msg", 0, 4294967295, 4294967295, 10, nullptr},
      {"4294967296.msg", 0, 4294967295, 4294967295, 10, "is too large"},
      // The whole range of the value, and past it.
      {"9223372036854775807", 0, INT64_MAX, INT64_MAX, 19, nullptr},
      {"99999999999999999999", 0, INT64_MAX, INT64_MAX, 20, "is too large"},
      {"-9223372036854775808", INT64_MIN, 0, INT64_MIN, 20, nullptr},
      {"-9223372036854775809", INT64_MIN, 0, INT64_MIN, 20, "is too small"},
      {"7", 0, 0, 0, 1, "is too large"},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.in);
    number_read r = read_number(c.in, c.min, c.max);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.length, c.length);
    EXPECT_EQ(r.why ? std::string(r.why) : "", c.why ? c.why : "");
  }
  std::string why;
  EXPECT_EQ(to_number("12", 1, 12), 12);
  EXPECT_EQ(to_number("12 ", 1, 12, &why), std::nullopt);
  EXPECT_EQ(why, "is not a number");
  EXPECT_EQ(to_number("00", 1, 12, &why), std::nullopt);
  EXPECT_EQ(why, "is too small");
  // The leading number of an answer: blanks skipped, held at a million.
  EXPECT_EQ(leading_number("  -42abc"), -42);
  EXPECT_EQ(leading_number("\t7"), 7);
  EXPECT_EQ(leading_number("x"), 0);
  EXPECT_EQ(leading_number("99999999999999999999"), 1000000);
  EXPECT_EQ(leading_number("-99999999999999999999"), -1000000);
  EXPECT_EQ(grouped(1234567), "1,234,567");
  // Hexadecimal, in either letter case, and only its own digits.
  EXPECT_EQ(to_number("6b3bBDE0", 0, 0xffffffff, nullptr, 16), 0x6b3bbde0);
  EXPECT_EQ(to_number("6b3g", 0, 0xffffffff, nullptr, 16), std::nullopt);
  EXPECT_EQ(read_number("ffffffff1", 0, 0xffffffff, 16).why,
            std::string_view("is too large"));
}

// One address grammar: zone:net/node[.point][@domain], each number 0 to
// 65535, the text nothing else.
TEST(Addresses, OneGrammar) {
  struct {
    std::string text;
    bool ok;
    std::string four_d;
  } cases[] = {
      {"1:234/56", true, "1:234/56.0"},
      {"2:5020/9999.1", true, "2:5020/9999.1"},
      {"0:0/0.0", true, "0:0/0.0"},
      {"65535:65535/65535.65535", true, "65535:65535/65535.65535"},
      {"2:5020/1@fidonet", true, "2:5020/1.0"},
      {"002:05020/001", true, "2:5020/1.0"},
      {"1:70000/1", false, ""},
      {"1:2/3.65536", false, ""},
      {"1:2/3@", false, ""},
      {"1:2/3.", false, ""},
      {":2/3", false, ""},
      {"1:2", false, ""},
      {"1:2/3x", false, ""},
      {"1:2/-3", false, ""},
      {"+1:2/3", false, ""},
      {"1:2/3 ", false, ""},
      {"", false, ""},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<fido_address> a = parse_address(c.text);
    ASSERT_EQ(a.has_value(), c.ok);
    EXPECT_EQ(a ? four_d(*a) : "", c.four_d);
  }
  EXPECT_EQ(parse_address("2:5020/1@fidonet")->domain, "fidonet");
  // What a reader that takes other texts must refuse: an address in form
  // whose number is out of range.
  for (std::string out : {"1:70000/1", "1:2/3.65536", "99999999999:1/1"})
    EXPECT_TRUE(address_out_of_range(out)) << out;
  for (std::string not_out : {"1:2/3", "nnnn", "1:2/3x", ""})
    EXPECT_FALSE(address_out_of_range(not_out)) << not_out;
}

// The tossers' area lines name a node by the parts that differ from the one
// before it.
TEST(Addresses, ANodeAfterAnother) {
  fido_address last = *parse_address("1:234/56.7");
  struct {
    std::string text, four_d;
  } cases[] = {
      {"2:5020/1", "2:5020/1.0"},
      {"5020/1", "1:5020/1.0"},
      {"9", "1:234/9.0"},
      {"9.2", "1:234/9.2"},
      {".3", "1:234/56.3"},
      {"300/9.1", "1:300/9.1"},
      {"", ""},
      {".", ""},
      {"9/", ""},
      {"-p1:234/56", ""},
      {"9x", ""},
      {"70000", ""},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<fido_address> a = parse_after(c.text, last);
    EXPECT_EQ(a ? four_d(*a) : "", c.four_d);
  }
}

} // namespace
} // namespace tollivan
