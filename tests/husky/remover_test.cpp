// Taking area lines out of a Husky configuration: the lines listed with the
// comment character in force and whether they must stay, the new bytes of
// each file compared byte for byte (line ends included), and the
// configuration read again afterwards without the echo.
#include "husky/husky.h"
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

class HuskyRemover : public ::testing::Test, protected scratch_dir {
protected:
  void SetUp() override { reset_state(); }
  // The configuration "config" with these files, read with its areas.
  husky_areas
  read_files(const std::vector<std::pair<std::string, std::string>> &files) {
    for (auto &[name, data] : files)
      write(name, data);
    known_file f;
    f.name = "config";
    f.kind = file_kind::husky;
    husky_areas areas;
    read_husky(f, &areas);
    EXPECT_EQ(f.husky.failure, "");
    return areas;
  }
  // The areas of the file `name` among `all`.
  static std::vector<husky_area> of_file(const husky_areas &all,
                                         const std::string &name) {
    std::vector<husky_area> out;
    for (const husky_area &a : all.areas)
      if (all.files[a.file] == name)
        out.push_back(a);
    return out;
  }
  // The tags the configuration defines when it is read again.
  static std::vector<std::string> tags_now() {
    known_file f;
    f.name = "config";
    f.kind = file_kind::husky;
    read_husky(f);
    return f.tags.held_words();
  }
};

const std::string links = "Address 1:2/3\n"
                          "Link Uplink\n"
                          "Aka 1:2/4\n"
                          "Link Point\n"
                          "Aka 1:2/3.1\n";

TEST_F(HuskyRemover, ListsEachAreaLineWithItsLinesCommentBaseAndLinks) {
  husky_areas areas = read_files(
      {{"config", links + "NetmailArea NETMAIL /n -b Msg\n"
                          "BadArea BAD /b\n"
                          "EchoAreaDefaults -b Squish 1:2/4\n"
                          "EchoArea \"Quoted.Tag\" /m/q -d \"to 1:9/9\" "
                          "1:2/3.1 -def\n"
                          "EchoArea \\\n"
                          "  CONTINUED Passthrough \\\n"
                          "  -a 1:2/3\n"
                          "LocalArea LOCAL /m/local # 1:2/3.1\n"
                          "commentChar ;\n"
                          "include areas.inc\n"},
       {"areas.inc", "ifdef CRON\n"
                     "EchoArea IN.BLOCK /m/b\n"
                     "commentChar !\n"
                     "endif\n"
                     "EchoArea AFTER /m/after\n"}});
  EXPECT_EQ(areas.files, (std::vector<std::string>{"config", "areas.inc"}));
  struct expected {
    std::size_t file;
    defined_echo echo;
    echo_facts facts;
    char comment;
    husky_hold hold;
  } want[] = {
      {0,
       {"QUOTED.TAG", 9, 9},
       {"/m/q", {"1:2/3.1", "1:2/4.0"}},
       '#',
       husky_hold::none},
      {0, {"CONTINUED", 10, 12}, {"", {"1:2/4.0"}}, '#', husky_hold::none},
      {0, {"LOCAL", 13, 13}, {"/m/local", {}}, '#', husky_hold::none},
      {1, {"IN.BLOCK", 2, 2}, {"/m/b", {"1:2/4.0"}}, ';', husky_hold::in_block},
      {1,
       {"AFTER", 5, 5},
       {"/m/after", {"1:2/4.0"}},
       '!',
       husky_hold::comment_maybe},
  };
  ASSERT_EQ(areas.areas.size(), std::size(want));
  std::vector<echo_facts> facts = husky_area_facts(
      read("config"), of_file(areas, "config"), areas.defaults);
  for (const echo_facts &f : husky_area_facts(
           read("areas.inc"), of_file(areas, "areas.inc"), areas.defaults))
    facts.push_back(f);
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(want[i].echo.tag);
    const husky_area &a = areas.areas[i];
    EXPECT_EQ(a.file, want[i].file);
    EXPECT_EQ(a.echo, want[i].echo);
    EXPECT_EQ(facts[i], want[i].facts);
    EXPECT_EQ(a.comment, want[i].comment);
    EXPECT_EQ(a.hold, want[i].hold);
  }
}

TEST_F(HuskyRemover, EachPhysicalLineIsCommentedAndStandsAlone) {
  const std::string config = links + "EchoArea KEEP /m/keep 1:2/4\n"
                                     "EchoArea LONG /m/long \\\n"
                                     "   -b Squish \\\n"
                                     "   -d \"A long one\" 1:2/4\n"
                                     "commentChar %\n"
                                     "LocalArea LOCAL /m/local\n"
                                     "EchoArea LAST /m/last";
  const std::string after = links + "EchoArea KEEP /m/keep 1:2/4\n"
                                    "# Taken out by Tollivan on 2027-01-04\n"
                                    "#EchoArea LONG /m/long \\#\n"
                                    "#   -b Squish \\#\n"
                                    "#   -d \"A long one\" 1:2/4\n"
                                    "commentChar %\n"
                                    "% Taken out by Tollivan on 2027-01-04\n"
                                    "%LocalArea LOCAL /m/local\n"
                                    "% Taken out by Tollivan on 2027-01-04\n"
                                    "%EchoArea LAST /m/last";
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    husky_areas areas = read_files({{"config", lines_in(config, crlf)}});
    removal r =
        remove_from_husky_file(lines_in(config, crlf), of_file(areas, "config"),
                               {"long", "LOCAL", "LAST", "NONE"}, date)
            .value();
    EXPECT_EQ(r.bytes, lines_in(after, crlf));
    EXPECT_EQ(r.taken,
              (std::vector<defined_echo>{
                  {"LONG", 7, 9}, {"LOCAL", 11, 11}, {"LAST", 12, 12}}));
    EXPECT_TRUE(r.kept.empty());
    EXPECT_EQ(r.not_found, std::vector<std::string>{"NONE"});
    write("config", r.bytes);
    EXPECT_EQ(tags_now(), std::vector<std::string>{"KEEP"});
  }
}

