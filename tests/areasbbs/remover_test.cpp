// Taking area lines out of AREAS.BBS: the new bytes compared byte for byte,
// line ends included, the origin line left alone, and what the reader
// counts afterwards.
#include "areasbbs/areas_bbs.h"
#include "model/model.h"
#include "model/removal.h"

#include "lines.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tollivan {
namespace {

const std::string date = "2027-01-04";

// The bytes with the echoes `tags` taken out, as the remove run takes them.
removal removed(std::string_view bytes, const std::vector<std::string> &tags) {
  return remove_from_areas_bbs(bytes, areas_bbs_echoes(bytes), tags, date);
}

const std::string areas_file = "The Example BBS!Sysop Name\n"
                               "C:\\MAX\\MSG\\LINUX COMP_OS_LINUX 1:234/1\n"
                               "$C:\\MAX\\MSG\\DOS comp_os_dos\n"
                               "; C:\\MAX\\MSG\\OLD OLD\n"
                               "$ C:\\MAX\\MSG\\WIN COMP_OS_WIN 1:234/1\n"
                               "  C:\\MAX\\MSG\\LAST LAST";

TEST(AreasBbsRemover, ListsTheAreaLinesButNeverTheOriginLine) {
  EXPECT_EQ(areas_bbs_echoes(areas_file),
            (std::vector<defined_echo>{{"COMP_OS_LINUX", 2, 2},
                                       {"COMP_OS_DOS", 3, 3},
                                       {"COMP_OS_WIN", 5, 5},
                                       {"LAST", 6, 6}}));
  EXPECT_EQ(areas_bbs_echoes("\n; no origin\nC:\\A FIRST\r\nC:\\B LAST\r"),
            (std::vector<defined_echo>{{"FIRST", 3, 3}, {"LAST", 4, 4}}));
}

TEST(AreasBbsRemover, CommentsOutTheLineAfterADatedComment) {
  struct {
    const char *what;
    std::vector<std::string> tags;
    std::string after; // the lines from the second on
    std::vector<defined_echo> taken;
    std::vector<std::string> not_found;
  } cases[] = {
      {"a Squish base, its tag in lower case in the file",
       {"COMP_OS_DOS"},
       "C:\\MAX\\MSG\\LINUX COMP_OS_LINUX 1:234/1\n"
       "; Taken out by Tollivan on 2027-01-04\n"
       ";$C:\\MAX\\MSG\\DOS comp_os_dos\n"
       "; C:\\MAX\\MSG\\OLD OLD\n"
       "$ C:\\MAX\\MSG\\WIN COMP_OS_WIN 1:234/1\n"
       "  C:\\MAX\\MSG\\LAST LAST",
       {{"COMP_OS_DOS", 3, 3}},
       {}},
      {"a $ and a blank, and an indented last line without a line end",
       {"comp_os_win", "LAST"},
       "C:\\MAX\\MSG\\LINUX COMP_OS_LINUX 1:234/1\n"
       "$C:\\MAX\\MSG\\DOS comp_os_dos\n"
       "; C:\\MAX\\MSG\\OLD OLD\n"
       "; Taken out by Tollivan on 2027-01-04\n"
       ";$ C:\\MAX\\MSG\\WIN COMP_OS_WIN 1:234/1\n"
       "; Taken out by Tollivan on 2027-01-04\n"
       ";  C:\\MAX\\MSG\\LAST LAST",
       {{"COMP_OS_WIN", 5, 5}, {"LAST", 6, 6}},
       {}},
      {"never the origin line, nor a commented line",
       {"SYSOP", "NAME", "OLD"},
       "C:\\MAX\\MSG\\LINUX COMP_OS_LINUX 1:234/1\n"
       "$C:\\MAX\\MSG\\DOS comp_os_dos\n"
       "; C:\\MAX\\MSG\\OLD OLD\n"
       "$ C:\\MAX\\MSG\\WIN COMP_OS_WIN 1:234/1\n"
       "  C:\\MAX\\MSG\\LAST LAST",
       {},
       {"SYSOP", "NAME", "OLD"}},
  };
  const std::string origin = "The Example BBS!Sysop Name\n";
  for (const auto &c : cases)
    for (bool crlf : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (crlf ? ", CR LF" : ", LF"));
      removal r = removed(lines_in(areas_file, crlf), c.tags);
      EXPECT_EQ(r.bytes, lines_in(origin + c.after, crlf));
      EXPECT_EQ(r.taken, c.taken);
      EXPECT_TRUE(r.kept.empty());
      EXPECT_EQ(r.not_found, c.not_found);
    }
}

