#include "echolist/echolist.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {
namespace {

struct seen {
  std::vector<std::string> tags, descriptions;
  long skipped;
  std::vector<long> skipped_at;
  bool operator==(const seen &) const = default;
};

// The list `text` taken in pieces of `size` bytes.
seen taken_in_pieces(std::string_view text, std::size_t size) {
  echo_list l;
  for (std::size_t at = 0; at < text.size(); at += size)
    if (!l.take_piece(text.substr(at, size)))
      break;
  l.finish();
  seen s{{}, {}, l.skipped, l.skipped_at};
  for (const listed_echo &e : l.echoes) {
    s.tags.emplace_back(e.tag);
    s.descriptions.emplace_back(e.description);
  }
  return s;
}

TEST(EchoList, APieceMayEndAnywhere) {
  const std::string text = "; a comment\r\n"
                           "fsx_gen\tFSX general chat\r\n"
                           "\r\n"
                           "  % another comment\n"
                           "BAD[TAG] is no tag\n"
                           "AMIGA     Amiga users   \n"
                           "fsx_gen   listed twice\n"
                           "LAST the last line has no end\x1a"
                           "AFTER the end-of-file byte\n";
  const seen whole{
      {"FSX_GEN", "AMIGA", "LAST"},
      {"FSX general chat", "Amiga users", "the last line has no end"},
      1,
      {5}};
  for (std::size_t size = 1; size <= text.size(); ++size)
    EXPECT_EQ(taken_in_pieces(text, size), whole) << "pieces of " << size;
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
  seen s = taken_in_pieces(text, 4096);
  EXPECT_EQ(s.tags, first);
  EXPECT_EQ(s.descriptions, std::vector<std::string>(first.size(), "first"));
}

} // namespace
} // namespace tollivan
