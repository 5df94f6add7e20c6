// The Husky configuration's reader: which lines count as what, and where the
// line for a new area goes; and the builder's rules that the end-to-end
// tests do not single out.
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

class HuskyReader : public ::testing::Test, protected scratch_dir {
protected:
  void SetUp() override { reset_state(); }
  // The configuration "config" with these files, read.
  known_file &
  read_files(const std::vector<std::pair<std::string, std::string>> &files) {
    for (auto &[name, data] : files)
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
                                         "Address 2:5020/1 # Address 2:5020/2\n"
                                         "commentChar ;\n"
                                         "; EchoArea C4 /x\n"
                                         "EchoArea D /x # ; not a comment\n"
                                         "EchoArea E ; F\n"
                                         // Refused by fidoconfig: no change.
                                         "commentChar -\n"
                                         "commentChar ;;\n"
                                         "EchoArea G - H ; I\n"}});
  EXPECT_EQ(tags(f), (std::set<std::string>{"A#1", "#B", "D", "E", "G"}));
  EXPECT_EQ(f.husky.addresses, std::vector<std::string>{"2:5020/1.0"});
  EXPECT_EQ(f.husky.comment, ';');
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

TEST_F(HuskyReader, AContinuedLineStartsNoStatement) {
  known_file &f = read_files({{"config", "EchoArea A /x/A -d \"one\" \\\n"
                                         "EchoArea NOT.ONE /x\n"
                                         "LocalArea B /x/B\n"}});
  EXPECT_EQ(tags(f), (std::set<std::string>{"A", "B"}));
}

TEST_F(HuskyReader, OnlyWhatIsReadBeforeTheLineAndOutsideIfBlocksCounts) {
  known_file &f =
      read_files({{"config", "Aka 2:1/1\n" // no link yet
                             "Address 1:2/3\n"
                             "if [module]==hpt\n"
                             "Address 1:2/4\n"
                             "else\n"
                             "Link In.Else\nAka 1:2/40\n"
                             "endif\n"
                             "Link Up\nAka 1:2/1.0@fidonet\n"
                             "include areas\n"
                             "Link Late\nAka 1:2/9\n" // after the line's place
                             "commentChar !\n"},
                  {"areas", "Address 1:2/3.5\n"
                            "if 1\nLocalArea IN.BRANCH /x\nendif\n"
                            "EchoArea LAST /x/LAST\r\n"}});
  EXPECT_EQ(f.husky.target, "areas");
  EXPECT_FALSE(f.husky.target_crlf);
  EXPECT_EQ(f.husky.addresses,
            (std::vector<std::string>{"1:2/3.0", "1:2/3.5"}));
  EXPECT_EQ(f.husky.links, std::vector<std::string>{"1:2/1.0"});
  EXPECT_EQ(f.husky.comment, '#');
  EXPECT_EQ(tags(f), (std::set<std::string>{"IN.BRANCH", "LAST"}));
}

TEST_F(HuskyReader, IncludesAreReadOnceAndOnlyWhenTheyCanBeKnown) {
  known_file &f =
      read_files({{"config", "include [CONFIGDIR]a\n"
                             "include ./a\n"
                             "include b c\n"
                             "include dir[configdir]x\n"
                             "include `cat list`\n"},
                  {"a", "LocalArea A /x\ninclude config\ninclude a\n"},
                  {"b c", "EchoArea BC /x\r\n"}});
  EXPECT_EQ(tags(f), (std::set<std::string>{"A", "BC"}));
  EXPECT_EQ(f.husky.target, "b c");
  EXPECT_TRUE(f.husky.target_crlf);
  EXPECT_EQ(
      f.husky.unfollowed,
      (std::vector<std::string>{
          shown_name("config") + " line 4 is not followed: dir[configdir]x",
          shown_name("config") + " line 5 is not followed: `cat list`"}));
  EXPECT_EQ(f.husky.failure, "");
}