TEST(AreasBbsRemover, TheFirstAreaStaysWhenALineWithABangWouldBecomeTheOrigin) {
  // Without an origin line the first area is the first line of content;
  // were it taken out, FUN!STUFF's line would be read as the origin.
  const std::string file = "; areas\nC:\\A FIRST\nC:\\B SECOND\n"
                           "C:\\C FUN!STUFF\nC:\\D LAST\n";
  removal r = removed(file, {"FIRST", "SECOND", "LAST"});
  EXPECT_EQ(r.bytes, "; areas\nC:\\A FIRST\n"
                     "; Taken out by Tollivan on 2027-01-04\n;C:\\B SECOND\n"
                     "C:\\C FUN!STUFF\n"
                     "; Taken out by Tollivan on 2027-01-04\n;C:\\D LAST\n");
  EXPECT_EQ(r.taken,
            (std::vector<defined_echo>{{"SECOND", 3, 3}, {"LAST", 5, 5}}));
  EXPECT_EQ(r.kept,
            (std::vector<kept_echo>{
                {{"FIRST", 2, 2}, "line 4 would be read as the origin line"}}));

  // A next line without one becomes the first area as it is.
  removal fine = removed("C:\\A FIRST\nC:\\B SECOND\n", {"FIRST"});
  EXPECT_EQ(fine.bytes, "; Taken out by Tollivan on 2027-01-04\n"
                        ";C:\\A FIRST\nC:\\B SECOND\n");
  EXPECT_TRUE(fine.kept.empty());
}

class AreasBbsRemoved : public ::testing::Test, protected scratch_dir {};

// The base is the path without its "$"; the nodes follow the tag.
TEST(AreasBbsRemover, TellsTheBaseAndTheLinksOfEachLine) {
  const std::string bbs = "C:\\MSGS\\ ! My BBS origin\n"
                          "$C:\\MSGS\\A A 1:234/1 2\n"
                          "$ C:\\MSGS\\B B 1:234/1\n"
                          "C:\\MSGS\\C C\n";
  std::vector<defined_echo> defs = areas_bbs_echoes(bbs);
  EXPECT_EQ(
      areas_bbs_facts(bbs, defs),
      (std::vector<echo_facts>{{"C:\\MSGS\\A", {"1:234/1.0", "1:234/2.0"}},
                               {"C:\\MSGS\\B", {"1:234/1.0"}},
                               {"C:\\MSGS\\C", {}}}));
}

TEST_F(AreasBbsRemoved, TheReaderNoLongerCountsItAndANewLineIsCounted) {
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    std::string file =
        removed(lines_in(areas_file, crlf), {"COMP_OS_LINUX", "COMP_OS_DOS"})
            .bytes;
    write("areas.bbs", file);
    known_file f;
    ASSERT_FALSE(read_areas_bbs("areas.bbs", f));
    for (const char *gone : {"COMP_OS_LINUX", "COMP_OS_DOS"})
      EXPECT_FALSE(f.tags.contains(gone)) << gone;
    for (const char *kept : {"COMP_OS_WIN", "LAST"})
      EXPECT_TRUE(f.tags.contains(kept)) << kept;
    EXPECT_EQ(f.crlf, crlf);

    file += lines_in("\n$C:\\MAX\\MSG\\DOS COMP_OS_DOS\n", crlf);
    write("areas.bbs", file);
    known_file again;
    ASSERT_FALSE(read_areas_bbs("areas.bbs", again));
    EXPECT_TRUE(again.tags.contains("COMP_OS_DOS"));
    EXPECT_EQ(areas_bbs_echoes(file).back(),
              (defined_echo{"COMP_OS_DOS", 9, 9}));
  }
}

} // namespace
} // namespace tollivan
