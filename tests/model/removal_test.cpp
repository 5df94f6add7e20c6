// The pieces every remover shares: a file's lines as they stand, the
// choice of definitions, and commenting them out.
#include "model/removal.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tollivan {
namespace {

TEST(ByteLines, GivesEachLineWithItsOwnEnd) {
  struct {
    std::string bytes;
    std::vector<std::pair<std::string, std::string>> lines;
  } cases[] = {
      {"", {}},
      {"\n", {{"", "\n"}}},
      {"a\r\nb\nc", {{"a", "\r\n"}, {"b", "\n"}, {"c", ""}}},
      {"a\r\r\n\rb\n", {{"a\r", "\r\n"}, {"\rb", "\n"}}},
      {"a\nb\r", {{"a", "\n"}, {"b", "\r"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bytes);
    std::vector<std::pair<std::string, std::string>> got;
    byte_lines lines(c.bytes);
    for (std::string_view text, end; lines.next(text, end);)
      got.emplace_back(text, end);
    EXPECT_EQ(got, c.lines);
  }
}

TEST(CommentOut, TheNoteEndsAsTheFirstLineEndsAndEveryOtherByteStays) {
  EXPECT_EQ(comment_out("a\r\nb\nc\r\nd", {{"C", 3, 4}}, "# ", "# note", false),
            "a\r\nb\n# note\r\n# c\r\n# d");
  EXPECT_EQ(comment_out("a\nb\r\n", {{"B", 2, 2}}, ";", "; note", false),
            "a\n; note\n;b\r\n");
  EXPECT_EQ(comment_out("a\nb\n", {}, ";", "; note", false), "a\nb\n");
  // A file with no line end yet: the note takes the system's.
  for (bool crlf : {false, true})
    EXPECT_EQ(comment_out("only", {{"O", 1, 1}}, ";", "; note", crlf),
              std::string("; note") + (crlf ? "\r\n" : "\n") + ";only")
        << crlf;
}

TEST(ChooseDefinitions, TagsInAnyCaseAndWhatSharesTheirLines) {
  std::vector<defined_echo> defined = {
      {"A", 1, 3}, {"B", 1, 3}, {"C", 4, 4}, {"A", 5, 5}, {"D", 6, 6}};
  removal r = choose_definitions(defined, {"a", "X", "c", "x"});
  EXPECT_EQ(r.taken, (std::vector<defined_echo>{
                         {"A", 1, 3}, {"B", 1, 3}, {"C", 4, 4}, {"A", 5, 5}}));
  EXPECT_EQ(r.not_found, std::vector<std::string>{"X"});
  EXPECT_TRUE(r.bytes.empty());
}

} // namespace
} // namespace tollivan
