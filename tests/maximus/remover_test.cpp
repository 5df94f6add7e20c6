// Taking echo blocks out of an area control file: the new bytes compared
// byte for byte, line ends included, the lines reported for each block,
// and what the reader counts as defined afterwards.
#include "maximus/area_file.h"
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
  return remove_from_area_file(bytes, area_file_echoes(bytes), tags, date);
}

// A 3.x file: a comment, two indented blocks (the first with its tag in
// lower case) and a comment between them.
const std::string msgarea_file = "% Message areas\n"
                                 "MsgArea LINUX\n"
                                 "    ACS     Normal\n"
                                 "    Tag     comp_os_linux\n"
                                 "    Path    /var/max/linux\n"
                                 "    Style   Squish Echo\n"
                                 "End MsgArea\n"
                                 "\n"
                                 "; between blocks\n"
                                 "MsgArea DOS\n"
                                 "    Tag     COMP_OS_DOS\n"
                                 "End MsgArea\n";

const std::string msgarea_without_linux = "% Message areas\n"
                                          "% Taken out by Tollivan on "
                                          "2027-01-04\n"
                                          "% MsgArea LINUX\n"
                                          "%     ACS     Normal\n"
                                          "%     Tag     comp_os_linux\n"
                                          "%     Path    /var/max/linux\n"
                                          "%     Style   Squish Echo\n"
                                          "% End MsgArea\n"
                                          "\n"
                                          "; between blocks\n"
                                          "MsgArea DOS\n"
                                          "    Tag     COMP_OS_DOS\n"
                                          "End MsgArea\n";

// A 2.x file of DOS days.
const std::string area_file = "Area LINUX\n"
                              "        MsgAccess       NORMAL\n"
                              "        MsgName         COMP_OS_LINUX\n"
                              "        EchoMail        C:\\MSGS\\LINUX\n"
                              "End Area\n"
                              "\n"
                              "Area DOS\n"
                              "        MsgName         COMP_OS_DOS\n"
                              "End Area\n";

const std::string area_without_dos = "Area LINUX\n"
                                     "        MsgAccess       NORMAL\n"
                                     "        MsgName         COMP_OS_LINUX\n"
                                     "        EchoMail        C:\\MSGS\\LINUX\n"
                                     "End Area\n"
                                     "\n"
                                     "% Taken out by Tollivan on 2027-01-04\n"
                                     "% Area DOS\n"
                                     "%         MsgName         COMP_OS_DOS\n"
                                     "% End Area\n";

// Blocks in a division, the last line without a line end.
const std::string division_file =
    "MsgDivisionBegin comp Normal comp.bbs Computers\n"
    "  MsgArea LINUX\n"
    "    Tag COMP_OS_LINUX\n"
    "  End MsgArea\n"
    "  MsgArea DOS\n"
    "    Tag COMP_OS_DOS\n"
    "  End MsgArea\n"
    "MsgDivisionEnd\n"
    "MsgArea LAST\n"
    "  Tag LAST_ECHO\n"
    "End MsgArea";

const std::string division_without_dos_and_last =
    "MsgDivisionBegin comp Normal comp.bbs Computers\n"
    "  MsgArea LINUX\n"
    "    Tag COMP_OS_LINUX\n"
    "  End MsgArea\n"
    "% Taken out by Tollivan on 2027-01-04\n"
    "%   MsgArea DOS\n"
    "%     Tag COMP_OS_DOS\n"
    "%   End MsgArea\n"
    "MsgDivisionEnd\n"
    "% Taken out by Tollivan on 2027-01-04\n"
    "% MsgArea LAST\n"
    "%   Tag LAST_ECHO\n"
    "% End MsgArea";

TEST(AreaFileRemover, CommentsOutEachLineOfTheBlockAndNothingElse) {
  struct {
    const char *what;
    std::string file;
    std::vector<std::string> tags;
    std::string after;
    std::vector<defined_echo> taken;
  } cases[] = {
      {"3.x, a tag in lower case in the file",
       msgarea_file,
       {"COMP_OS_LINUX"},
       msgarea_without_linux,
       {{"COMP_OS_LINUX", 2, 7}}},
      {"2.x, the last block",
       area_file,
       {"comp_os_dos"},
       area_without_dos,
       {{"COMP_OS_DOS", 7, 9}}},
      {"in a division, and a last line without a line end",
       division_file,
       {"COMP_OS_DOS", "LAST_ECHO"},
       division_without_dos_and_last,
       {{"COMP_OS_DOS", 5, 7}, {"LAST_ECHO", 9, 11}}},
  };
  for (const auto &c : cases)
    for (bool crlf : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (crlf ? ", CR LF" : ", LF"));
      removal r = removed(lines_in(c.file, crlf), c.tags);
      EXPECT_EQ(r.bytes, lines_in(c.after, crlf));
      EXPECT_EQ(r.taken, c.taken);
      EXPECT_TRUE(r.kept.empty());
      EXPECT_TRUE(r.not_found.empty());
    }
}

