// The Husky configuration's reader: which lines count as what, whichever
// branch of its conditional blocks fidoconfig takes, and where the line for
// a new area goes; and the builder's rules that the end-to-end tests do not
// single out.
#include "husky/husky.h"
#include "model/model.h"
#include "run/files.h"

#include "scratch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tollivan {
namespace {

std::set<std::string> tags(const known_file &f) {
  std::set<std::string> out;
  for (std::string_view word : f.tags.held_words())
    out.insert(std::string(word));
  return out;
}

using files = std::vector<std::pair<std::string, std::string>>;

class HuskyReader : public ::testing::Test, protected scratch_dir {
protected:
  void SetUp() override { reset_state(); }
  // The configuration "config" with these files, read.
  known_file &read_files(const files &fs) {
    for (auto &[name, data] : fs)
      write(name, data);
    return known_as("config", file_kind::husky);
  }
};

TEST_F(HuskyReader, CommentsAreWholeLinesAndBlankedCommentCharacters) {
  known_file &f = read_files({{"config", "# EchoArea C1 /x\n"
                                         "  \t# EchoArea C2 /x\n"
                                         "EchoArea A#1 /x/A\n"
                                         "EchoArea #B /x/B\n"
                                         "LocalArea\t#\tC3 /x\n"
                                         "LocalArea #\n"
                                         "Address 2:5020/1 # Address 2:5020/2\n"
                                         "commentChar ;\n"
                                         "; EchoArea C4 /x\n"
                                         "EchoArea D /x # ; not a comment\n"
                                         "EchoArea E ; F\n"
                                         // Not taken by fidoconfig: no change.
                                         "commentChar -\n"
                                         "commentChar \\ x\n"
                                         "EchoArea G - H ; I\n"
                                         // The first character of the word.
                                         "commentChar %x\n"
                                         "EchoArea J /x ; %\n"}});
  EXPECT_EQ(tags(f), (std::set<std::string>{"A#1", "#B", "D", "E", "G", "J"}));
  EXPECT_EQ(f.husky.addresses, std::vector<std::string>{"2:5020/1.0"});
  EXPECT_EQ(f.husky.comments, "%");
}

TEST_F(HuskyReader, ContinuedLinesAreJoinedBeforeCommentsAreCut) {
  struct {
    const char *what;
    std::string config;
    std::set<std::string> tags;
  } cases[] = {
      {"the next line is part of the statement",
       "EchoArea A /x/A -d \"one\" \\\nEchoArea NOT.ONE /x\nLocalArea B /x\n",
       {"A", "B"}},
      {"the tag on the next line",
       "EchoArea \\\r\n  ON.NEXT /x\r\n",
       {"ON.NEXT"}},
      {"over three lines", "EchoArea \\\n \\\n \\\nTHIRD /x\n", {"THIRD"}},
      {"a comment takes the next line",
       "# old \\\nEchoArea GONE /x\nEchoArea KEPT /x # c \\\nEchoArea GONE2\n",
       {"KEPT"}},
      {"only a blank before the backslash",
       "EchoArea T1 /x\t\\\nEchoArea T2 /x\\\nEchoArea T3 /x \\ \nEchoArea "
       "T4\n",
       {"T1", "T2", "T3", "T4"}},
      {"CRs anywhere are dropped",
       "Echo\rArea CR.TAG\r /x \\\r\r\nEchoArea X\n",
       {"CR.TAG"}},
      {"a line ends at a NUL byte",
       std::string("EchoArea N1 /x \\").append(1, '\0') +
           " \\\nEchoArea N2 /x\n"
           "EchoArea N3 /x \\\n",
       {"N1", "N3"}},
  };
  for (auto &c : cases) {
    reset_state();
    EXPECT_EQ(tags(read_files({{"config", c.config}})), c.tags) << c.what;
  }
}

TEST_F(HuskyReader, TagsLoseTheirDoubleQuotes) {
  known_file &f = read_files({{"config", "EchoArea \"QUOTED\" /x\n"
                                         "EchoArea \"\"Q2\"\" /x\n"
                                         "EchoArea \" /x\n"
                                         "EchoArea \"\" /x\n"
                                         "EchoArea \"HALF /x\n"
                                         "EchoArea IN\"SIDE\" /x\n"}});
  EXPECT_EQ(tags(f), (std::set<std::string>{"QUOTED", "\"Q2\"", "\"", "\"HALF",
                                            "IN\"SIDE\""}));
}

TEST_F(HuskyReader, LinesAreReadWhole) {
  std::string x(70000, 'X');
  known_file &f =
      read_files({{"config", "EchoArea " + std::string(5000, 'L') + "\n" +
                                 std::string(4090, ' ') + "EchoArea FAR\n" +
                                 "EchoArea LONG /x/" + x + " -d \"" + x +
                                 "\"\n" + "include" + std::string(70000, '\t') +
                                 "areas" + std::string(9000, ' ') + "\n"},
                  {"areas", "EchoArea IN.AREAS /x\n"}});
  EXPECT_EQ(tags(f), (std::set<std::string>{std::string(5000, 'L'), "FAR",
                                            "LONG", "IN.AREAS"}));
  EXPECT_EQ(f.husky.target, "areas");
}

// What setup offers: the Address lines and the links as written, outside
// any if-block, and the first NetmailArea with its base type.
TEST_F(HuskyReader, WhatSetupOffersIsReadAsWritten) {
  known_file &f = read_files(
      {{"config", "Address 2:5020/9999\n"
                  "include links.inc\n"
                  "ifdef POINT\n"
                  "Address 2:5020/9999.5\n"
                  "Link Hidden\n"
                  "Aka 2:5020/77\n"
                  "endif\n"
                  "Address 2:5020/9999.1 # a point\n"
                  "NetmailArea NETMAIL /var/spool/ftn/netmail/ -b msg -d x\n"
                  "NetmailArea OTHER /var/other -b Squish\n"},
       {"links.inc", "Link Uplink\n"
                     "  Aka      2:5020/1\n"
                     "  areafixPwd SECRET\n"
                     "  Password pktpw\n"
                     "Link Point\n"
                     "  AKA 2:5020/9999.7\n"
                     "  OURAKA 2:5020/9999.1\n"
                     "  password PTPW\n"}});
  const husky_facts::setup_offer &o = f.husky.offer;
  EXPECT_EQ(o.addresses,
            (std::vector<std::string>{"2:5020/9999", "2:5020/9999.1"}));
  ASSERT_EQ(o.links.size(), 2u);
  EXPECT_EQ(o.links[0].aka, "2:5020/1");
  EXPECT_EQ(o.links[0].our_aka, "");
  EXPECT_EQ(o.links[0].areafix_pwd, "SECRET");
  EXPECT_EQ(o.links[0].password, "pktpw");
  EXPECT_EQ(o.links[1].aka, "2:5020/9999.7");
  EXPECT_EQ(o.links[1].our_aka, "2:5020/9999.1");
  EXPECT_EQ(o.links[1].areafix_pwd, "");
  EXPECT_EQ(o.links[1].password, "PTPW");
  EXPECT_EQ(o.netmail_path, "/var/spool/ftn/netmail/");
  EXPECT_TRUE(o.netmail_msg);

  reset_state();
  known_file &g =
      read_files({{"config", "NetmailArea NETMAIL /var/spool/ftn/netmail\n"}});
  EXPECT_EQ(g.husky.offer.netmail_path, "/var/spool/ftn/netmail");
  EXPECT_FALSE(g.husky.offer.netmail_msg); // a Squish base: no folder
}

TEST_F(HuskyReader, OnlyWhatIsReadBeforeTheLineAndOutsideIfBlocksCounts) {
  known_file &f =
      read_files({{"config", "Aka 2:1/1\n" // no link yet
                             "Address 1:2/3\n"
                             "if [module]==hpt\n"
                             "Address 1:2/4\n"
                             "elseif [module]==htick\n"
                             "Link In.Else\nAka 1:2/40\n"
                             "endif\n"
                             "Link Up\nAka 1:2/1.0@fidonet\n"
                             "include areas\n"
                             "Link Late\nAka 1:2/9\n" // after the line's place
                             "commentChar !\n"},
                  {"areas", "Address 1:2/3.5\n"
                            "IFDEF X\nLocalArea IN.BRANCH /x\nEndIf\n"
                            "EchoArea LAST /x/LAST\r\n"
                            "ifndef X\nEchoArea NOT.LAST /x\nendif\n"}});
  EXPECT_EQ(f.husky.target, "areas");
  EXPECT_FALSE(f.husky.target_crlf);
  EXPECT_EQ(f.husky.addresses,
            (std::vector<std::string>{"1:2/3.0", "1:2/3.5"}));
  EXPECT_EQ(f.husky.links, std::vector<std::string>{"1:2/1.0"});
  EXPECT_EQ(f.husky.comments, "#");
  EXPECT_EQ(tags(f), (std::set<std::string>{"IN.BRANCH", "LAST", "NOT.LAST"}));
}

TEST_F(HuskyReader, WhatABlockIncludesIsReadAsMaybeThere) {
  known_file &f = read_files(
      {{"config", "EchoArea TOP /x\n"
                  "ifdef GOLDED\ninclude golded\ninclude gone\nendif\n"
                  "if [x]==1\ninclude [x]/more\nelse\ninclude folder\nendif\n"},
       // Outside blocks of its own, yet only maybe read: no line goes here,
       // and what it includes may be missing too.
       {"golded", "EchoArea GOLDED /x\nAddress 1:2/3\ninclude gone.too\n"
                  "commentChar ;\nEchoAreaDefaults passthrough\n"
                  "include gone\n"},
       {"folder/x", ""}});
  EXPECT_EQ(f.husky.failure, "");
  EXPECT_EQ(f.husky.target, "config");
  EXPECT_EQ(tags(f), (std::set<std::string>{"TOP", "GOLDED"}));
  EXPECT_TRUE(f.husky.addresses.empty());
  EXPECT_EQ(f.husky.comments, "#;");
  EXPECT_EQ(f.husky.passthrough, "golded");
  EXPECT_EQ(f.husky.unfollowed,
            (std::vector<std::string>{
                shown_name("golded") + " line 3 is not followed: gone.too (No "
                                       "such file or directory)",
                shown_name("golded") + " line 6 is not followed: gone (No such "
                                       "file or directory)",
                shown_name("config") + " line 4 is not followed: gone (No such "
                                       "file or directory)",
                shown_name("config") + " line 7 is not followed: [x]/more",
                shown_name("config") +
                    " line 9 is not followed: folder (not a regular file)"}));
}

TEST_F(HuskyReader, ATagIsReadByEveryCommentCharacterThatMayBeInForce) {
  known_file &f = read_files({{"config", "ifdef X\ncommentChar ;\nendif\n"
                                         "EchoArea A /x ; EchoArea\n"
                                         "; EchoArea B /x\n"
                                         "EchoArea C # /x\n"
                                         "LocalArea ; /x\n"
                                         "LocalArea # /x\n"}});
  EXPECT_EQ(tags(f), (std::set<std::string>{"A", "C", ";", "#"}));
  EXPECT_EQ(f.husky.comments, "#;");
}

TEST_F(HuskyReader, IncludesAreReadOnceAndOnlyWhenTheyCanBeKnown) {
  known_file &f = read_files({{"config", "include [CONFIGDIR]a\n"
                                         "include b c\n"
                                         "include dir[configdir]x\n"
                                         "include `cat list` # c\n"},
                              {"a", "LocalArea A /x\n"},
                              {"b c", "EchoArea BC /x\r\n"}});
  EXPECT_EQ(tags(f), (std::set<std::string>{"A", "BC"}));
  EXPECT_EQ(f.husky.target, "b c");
  EXPECT_TRUE(f.husky.target_crlf);
  EXPECT_EQ(
      f.husky.unfollowed,
      (std::vector<std::string>{
          shown_name("config") + " line 3 is not followed: dir[configdir]x",
          shown_name("config") + " line 4 is not followed: `cat list`"}));
  EXPECT_EQ(f.husky.failure, "");
}

TEST_F(HuskyReader, AFileIncludedTwiceOutsideBlocksIsRefused) {
  const std::string twice =
      " is included twice: fidoconfig refuses this configuration";
  struct {
    const char *what, *config, *a;
    std::string failure, target;
  } cases[] = {
      {"twice", "include a\ninclude ./a\n", "", shown_name("./a") + twice, ""},
      {"from itself", "include a\n", "include a\n", shown_name("a") + twice,
       ""},
      {"the top file", "include a\n", "include [configdir]config\n",
       shown_name("./config") + twice, ""},
      {"in two branches", "ifdef X\ninclude a\nelse\ninclude a\nendif\n",
       "EchoArea A /x\n", "", "config"},
      {"in a block, then outside it", "ifdef X\ninclude a\nendif\ninclude a\n",
       "EchoArea A /x\n", "", "a"},
      {"outside, then in a block", "include a\nifdef X\ninclude a\nendif\n",
       "EchoArea A /x\n", "", "a"},
      {"from itself in a block", "include a\n",
       "EchoArea A /x\nifdef X\ninclude a\ninclude config\nendif\n", "", "a"},
  };
  for (auto &c : cases) {
    reset_state();
    known_file &f = read_files({{"config", c.config}, {"a", c.a}});
    EXPECT_EQ(f.husky.failure, c.failure) << c.what;
    EXPECT_EQ(f.husky.target, c.target) << c.what;
  }
}

TEST_F(HuskyReader, AtMost64FilesAreOpenOneInAnother) {
  files fs{{"config", "include 1\n"}};
  for (int i = 1; i <= 64; ++i)
    fs.push_back({std::to_string(i), "LocalArea A" + std::to_string(i) +
                                         " /x\ninclude " +
                                         std::to_string(i + 1) + "\n"});
  fs.push_back({"65", "LocalArea DEEP /x\n"});
  EXPECT_EQ(read_files(fs).husky.failure,
            "Can't read 64: includes nested more than 64 deep");
  reset_state();
  write("63", "LocalArea A63 /x\n");
  known_file &f = known_as("config", file_kind::husky);
  EXPECT_EQ(f.husky.failure, "");
  EXPECT_EQ(f.husky.target, "63");
}

TEST_F(HuskyReader, TheEchoAreaDefaultsInForceWhereTheLineGoes) {
  struct {
    const char *what, *config;
    std::vector<std::string> links;
    std::string passthrough;
  } cases[] = {
      {"links, not the values of options",
       "EchoAreaDefaults -a 1:2/3 -g 1:2/4 -d \"x 1:2/5\" 1:2/6 -def -d 1:2/7 "
       "1:2/8.0@fidonet -r\n",
       {"1:2/6.0", "1:2/8.0"},
       ""},
      {"passthrough in any letter case, not as a value",
       "EchoAreaDefaults -d passthrough -g passthrough\n"
       "EchoAreaDefaults -d \"a b\" PassThrough 1:2/6\n",
       {"1:2/6.0"},
       "config"},
      {"off and an empty one clear them",
       "EchoAreaDefaults passthrough 1:2/6\nEchoAreaDefaults OFF passthrough\n"
       "EchoAreaDefaults 1:2/6\nEchoAreaDefaults # comment\n",
       {},
       ""},
      {"after the line's place",
       "include b\nEchoAreaDefaults passthrough 1:2/7\n",
       {},
       ""},
      {"in a block: links in every branch, passthrough in any",
       "EchoAreaDefaults 1:2/6 1:2/7\nifdef X\nEchoAreaDefaults 1:2/7 1:2/8\n"
       "else\ninclude areas\nendif\n",
       {"1:2/7.0"},
       "areas"},
  };
  for (auto &c : cases) {
    reset_state();
    known_file &f =
        read_files({{"config", c.config},
                    {"areas", "EchoAreaDefaults passthrough 1:2/7\n"},
                    {"b", "EchoArea B /x\n"}});
    EXPECT_EQ(f.husky.default_links, c.links) << c.what;
    EXPECT_EQ(f.husky.passthrough, c.passthrough) << c.what;
  }
}

TEST(HuskyAddress, ComparesAsZoneNetNodePoint) {
  EXPECT_EQ(husky_address("2:5020/1"), "2:5020/1.0");
  EXPECT_EQ(husky_address("2:5020/1.0"), "2:5020/1.0");
  EXPECT_EQ(husky_address("2:5020/1.7@fidonet"), "2:5020/1.7");
  EXPECT_EQ(husky_address("02:5020/01"), "2:5020/1.0");
  for (const char *other :
       {"", "5020/1", "2:5020", "2:5020/1.", "2:5020/1x", "2:5020/1.2.3"})
    EXPECT_EQ(husky_address(other), other);
}

// A configuration known without a file: the facts set by hand.
known_file config_with(std::vector<std::string> addresses,
                       std::vector<std::string> links,
                       std::string comments = "#") {
  known_file f;
  f.name = "etc/config";
  f.kind = file_kind::husky;
  f.husky.addresses = std::move(addresses);
  f.husky.links = std::move(links);
  f.husky.comments = std::move(comments);
  return f;
}

newarea echo_area() {
  newarea area;
  area.msgname = "A";
  area.path = "/m";
  area.tip = "SQUISH";
  area.bast = "1";
  area.msginfo = "x";
  return area;
}

TEST(HuskyLine, ChangesNothingItReads) {
  newarea area = echo_area();
  temp details;
  fidonet entry;
  entry.node = "1:2/3";
  entry.hub = "1:2/4";
  known_file f = config_with({"1:2/3.0"}, {"1:2/4.0"});
  husky_entry e = husky_line({area, details, 0, &entry}, f);
  EXPECT_EQ(e.line, "EchoArea A /m/A -b Squish -a 1:2/3 -d \"x\" 1:2/4\n");
  EXPECT_TRUE(e.notes.empty());
  EXPECT_EQ(area.path.str(), "/m");
  EXPECT_TRUE(f.tags.added.empty());

  // No entry: neither an address nor a link, and nothing to note.
  e = husky_line({area, details, 0, nullptr}, f);
  EXPECT_EQ(e.line, "EchoArea A /m/A -b Squish -d \"x\"\n");
  EXPECT_TRUE(e.notes.empty());

  // A tag defined already: no line, and the duplicate note says why.
  f.tags.added.insert("A");
  e = husky_line({area, details, 0, &entry}, f);
  EXPECT_EQ(e.line, "");
  EXPECT_TRUE(e.notes.empty());
}

TEST(HuskyLine, TheDefaultsDecideTheLinkAndWhetherAnEchoGetsALine) {
  newarea area = echo_area();
  temp details;
  fidonet entry;
  entry.hub = "1:2/4";
  known_file f = config_with({}, {"1:2/4.0"});
  f.husky.default_links = {"1:2/4.0"};
  EXPECT_EQ(husky_line({area, details, 0, &entry}, f).line,
            "EchoArea A /m/A -b Squish -d \"x\"\n");

  f.husky.passthrough = "etc/areas";
  husky_entry e = husky_line({area, details, 0, &entry}, f);
  EXPECT_EQ(e.line, "");
  EXPECT_EQ(e.notes, std::vector<std::string>{
                         "EchoAreaDefaults in " + shown_name("etc/areas") +
                         " makes every new echo passthrough: no line is "
                         "added, and the BBS area will get no mail"});
  // A local area takes no defaults.
  area.bast = "2";
  EXPECT_EQ(husky_line({area, details, 0, &entry}, f).line,
            "LocalArea A /m/A -b Squish -d \"x\"\n");
}

TEST(HuskyLine, TheDescriptionStartsNoCommentOfACharacterInForce) {
  newarea area = echo_area();
  area.bast = "2";
  struct {
    const char *typed, *comments, *written;
  } cases[] = {
      {"a # b", "#", "\"a #b\""},
      {"#a #  \tb #", "#", "\"#a #b #\""},
      {"a ; b # c", ";", "\"a ;b # c\""},
      {"a ; b # c ! d", "#;", "\"a ;b #c ! d\""},
      // A quote becomes the comment character itself.
      {"a \" b", "'", "\"a 'b\""},
  };
  temp details;
  for (auto &c : cases) {
    area.msginfo = c.typed;
    EXPECT_EQ(
        husky_line({area, details, 0, nullptr}, config_with({}, {}, c.comments))
            .line,
        std::string("LocalArea A /m/A -b Squish -d ") + c.written + "\n")
        << c.typed;
  }
}

TEST(HuskyLine, NoTagThatAnyCommentCharacterInForceWouldHide) {
  newarea area = echo_area();
  area.msgname = ";";
  temp details;
  husky_entry e =
      husky_line({area, details, 0, nullptr}, config_with({}, {}, "#;"));
  EXPECT_EQ(e.line, "");
  EXPECT_EQ(e.notes, std::vector<std::string>{
                         "; is not a tag Husky can read; no line is added to " +
                         shown_name("etc/config")});
}

} // namespace
} // namespace tollivan

namespace tollivan {
namespace {

// What a line appended after a file's last bytes needs before it, as
// fidoconfig reads lines.
TEST(HuskyLineBreaks, ALastLineWithoutItsEndOrGoingOnGetsThem) {
  struct {
    std::string tail;
    int breaks;
  } cases[] = {
      {"", 0},
      {"EchoArea A /a\n", 0},
      {"EchoArea A /a\r\n", 0},
      {"EchoArea A /a", 1},
      {"EchoArea A \\\n", 1},
      {"EchoArea A \\\r\n", 1},
      {"EchoArea A \\", 2},
      {"EchoArea A\t\\\n", 0},
      {"x\r", 1},
  };
  for (auto &c : cases)
    EXPECT_EQ(husky_line_breaks(c.tail), c.breaks) << c.tail;
}

} // namespace
} // namespace tollivan