TEST_F(HuskyRemover, ABackslashBeforeANulOrACarriageReturnStillContinues) {
  // fidoconfig reads a line up to a NUL and drops every CR.
  using namespace std::string_literals;
  const std::string config = "EchoArea A /m/a \\\r\r\n"
                             "  1:2/4\n"
                             "EchoArea B /m/b \\\0junk\n"
                             "  1:2/4\n"
                             "EchoArea C /m/c\n"s;
  husky_areas areas = read_files({{"config", config}});
  removal r =
      remove_from_husky_file(config, of_file(areas, "config"), {"A", "B"}, date)
          .value();
  EXPECT_EQ(r.bytes, "# Taken out by Tollivan on 2027-01-04\r\n"
                     "#EchoArea A /m/a \\#\r\r\n"
                     "#  1:2/4\n"
                     "# Taken out by Tollivan on 2027-01-04\r\n"
                     "#EchoArea B /m/b \\#\0junk\n"
                     "#  1:2/4\n"
                     "EchoArea C /m/c\n"s);
  write("config", r.bytes);
  EXPECT_EQ(tags_now(), std::vector<std::string>{"C"});
}

TEST_F(HuskyRemover, LinesThatDependOnABranchStayAndSayWhy) {
  const std::string config = "EchoArea FREE /m/free\n"
                             "if [CRON]==1\n"
                             "EchoArea IN.IF /m/if\n"
                             "include block.inc\n"
                             "else\n"
                             "commentChar ;\n"
                             "endif\n"
                             "EchoArea MAYBE /m/maybe\n"
                             "commentChar !\n"
                             "EchoArea SURE /m/sure\n";
  husky_areas areas = read_files(
      {{"config", config}, {"block.inc", "EchoArea INCLUDED /m/inc\n"}});
  removal r = remove_from_husky_file(
                  config, of_file(areas, "config"),
                  {"FREE", "IN.IF", "MAYBE", "SURE", "INCLUDED"}, date)
                  .value();
  EXPECT_EQ(r.bytes, "# Taken out by Tollivan on 2027-01-04\n"
                     "#EchoArea FREE /m/free\n"
                     "if [CRON]==1\n"
                     "EchoArea IN.IF /m/if\n"
                     "include block.inc\n"
                     "else\n"
                     "commentChar ;\n"
                     "endif\n"
                     "EchoArea MAYBE /m/maybe\n"
                     "commentChar !\n"
                     "! Taken out by Tollivan on 2027-01-04\n"
                     "!EchoArea SURE /m/sure\n");
  EXPECT_EQ(r.kept,
            (std::vector<kept_echo>{
                {{"IN.IF", 3, 3}, "line 3 stands inside a conditional block"},
                {{"MAYBE", 8, 8},
                 "line 8 may be read with the comment character of a "
                 "commentChar inside a conditional block"}}));
  EXPECT_EQ(r.not_found, std::vector<std::string>{"INCLUDED"});
  removal inc =
      remove_from_husky_file("EchoArea INCLUDED /m/inc\n",
                             of_file(areas, "block.inc"), {"INCLUDED"}, date)
          .value();
  EXPECT_EQ(inc.bytes, "EchoArea INCLUDED /m/inc\n");
  EXPECT_EQ(inc.kept, (std::vector<kept_echo>{
                          {{"INCLUDED", 1, 1},
                           "line 1 stands in a file included from inside a "
                           "conditional block"}}));
}

// The lines come from a reading of the configuration: bytes that no longer
// hold one of them where it was read give nothing to write.
TEST_F(HuskyRemover, BytesThatChangedSinceTheReadingAreNotTouched) {
  const std::string config = "EchoArea A /m/a \\\n"
                             "  1:2/4\n"
                             "EchoArea B /m/b\n";
  husky_areas areas = read_files({{"config", config}});
  std::vector<husky_area> read = of_file(areas, "config");
  struct {
    const char *what;
    std::string now;
    std::vector<std::string> tags;
  } cases[] = {
      {"a line put in before", "# new\n" + config, {"B"}},
      {"another tag", "EchoArea A /m/a \\\n  1:2/4\nEchoArea C /m/b\n", {"B"}},
      {"commented out meanwhile",
       "EchoArea A /m/a \\\n  1:2/4\n#EchoArea B /m/b\n",
       {"B"}},
      {"no longer continued", "EchoArea A /m/a\n  1:2/4\nEchoArea B\n", {"A"}},
      {"continued into the next",
       "EchoArea A /m/a \\\n  1:2/4 \\\nEchoArea B\n",
       {"A"}},
      {"cut short", "EchoArea A /m/a \\\n", {"A"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(remove_from_husky_file(c.now, read, c.tags, date));
  }
  EXPECT_TRUE(remove_from_husky_file(config, read, {"A", "B"}, date));
}

} // namespace
} // namespace tollivan
