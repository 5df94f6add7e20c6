#include "echolist/echolist.h"

#include "echolist/plain_reading.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {
namespace {

// The list `text` taken in pieces of `size` bytes.
plain_list taken_in_pieces(std::string_view text, std::size_t size) {
  echo_list l;
  for (std::size_t at = 0; at < text.size(); at += size)
    if (!l.take_piece(text.substr(at, size)))
      break;
  l.finish();
  plain_list s{{}, {}, l.skipped, l.skipped_at};
  for (const listed_echo &e : l.echoes) {
    s.tags.emplace_back(e.tag);
    s.descriptions.emplace_back(e.description);
  }
  return s;
}

// The lines, each ended by `end`.
std::string lines_ended(const std::vector<std::string> &lines,
                        std::string_view end) {
  std::string text;
  for (const std::string &l : lines)
    text += l + std::string(end);
  return text;
}

TEST(EchoList, APieceMayEndAnywhereAndEveryLineEndEndsALine) {
  const std::vector<std::string> lines = {"; a comment",
                                          "fsx_gen\tFSX general chat",
                                          "",
                                          "  % another comment",
                                          "BAD[TAG] is no tag",
                                          "AMIGA     Amiga users   ",
                                          "fsx_gen   listed twice",
                                          "LAST the last line has no end"};
  const plain_list whole{
      {"FSX_GEN", "AMIGA", "LAST"},
      {"FSX general chat", "Amiga users", "the last line has no end"},
      1,
      {5}};
  for (std::string_view end : {"\n", "\r\n", "\r"}) {
    std::string text = lines_ended(lines, end);
    text.resize(text.size() - end.size()); // the last line has no end
    text += "\x1a"
            "AFTER the end-of-file byte\n";
    for (std::size_t size = 1; size <= text.size(); ++size)
      EXPECT_EQ(taken_in_pieces(text, size), whole)
          << "line end " << testing::PrintToString(std::string(end))
          << ", pieces of " << size;
  }
  // Each kind in one list: a CR LF split between two pieces is one end.
  const std::string mixed = "ONE first\r\n\rTWO second\nBAD/TAG\r\rTHREE\n\r";
  const plain_list three{
      {"ONE", "TWO", "THREE"}, {"first", "second", ""}, 1, {4}};
  for (std::size_t size = 1; size <= mixed.size(); ++size)
    EXPECT_EQ(taken_in_pieces(mixed, size), three) << "pieces of " << size;
}

TEST(EchoList, ALongLineGivesWhatItsEchoKeepsAsAPlainReadingDoes) {
  const std::string mb(1 << 20, 'x');
  const std::string blanks(1 << 20, ' ');
  const std::string cases[] = {
      blanks + "FAR after a megabyte of blanks",
      "GAP" + blanks + "after the gap",
      "LONG " + mb,
      "; " + mb,
      "#" + mb + "\r",
      std::string(31, 'T') + " a tag one byte too long",
      std::string(30, 'T') + " the longest tag",
      "TRAIL " + std::string(70, 'd') + blanks,
      "INSIDE " + std::string(60, 'd') + std::string(20, ' ') + "more",
      "WIDE " + std::string(69, 'd') + "\xc3\xa9 cut before the character",
      "FOUR " + std::string(67, 'd') + "\xf0\x9f\x98\x80 after it",
      "BROKEN " + std::string(69, 'd') + "\xc3",
  };
  for (const std::string &line : cases) {
    std::string text = line + "\nNEXT echo\n";
    SCOPED_TRACE(text.substr(0, 40));
    plain_list plain = plain_reading(text);
    for (std::size_t size : {1u, 7u, 4096u, 65536u})
      EXPECT_EQ(taken_in_pieces(text, size), plain) << "pieces of " << size;
    for (const std::string &d : plain.descriptions)
      EXPECT_LE(d.size(), info_s - 1);
  }
}

TEST(EchoList, ATagListedAgainInAnyCaseCountsOnceInItsFirstPlace) {
  // Thousands of tags, so that many share a bit of the sieve by chance;
  // every tenth line repeats an earlier tag in lower case.
  std::string text;
  std::vector<std::string> first;
  for (int i = 0; i < 20000; ++i) {
    if (i % 10 == 9) {
      std::string again = first[static_cast<std::size_t>(i) * 7 % first.size()];
      for (char &c : again)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      text += again + " again\n";
    } else {
      first.push_back("ECHO" + std::to_string(i));
      text += first.back() + " first\n";
    }
  }
  plain_list s = taken_in_pieces(text, 4096);
  EXPECT_EQ(s.tags, first);
  EXPECT_EQ(s.descriptions, std::vector<std::string>(first.size(), "first"));
}

} // namespace
} // namespace tollivan