TEST(AreaFileRemover, ListsTheBlocksTheCompilerReadsAsEchoes) {
  struct {
    const char *what;
    std::string file;
    std::vector<defined_echo> echoes;
  } cases[] = {
      {"a tag defined twice: both blocks",
       "MsgArea A\n Tag SAME\nEnd MsgArea\nMsgArea B\n Tag same\nEnd\n",
       {{"SAME", 1, 3}, {"SAME", 4, 6}}},
      {"a block without a tag line defines no echo",
       "MsgArea LOCAL\n ACS Normal\nEnd MsgArea\nMsgArea E\n MsgName E\nEnd\n",
       {{"E", 4, 6}}},
      {"a netmail block is none",
       "MsgArea NET\n Tag NETMAIL\n Style Squish\n Style Pvt Net\nEnd\n"
       "MsgArea M\n Tag MATRIX\n style matrix\nEnd\n"
       "MsgArea E\n Tag E\n Style Echo ; Net\nEnd\n",
       {{"E", 10, 13}}},
      {"two tag lines: the block under both",
       "MsgArea A\n MsgName OLD\n Tag NEW\nEnd\n",
       {{"OLD", 1, 4}, {"NEW", 1, 4}}},
      {"an Area line inside an open block belongs to it",
       "MsgArea A\n Tag ONE\nMsgArea B\n Tag TWO\nEnd MsgArea\n",
       {{"ONE", 1, 5}, {"TWO", 1, 5}}},
      {"a block left open ends at its last line of content",
       "MsgArea A\n Tag OPEN\n\n% trailing comment\n\n",
       {{"OPEN", 1, 2}}},
      {"commented lines and a tag outside a block define nothing",
       "Tag STRAY\n% MsgArea A\n%  Tag GONE\n% End MsgArea\n"
       "  ;Area B\n   MsgName ALSO_GONE\n",
       {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(area_file_echoes(c.file), c.echoes);
  }
}

TEST(AreaFileRemover, TakesOutEveryDefinitionOfATagAndSaysWhatItLacks) {
  const std::string file = "MsgArea A\n Tag SAME\nEnd MsgArea\n"
                           "MsgArea B\n Tag OTHER\nEnd MsgArea\n"
                           "MsgArea C\n Tag same\nEnd MsgArea\n";
  removal r = removed(file, {"same", "NOPE", "nope"});
  EXPECT_EQ(r.bytes, "% Taken out by Tollivan on 2027-01-04\n"
                     "% MsgArea A\n%  Tag SAME\n% End MsgArea\n"
                     "MsgArea B\n Tag OTHER\nEnd MsgArea\n"
                     "% Taken out by Tollivan on 2027-01-04\n"
                     "% MsgArea C\n%  Tag same\n% End MsgArea\n");
  EXPECT_EQ(r.taken,
            (std::vector<defined_echo>{{"SAME", 1, 3}, {"SAME", 7, 9}}));
  EXPECT_EQ(r.not_found, std::vector<std::string>{"NOPE"});

  removal none = removed(file, {"NOPE"});
  EXPECT_EQ(none.bytes, file);
  EXPECT_TRUE(none.taken.empty());
  EXPECT_EQ(none.not_found, std::vector<std::string>{"NOPE"});
}

TEST(AreaFileRemover, ABlockOfTwoTagsGoesWholeAndBothAreReported) {
  removal r = removed("MsgArea A\n MsgName OLD\n Tag NEW\nEnd\n", {"NEW"});
  EXPECT_EQ(r.bytes, "% Taken out by Tollivan on 2027-01-04\n"
                     "% MsgArea A\n%  MsgName OLD\n%  Tag NEW\n% End\n");
  EXPECT_EQ(r.taken, (std::vector<defined_echo>{{"OLD", 1, 4}, {"NEW", 1, 4}}));
}

class AreaFileRemoved : public ::testing::Test, protected scratch_dir {};

// The base is where the block says its messages are: a 3.x Path, or the
// 2.x line that the location follows.
TEST(AreaFileRemover, TellsTheBaseOfEachBlock) {
  const std::string ctl = "Area ONE\n"
                          "        MsgName         ONE\n"
                          "        EchoMail        C:\\MSGS\\ONE\n"
                          "End Area\n"
                          "Area TWO\n"
                          "        MsgName         TWO\n"
                          "        EchoMail        \n"
                          "        Local           C:\\MSGS\\TWO ; here\n"
                          "End Area\n"
                          "MsgArea THREE\n"
                          "    Tag     THREE\n"
                          "    Path    /var/max/three\n"
                          "End MsgArea\n"
                          "MsgArea FOUR\n"
                          "    Tag     FOUR\n"
                          "End MsgArea\n";
  EXPECT_EQ(area_file_facts(ctl, area_file_echoes(ctl)),
            (std::vector<echo_facts>{{"C:\\MSGS\\ONE", {}},
                                     {"C:\\MSGS\\TWO", {}},
                                     {"/var/max/three", {}},
                                     {"", {}}}));
}

TEST_F(AreaFileRemoved, TheReaderNoLongerCountsItAndANewBlockIsCountedOnce) {
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    std::string file =
        removed(lines_in(division_file, crlf), {"COMP_OS_DOS", "LAST_ECHO"})
            .bytes;
    write("msgarea.ctl", file);
    known_file f;
    ASSERT_FALSE(read_area_file("msgarea.ctl", f));
    EXPECT_TRUE(f.tags.contains("COMP_OS_LINUX"));
    EXPECT_TRUE(f.names.contains("COMP.LINUX"));
    for (const char *gone : {"COMP_OS_DOS", "LAST_ECHO"})
      EXPECT_FALSE(f.tags.contains(gone)) << gone;
    for (const char *gone : {"COMP.DOS", "LAST"})
      EXPECT_FALSE(f.names.contains(gone)) << gone;
    EXPECT_EQ(f.crlf, crlf);

    file += lines_in("\nMsgArea DOS\n  Tag COMP_OS_DOS\nEnd MsgArea\n", crlf);
    write("msgarea.ctl", file);
    known_file again;
    ASSERT_FALSE(read_area_file("msgarea.ctl", again));
    EXPECT_TRUE(again.tags.contains("COMP_OS_DOS"));
    EXPECT_EQ(area_file_echoes(file),
              (std::vector<defined_echo>{{"COMP_OS_LINUX", 2, 4},
                                         {"COMP_OS_DOS", 14, 16}}));
  }
}

} // namespace
} // namespace tollivan
