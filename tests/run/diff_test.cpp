// The unified diff a dry run shows: each case the old and new bytes of a
// file and the exact text of its diff.
#include "console/console.h"
#include "run/diff.h"

#include <gtest/gtest.h>

#include <string>

namespace tollivan {
namespace {

std::string diff(const std::string &old, const std::string &now,
                 long first = 0) {
  return unified_diff("F", split_lines(old), split_lines(now), first,
                      outside_text);
}

TEST(UnifiedDiff, ShowsEachChangeWithThreeLinesOfContext) {
  struct {
    const char *what;
    std::string old, now;
    long first;
    std::string diff;
  } cases[] = {
      {"the same", "a\nb\n", "a\nb\n", 0, ""},
      {"a new file", "", "\nArea X\n", 0,
       "--- F\n+++ F\n@@ -0,0 +1,2 @@\n+\n+Area X\n"},
      {"an append after the last three lines of a long file", "c\nd\ne\n",
       "c\nd\ne\nf\n", 97, "--- F\n+++ F\n@@ -98,3 +98,4 @@\n c\n d\n e\n+f\n"},
      {"a CR before the line end, a control byte", "a\r\n", "a\r\nb\x1b[2J\r\n",
       0, "--- F\n+++ F\n@@ -1 +1,2 @@\n a[CR]\n+b?[2J[CR]\n"},
      {"a last line without its line end, completed", "a\nb", "a\nb\nc\n", 0,
       "--- F\n+++ F\n@@ -1,2 +1,3 @@\n a\n-b\n\\ No newline at end of file\n"
       "+b\n+c\n"},
      {"changes seven lines apart: two hunks", "1\n2\n3\n4\n5\n6\n7\n8\n9\n",
       "x\n2\n3\n4\n5\n6\n7\n8\ny\n", 0,
       "--- F\n+++ F\n@@ -1,4 +1,4 @@\n-1\n+x\n 2\n 3\n 4\n"
       "@@ -6,4 +6,4 @@\n 6\n 7\n 8\n-9\n+y\n"},
      {"changes six lines apart: one hunk", "1\n2\n3\n4\n5\n6\n7\n8\n",
       "x\n2\n3\n4\n5\n6\n7\ny\n", 0,
       "--- F\n+++ F\n@@ -1,8 +1,8 @@\n-1\n+x\n 2\n 3\n 4\n 5\n 6\n 7\n-8\n"
       "+y\n"},
      {"lines taken out and put in between kept ones", "a\nold\nb\nc\n",
       "a\nb\nnew\nc\n", 0,
       "--- F\n+++ F\n@@ -1,4 +1,4 @@\n a\n-old\n b\n+new\n c\n"},
  };
  for (auto &c : cases)
    EXPECT_EQ(diff(c.old, c.now, c.first), c.diff) << c.what;
}

TEST(UnifiedDiff, ShowsEachLineThroughItsMask) {
  auto mask = [](std::string_view l) {
    return l.starts_with("pw ") ? std::string("pw ********") : std::string(l);
  };
  EXPECT_EQ(unified_diff("CFG", split_lines("pw old\nkeep\n"),
                         split_lines("pw new\nkeep\n"), 0, mask),
            "--- CFG\n+++ CFG\n@@ -1,2 +1,2 @@\n-pw ********\n+pw ********\n"
            " keep\n");
}

} // namespace
} // namespace tollivan
