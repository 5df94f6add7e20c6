// What the reader tells of a file before the run extends it: its line end,
// the dialect of an area control file and the areas each file defines, also
// where lines and line ends fall across the pieces the file is read in.
#include "console/script.h"
#include "maximus/area_file.h"
#include "model/model.h"
#include "one_area.h"
#include "platform/platform.h"
#include "run/files.h"

#include "scratch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tollivan {
namespace {

constexpr std::size_t piece = 1 << 16; // what the reader reads at a time

// What the file held, sorted.
std::set<std::string> sorted(const defined_words &w) {
  std::set<std::string> out;
  for (std::string_view word : w.held_words())
    out.insert(std::string(word));
  return out;
}

class Reader : public ::testing::Test, protected scratch_dir {
protected:
  void SetUp() override { reset_state(); }
  known_file &read_as(const std::string &content, file_kind kind) {
    std::string name = "f" + std::to_string(n_++);
    write(name, content);
    return known_as(path(name), kind);
  }
  int n_ = 0;
};

TEST_F(Reader, TheFirstLineEndDecides) {
  struct {
    std::string content;
    bool crlf;
  } cases[] = {
      {"", native_crlf},
      {"no line end", native_crlf},
      {"\r\n", true},
      {"\n", false},
      {"a\r\nb\nc\n", true},
      {"a\nb\r\nc\r\n", false},
      // The CR at the end of the first piece, its LF the next one's first.
      {std::string(piece - 1, 'x') + "\r\nnext\n", true},
      {std::string(piece, 'x') + "\nnext\r\n", false},
      {std::string(3 * piece + 5, 'x') + "\r\n", true},
  };
  for (auto &c : cases)
    EXPECT_EQ(read_as(c.content, file_kind::area_control).crlf, c.crlf)
        << c.content.substr(0, 20) << " of " << c.content.size();
}

TEST_F(Reader, TheAreaControlFileNamesItsTagsAndAreas) {
  known_file &f = read_as("; Area COMMENTED\r\n"
                          "% MsgName COMMENTED\r\n"
                          "Area First.One\r\n"
                          "  msgname   first.tag   rest\r\n"
                          "End Area\r\n"
                          "\tMSGAREA\tSecond\r\n"
                          "  Tag Second_Tag ; the tag\r\n"
                          "  Tag\r\n"
                          "End MsgArea\r\n"
                          "FileArea NOT_A_MESSAGE_AREA\r\n"
                          "MsgNames NO\r\n",
                          file_kind::area_control);
  EXPECT_EQ(sorted(f.tags), (std::set<std::string>{"FIRST.TAG", "SECOND_TAG"}));
  EXPECT_EQ(sorted(f.names), (std::set<std::string>{"FIRST.ONE", "SECOND"}));
  EXPECT_FALSE(f.msgarea); // an Area line is there
}

TEST_F(Reader, AreasInsideAMessageDivisionAreNamedAfterIt) {
  known_file &f = read_as("MsgArea TOP\nEnd MsgArea\n"
                          "MsgDivisionBegin comp Normal x Computers\n"
                          "  MsgArea LINUX\n  Tag LINUX\n  End MsgArea\n"
                          "  msgdivisionbegin Sub Normal x Deeper\n"
                          "    MsgArea DEEP\n    End MsgArea\n"
                          "  MsgDivisionEnd\n"
                          "  MsgArea AFTER\n  End MsgArea\n"
                          "MsgDivisionEnd\n"
                          "MsgDivisionEnd\n" // one too many: harmless
                          "MsgArea LAST\nEnd MsgArea\n",
                          file_kind::area_control);
  EXPECT_EQ(sorted(f.names),
            (std::set<std::string>{"TOP", "COMP.LINUX", "COMP.SUB.DEEP",
                                   "COMP.AFTER", "LAST"}));
  EXPECT_EQ(sorted(f.tags), std::set<std::string>{"LINUX"});
  EXPECT_TRUE(f.msgarea);
}

TEST_F(Reader, TheTosserFilesNameTheirTags) {
  known_file &squish = read_as("EchoArea ONE x\n"
                               "  netarea two x\n"
                               "LocalArea\tThree x\n"
                               "BADAREA BAD x\n"
                               "DupeArea DUPES x\n"
                               ";EchoArea COMMENT x\n"
                               "EchoAreas NO x\n"
                               "Origin NO x\n",
                               file_kind::squish_cfg);
  EXPECT_EQ(sorted(squish.tags),
            (std::set<std::string>{"ONE", "TWO", "THREE", "BAD", "DUPES"}));

  known_file &areas = read_as("1:2/3 ! The Example BBS\r\n"
                              "$C:\\MSGS\\ONE one 1:2/4\r\n"
                              "  C:\\MSGS\\TWO Two\r\n"
                              "; C:\\MSGS\\COMMENT COMMENT\r\n"
                              "C:\\MSGS\\BANG bang! 1:2/4\r\n",
                              file_kind::areas_bbs);
  EXPECT_EQ(sorted(areas.tags), (std::set<std::string>{"ONE", "TWO", "BANG!"}));

  // Without a "!" the first line is an area line like the others.
  EXPECT_EQ(
      sorted(read_as("C:\\MSGS\\FIRST FIRST\r\n", file_kind::areas_bbs).tags),
      std::set<std::string>{"FIRST"});

  // As the tosser reads it: the origin line is the first line that is
  // neither empty nor a comment, only ";" begins a comment, and "$" with
  // blanks after it still marks a Squish area.
  EXPECT_EQ(sorted(read_as("; by hand ! not the origin\n"
                           "   \n"
                           "\n"
                           "1:2/3 ! ORIGIN\n"
                           "%x/PCT pct\n"
                           "$  x/SQ  sq 1:2/4\n"
                           "$\tx/TAB tab\n"
                           "$\n"
                           "x/BANG bang!\n",
                           file_kind::areas_bbs)
                       .tags),
            (std::set<std::string>{"PCT", "SQ", "TAB", "BANG!"}));
}

TEST_F(Reader, LinesAcrossPiecesAreReadWholeAndOverlongOnesNotGuessedAt) {
  // SPLIT's line runs from the first piece into the second; of a line only
  // the first kilobyte is looked at, so a word that runs on past it (CUT...,
  // the Tag's value) or starts beyond it (FAR) is not taken for a name.
  std::string filler = "; " + std::string(piece - 10, 'x') + "\n";
  std::string overlong = "MsgName CUT" + std::string(2 * piece, 'x') + "\n";
  known_file &f = read_as(
      filler + "MsgName SPLIT\n" + overlong + "Tag " + std::string(3000, ' ') +
          "\n" + std::string(5000, ' ') + "MsgName FAR\n" + "MsgArea LAST",
      file_kind::area_control);
  EXPECT_EQ(sorted(f.tags), (std::set<std::string>{"SPLIT"}));
  EXPECT_EQ(sorted(f.names), std::set<std::string>{"LAST"});
  EXPECT_TRUE(f.msgarea);
  EXPECT_FALSE(f.crlf);
}

TEST_F(Reader, WhatCannotBeReadGivesTheDefaults) {
  // A device would never end; a directory and a missing file cannot be read.
  for (std::string name : {"/dev/zero", "/dev/null", "/", "missing/x.ctl"}) {
    reset_state();
    known_file &f = known_as(name, file_kind::area_control);
    EXPECT_EQ(f.crlf, native_crlf) << name;
    EXPECT_FALSE(f.msgarea) << name;
    EXPECT_TRUE(f.tags.none_held() && f.names.none_held()) << name;
  }
}

TEST_F(Reader, AFileIsReadOnceAndWhatTheRunAppendsIsRemembered) {
  write("a.ctl", "MsgArea OLD\nTag OLD\nEnd MsgArea\n");
  base.areaname = "NEW.ONE";
  base.msgname = "NEW.TAG";
  base.bast = "2";
  base.tip = "SQUISH";
  know_file(path("a.ctl"), file_kind::area_control);
  EXPECT_EQ(defined_in(base), "");
  // Changed behind the run's back: not read again.
  write("a.ctl", "Area X\r\nMsgName NEW.TAG\r\nEnd Area\r\n");
  know_file(path("a.ctl"), file_kind::area_control);
  EXPECT_EQ(defined_in(base), "");
  scripted_console con("");
  close_path(base.path); // as the run does once the area is confirmed
  write_block(path("a.ctl"));
  EXPECT_TRUE(read("a.ctl").ends_with("\nMsgArea NEW_ONE\n"
                                      "        ACS             \n"
                                      "        Desc            \n"
                                      "        Tag             NEW.TAG\n"
                                      "        Path            \\NEW.TAG\n"
                                      "        Style           Squish Local\n"
                                      "        Renum Max       \n"
                                      "End MsgArea\n"));
  EXPECT_EQ(defined_in(base), shown_name(path("a.ctl")));
  EXPECT_EQ(name_used_in(base).name, "NEW_ONE");
  EXPECT_EQ(name_used_in(base).files, shown_name(path("a.ctl")));
  // Another area under the same block name: only the name is used.
  base.msgname = "OTHER";
  EXPECT_EQ(defined_in(base), "");
  EXPECT_EQ(name_used_in(base).files, shown_name(path("a.ctl")));
  base.areaname = "NEW_ONE";
  EXPECT_EQ(name_used_in(base).name, "NEW_ONE");
  base.areaname = "NEW";
  EXPECT_EQ(name_used_in(base).files, "");
  EXPECT_EQ(name_used_in(base).name, "");

  // A failed append defines nothing.
  base.msgname = "LOST";
  write_block("/dev/full");
  EXPECT_EQ(defined_in(base), "");
}

// A first file that is a tosser's, or no area control file at all, is
// refused by its name or by the first words of its lines.
TEST_F(Reader, ATossersFileOrAnotherIsNoAreaControlFile) {
  const std::string tosser = " looks like a tosser's configuration, not an "
                             "area control file";
  const std::string other = " does not look like an area control file";
  struct {
    const char *what, *name;
    std::string content; // nothing written when empty
    std::string refusal; // after the name; empty: taken
  } cases[] = {
      {"named SQUISH.CFG", "fido/Squish.Cfg", "", tosser},
      {"named AREAS.BBS", "AREAS.BBS", "Area X\n", tosser},
      {"named config", "etc/config", "", tosser},
      {"named fidoconfig", "FIDOCONFIG", "", tosser},
      {"Squish's area lines", "a.ctl", "; squish\nNetArea NET /x\n", tosser},
      {"fidoconfig's keywords", "b.ctl", "# hpt\n  include areas.inc\n",
       tosser},
      {"fidoconfig's Address", "c.ctl", "Address 2:5020/1\nLink Hub\n", tosser},
      {"an echo list", "d.ctl", "FIDO.TEST Testing\nOTHER Other\n", other},
      {"area blocks beside tosser lines", "e.ctl",
       "Area X\nEchoArea X /x\nEnd Area\n", ""},
      {"Maximus 3 blocks", "f.ctl", "MsgArea X\n  Style Squish\nEnd MsgArea\n",
       ""},
      {"a division only", "g.ctl", "MsgDivisionBegin D\nMsgDivisionEnd\n", ""},
      {"comments and blank lines only", "h.ctl", "% areas\r\n\r\n; more\r\n",
       ""},
      {"an empty file", "i.ctl", "", ""},
      {"no such file", "nothing.ctl", "", ""},
  };
  for (auto &c : cases) {
    if (!c.content.empty() || std::string(c.what) == "an empty file")
      write(c.name, c.content);
    std::string want = c.refusal.empty() ? "" : shown_name(c.name) + c.refusal;
    EXPECT_EQ(area_file_refusal(c.name), want) << c.what;
  }
}

TEST_F(Reader, ASecondFileThatGetsNoLineIsNoted) {
  const std::string gets =
      " gets no line: Tollivan announces areas to SQUISH.CFG, AREAS.BBS or a "
      "Husky configuration";
  write("squish-main.cfg", "Compress compress.cfg\n");
  write("hpt.cfg", "# hpt\nEchoArea FIDO /x -b Msg\n");
  write("links.inc", "Link Hub\nAka 2:5020/1\n");
  EXPECT_EQ(unannounced_note("squish-main.cfg"),
            " Note: " + shown_name("squish-main.cfg") + gets);
  for (const char *husky : {"hpt.cfg", "links.inc"})
    EXPECT_EQ(unannounced_note(husky),
              " Note: " + shown_name(husky) + gets +
                  "; name the top file of the configuration, or give it "
                  "with --husky");
  EXPECT_EQ(unannounced_note("sqiush.cfg"),
            " Note: " + shown_name("sqiush.cfg") + " (no such file)" + gets);
}

// What a run that only looks reads of each kind: the tags, those of areas
// that carry no echomail, and the echoes passed through without a base.
TEST_F(Reader, EachKindTellsLocalAreasAndPassthroughEchoes) {
  using tags = std::set<std::string>;
  struct {
    const char *name;
    file_kind kind;
    std::string content;
    tags all, local, passthrough;
  } cases[] = {
      {"areas.ctl",
       file_kind::area_control,
       "Area ECHO\n MsgName ECHO.ONE\n EchoMail e\nEnd Area\n"
       "Area LOC\n Tag loc.one\n Local l\nEnd Area\n"
       "Area NET\n MsgName NET.ONE\n NetMail n\nEnd Area\n"
       "Area BOTH\n MsgName BOTH.ONE\n Local l\n Conference c\nEnd Area\n"
       "MsgArea M3\n Tag M3.LOCAL\n Style Squish Local Pvt\nEnd MsgArea\n"
       "MsgArea M4\n Style Squish Echo\n Tag M4.ECHO\nEnd MsgArea\n"
       "MsgArea M5\n Tag M5.NET\n Style Net\n",
       {"ECHO.ONE", "LOC.ONE", "NET.ONE", "BOTH.ONE", "M3.LOCAL", "M4.ECHO",
        "M5.NET"},
       {"LOC.ONE", "NET.ONE", "M3.LOCAL", "M5.NET"},
       {}},
      {"squish.cfg",
       file_kind::squish_cfg,
       "EchoArea ECHO.ONE e 1:2/3\nEchoArea PASS.ONE p -0 1:2/3\n"
       "EchoArea NOT.PASS -0\nLocalArea LOC.ONE l\nNetArea NET.ONE n\n"
       "BadArea BAD.ONE b\nDupeArea DUPE.ONE d\n",
       {"ECHO.ONE", "PASS.ONE", "NOT.PASS", "LOC.ONE", "NET.ONE", "BAD.ONE",
        "DUPE.ONE"},
       {"LOC.ONE", "NET.ONE", "BAD.ONE", "DUPE.ONE"},
       {"PASS.ONE"}},
      {"areas.bbs",
       file_kind::areas_bbs,
       "Origin line! of the system\nd:\\e ECHO.ONE 1:2/3\n"
       "#d:\\p PASS.ONE 1:2/3\n$#d:\\q PASS.TWO\n$ #d:\\r PASS.THREE\n"
       "$d:\\s SQUISH.ONE\n",
       {"ECHO.ONE", "PASS.ONE", "PASS.TWO", "PASS.THREE", "SQUISH.ONE"},
       {},
       {"PASS.ONE", "PASS.TWO", "PASS.THREE"}},
      {"config",
       file_kind::husky,
       "EchoArea ECHO.ONE /m/e -b Squish\nEchoArea pass.one Passthrough\n"
       "LocalArea LOC.ONE /m/l\nNetmailArea NET.ONE /m/n\n"
       "BadArea BAD.ONE /m/b\nDupeArea DUPE.ONE /m/d\n",
       {"ECHO.ONE", "PASS.ONE", "LOC.ONE", "NET.ONE", "BAD.ONE", "DUPE.ONE"},
       {"LOC.ONE", "NET.ONE", "BAD.ONE", "DUPE.ONE"},
       {"PASS.ONE"}},
  };
  for (const auto &c : cases) {
    write(c.name, c.content);
    known_file f;
    EXPECT_EQ(read_only(c.name, c.kind, f), "") << c.name;
    EXPECT_EQ(sorted(f.tags), c.all) << c.name;
    EXPECT_EQ(sorted(f.local), c.local) << c.name;
    EXPECT_EQ(sorted(f.passthrough), c.passthrough) << c.name;
  }
  known_file f;
  std::string said = "Can't read " + shown_name("missing.ctl") + "\n";
  EXPECT_EQ(read_only("missing.ctl", file_kind::area_control, f)
                .substr(0, said.size()),
            said);
}

} // namespace
} // namespace tollivan
