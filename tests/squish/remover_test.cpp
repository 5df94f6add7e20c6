// Taking EchoArea lines out of SQUISH.CFG: the new bytes compared byte for
// byte, line ends included, and what the reader counts afterwards.
#include "model/model.h"
#include "model/removal.h"
#include "platform/platform.h"
#include "squish/squish_cfg.h"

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
  return remove_from_squish_cfg(bytes, squish_cfg_echoes(bytes), tags, date);
}

const std::string squish_file =
    "; Squish configuration\n"
    "Address 1:234/56\n"
    "NetArea   NETMAIL  C:\\MAX\\MSG\\NET\n"
    "BadArea   BAD_MSGS C:\\MAX\\MSG\\BAD\n"
    "DupeArea  DUPES    C:\\MAX\\MSG\\DUPE\n"
    "LocalArea LOCAL    C:\\MAX\\MSG\\LOCAL\n"
    "\n"
    "EchoArea  COMP_OS_LINUX C:\\MAX\\MSG\\LINUX -$ "
    "1:234/1\n"
    "  echoarea comp_os_dos C:\\MAX\\MSG\\DOS -$\n"
    ";EchoArea OLD C:\\MAX\\MSG\\OLD\n"
    "EchoArea LAST C:\\MAX\\MSG\\LAST";

TEST(SquishCfgRemover, ListsEchoAreaLinesOnly) {
  EXPECT_EQ(squish_cfg_echoes(squish_file),
            (std::vector<defined_echo>{{"COMP_OS_LINUX", 8, 8},
                                       {"COMP_OS_DOS", 9, 9},
                                       {"LAST", 11, 11}}));
}

TEST(SquishCfgRemover, CommentsOutTheLineAfterADatedComment) {
  struct {
    const char *what;
    std::vector<std::string> tags;
    std::string after; // the lines from the eighth on
    std::vector<defined_echo> taken;
    std::vector<std::string> not_found;
  } cases[] = {
      {"an indented line with its tag in lower case",
       {"COMP_OS_DOS"},
       "EchoArea  COMP_OS_LINUX C:\\MAX\\MSG\\LINUX -$ 1:234/1\n"
       "; Taken out by Tollivan on 2027-01-04\n"
       ";  echoarea comp_os_dos C:\\MAX\\MSG\\DOS -$\n"
       ";EchoArea OLD C:\\MAX\\MSG\\OLD\n"
       "EchoArea LAST C:\\MAX\\MSG\\LAST",
       {{"COMP_OS_DOS", 9, 9}},
       {}},
      {"the last line, without a line end",
       {"last", "comp_os_linux"},
       "; Taken out by Tollivan on 2027-01-04\n"
       ";EchoArea  COMP_OS_LINUX C:\\MAX\\MSG\\LINUX -$ 1:234/1\n"
       "  echoarea comp_os_dos C:\\MAX\\MSG\\DOS -$\n"
       ";EchoArea OLD C:\\MAX\\MSG\\OLD\n"
       "; Taken out by Tollivan on 2027-01-04\n"
       ";EchoArea LAST C:\\MAX\\MSG\\LAST",
       {{"COMP_OS_LINUX", 8, 8}, {"LAST", 11, 11}},
       {}},
      {"never the tosser's own areas, nor a commented line",
       {"NETMAIL", "BAD_MSGS", "DUPES", "LOCAL", "OLD"},
       "EchoArea  COMP_OS_LINUX C:\\MAX\\MSG\\LINUX -$ 1:234/1\n"
       "  echoarea comp_os_dos C:\\MAX\\MSG\\DOS -$\n"
       ";EchoArea OLD C:\\MAX\\MSG\\OLD\n"
       "EchoArea LAST C:\\MAX\\MSG\\LAST",
       {},
       {"NETMAIL", "BAD_MSGS", "DUPES", "LOCAL", "OLD"}},
  };
  const std::string head = squish_file.substr(0, squish_file.find("EchoArea "));
  for (const auto &c : cases)
    for (bool crlf : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (crlf ? ", CR LF" : ", LF"));
      removal r = removed(lines_in(squish_file, crlf), c.tags);
      EXPECT_EQ(r.bytes, lines_in(head + c.after, crlf));
      EXPECT_EQ(r.taken, c.taken);
      EXPECT_EQ(r.not_found, c.not_found);
    }
}

TEST(SquishCfgRemover, TakesOutEveryDefinitionOfATag) {
  removal r = removed("EchoArea TWICE A\nEchoArea OTHER B\nEchoArea twice C\n",
                      {"TWICE"});
  EXPECT_EQ(r.bytes, "; Taken out by Tollivan on 2027-01-04\n"
                     ";EchoArea TWICE A\nEchoArea OTHER B\n"
                     "; Taken out by Tollivan on 2027-01-04\n"
                     ";EchoArea twice C\n");
  EXPECT_EQ(r.taken,
            (std::vector<defined_echo>{{"TWICE", 1, 1}, {"TWICE", 3, 3}}));
}

TEST(SquishCfgRemover, AFileWithoutALineEndGetsThePlatformsForTheComment) {
  EXPECT_EQ(removed("EchoArea ONLY P", {"ONLY"}).bytes,
            native_lines("; Taken out by Tollivan on 2027-01-04\n") +
                ";EchoArea ONLY P");
}

class SquishCfgRemoved : public ::testing::Test, protected scratch_dir {};

// The base is the word after the tag; each node word leaves out what it
// shares with the one before it, the first with the primary address (-p).
TEST(SquishCfgRemover, TellsTheBaseAndTheLinksOfEachLine) {
  const std::string cfg =
      "EchoArea A msgs/A -$M500 -p1:234/56 1:234/1 2 .3 300/4 2:5020/1\n"
      "NetArea NET msgs/NET\n"
      "EchoArea B msgs/B -p2:5020/9 1 ; 2:5020/2 is a comment\n"
      "EchoArea LOCAL msgs/LOCAL\n";
  std::vector<defined_echo> defs = squish_cfg_echoes(cfg);
  EXPECT_EQ(squish_cfg_facts(cfg, defs),
            (std::vector<echo_facts>{{"msgs/A",
                                      {"1:234/1.0", "1:234/2.0", "1:234/2.3",
                                       "1:300/4.0", "2:5020/1.0"}},
                                     {"msgs/B", {"2:5020/1.0"}},
                                     {"msgs/LOCAL", {}}}));
}

TEST_F(SquishCfgRemoved, TheReaderNoLongerCountsItAndANewLineIsCounted) {
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    std::string file =
        removed(lines_in(squish_file, crlf), {"COMP_OS_DOS"}).bytes;
    write("squish.cfg", file);
    known_file f;
    ASSERT_FALSE(read_squish_cfg("squish.cfg", f));
    EXPECT_FALSE(f.tags.contains("COMP_OS_DOS"));
    for (const char *kept :
         {"NETMAIL", "BAD_MSGS", "DUPES", "COMP_OS_LINUX", "LAST"})
      EXPECT_TRUE(f.tags.contains(kept)) << kept;
    EXPECT_EQ(f.crlf, crlf);

    file += lines_in("\nEchoArea COMP_OS_DOS C:\\MAX\\MSG\\DOS\n", crlf);
    write("squish.cfg", file);
    known_file again;
    ASSERT_FALSE(read_squish_cfg("squish.cfg", again));
    EXPECT_TRUE(again.tags.contains("COMP_OS_DOS"));
    EXPECT_EQ(squish_cfg_echoes(file).back(),
              (defined_echo{"COMP_OS_DOS", 13, 13}));
  }
}

} // namespace
} // namespace tollivan