TEST_F(HuskyReader, AtMost64FilesAreOpenOneInAnother) {
  std::vector<std::pair<std::string, std::string>> files{
      {"config", "include 1\n"}};
  for (int i = 1; i <= 64; ++i)
    files.push_back({std::to_string(i), "LocalArea A" + std::to_string(i) +
                                            " /x\ninclude " +
                                            std::to_string(i + 1) + "\n"});
  files.push_back({"65", "LocalArea DEEP /x\n"});
  EXPECT_EQ(read_files(files).husky.failure,
            "Can't read 64: includes nested more than 64 deep");
  reset_state();
  write("63", "LocalArea A63 /x\n");
  known_file &f = known_as("config", file_kind::husky);
  EXPECT_EQ(f.husky.failure, "");
  EXPECT_EQ(f.husky.target, "63");
}

TEST_F(HuskyReader, AWordCutOffWithItsLineIsNotTaken) {
  known_file &f = read_files(
      {{"config", "EchoArea " + std::string(5000, 'X') + "\n" +
                      std::string(4090, ' ') + "EchoArea CUT\n" +
                      "EchoArea WHOLE /x/" + std::string(5000, 'p') + "\n"}});
  EXPECT_EQ(tags(f), std::set<std::string>{"WHOLE"});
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
                       std::vector<std::string> links, char comment = '#') {
  known_file f;
  f.name = "etc/config";
  f.kind = file_kind::husky;
  f.husky.addresses = std::move(addresses);
  f.husky.links = std::move(links);
  f.husky.comment = comment;
  return f;
}

TEST(HuskyLine, ChangesNothingItReads) {
  newarea area;
  area.msgname = "A";
  area.path = "/m";
  area.tip = "SQUISH";
  area.bast = "1";
  area.msginfo = "x";
  temp details;
  fidonet entry;
  entry.node = "1:2/3";
  entry.hub = "1:2/4";
  known_file f = config_with({"1:2/3.0"}, {"1:2/4.0"});
  husky_entry e = husky_line({area, details, 0, &entry}, f);
  EXPECT_EQ(e.line, "\nEchoArea A /m/A -b Squish -a 1:2/3 -d \"x\" 1:2/4\n");
  EXPECT_TRUE(e.notes.empty());
  EXPECT_EQ(area.path.str(), "/m");
  EXPECT_TRUE(f.tags.added.empty());

  // No entry: neither an address nor a link, and nothing to note.
  e = husky_line({area, details, 0, nullptr}, f);
  EXPECT_EQ(e.line, "\nEchoArea A /m/A -b Squish -d \"x\"\n");
  EXPECT_TRUE(e.notes.empty());

  // A tag defined already: no line, and the duplicate note says why.
  f.tags.added.insert("A");
  e = husky_line({area, details, 0, &entry}, f);
  EXPECT_EQ(e.line, "");
  EXPECT_TRUE(e.notes.empty());
}

TEST(HuskyLine, TheDescriptionStartsNoCommentOfTheCharacterInForce) {
  newarea area;
  area.msgname = "A";
  area.path = "/m/";
  area.tip = "SQUISH";
  area.bast = "2";
  struct {
    const char *typed;
    char comment;
    const char *written;
  } cases[] = {
      {"a # b", '#', "\"a #b\""},
      {"#a #  \tb #", '#', "\"#a #b #\""},
      {"a ; b # c", ';', "\"a ;b # c\""},
      // A quote becomes the comment character itself.
      {"a \" b", '\'', "\"a 'b\""},
  };
  temp details;
  for (auto &c : cases) {
    area.msginfo = c.typed;
    EXPECT_EQ(
        husky_line({area, details, 0, nullptr}, config_with({}, {}, c.comment))
            .line,
        std::string("\nLocalArea A /m/A -b Squish -d ") + c.written + "\n")
        << c.typed;
  }
}

} // namespace
} // namespace tollivan
