// The records' fields and the small helpers every subsystem shares.
#include "model/model.h"
#include "platform/platform.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tollivan {
namespace {

TEST(Text, EveryWriteCutsToTheFieldWidthLessOne) {
  text<5> t("abcdefg");
  EXPECT_EQ(t, "abcd");
  EXPECT_EQ(t.size(), 4u);
  t = "ab";
  t.append("cdef");
  EXPECT_EQ(t, "abcd");
  EXPECT_EQ(std::string(t.c_str()), "abcd");
  text<17> areaname;
  text<31> msgname("GENERAL.CHAT.AND.MORE.STUFF.HERE");
  areaname = msgname; // a copy into a narrower field is cut
  EXPECT_EQ(areaname, "GENERAL.CHAT.AND");
}

TEST(Text, KeepsNulBytesAsBytes) {
  text<8> t(std::string_view("a\0b", 3));
  EXPECT_EQ(t.size(), 3u);
  EXPECT_EQ(t.view(), std::string_view("a\0b", 3));
}

TEST(Text, NeverCutsInsideAUtf8CharacterButCutsOtherBytesAsBytes) {
  struct {
    std::string_view in, kept;
  } cases[] = {
      {"abcd\xc3\xa9", "abcd"},     // 2-byte sequence at the cut
      {"abc\xe2\x82\xac", "abc"},   // 3-byte sequence
      {"ab\xf0\x9f\x98\x80", "ab"}, // 4-byte sequence
      {"a\xc3\xa9\xc3\xa9\xc3\xa9", "a\xc3\xa9\xc3\xa9"}, // whole ones stay
      {"abcd\xc3!", "abcd\xc3"},          // a lone lead byte: not UTF-8
      {"abcd\x82\x82", "abcd\x82"},       // CP437: bytes as bytes
      {"abc\xe0\x80\x80", "abc\xe0\x80"}, // overlong: not UTF-8
      {"abc\xed\xa0\x80", "abc\xed\xa0"}, // a surrogate: not UTF-8
  };
  for (auto &c : cases) {
    text<6> t(c.in);
    EXPECT_EQ(t.view(), c.kept) << c.in;
  }
  // A whole character that ends right at the cut stays; the stray byte
  // after it goes. Three bytes of a 4-byte character at the cut all go.
  EXPECT_EQ(text<5>("ab\xc3\xa9\x82").view(), "ab\xc3\xa9");
  EXPECT_EQ(text<5>("a\xf0\x9f\x98\x80").view(), "a");
  // The 30-byte tag field given 29 letters and an e with acute.
  text<31> tag(std::string(29, 'A') + "\xc3\xa9");
  EXPECT_EQ(tag, std::string(29, 'A'));
  text<6> t("ab");
  t.append("c\xe2\x82\xac");
  EXPECT_EQ(t, "abc");
  t.append("d");
  EXPECT_EQ(t, "abcd");
}

TEST(Records, PathsHaveRoomForTheClosingSeparatorAfter51Characters) {
  reset_state();
  base.path = std::string(51, 'p');
  close_path(base.path);
  EXPECT_EQ(base.path, std::string(51, 'p') + "\\");
  EXPECT_EQ(base.areaname.capacity, name_s - 1);
  EXPECT_EQ(tempp.over.size(), 16u);
}

TEST(ClosePath, AddsTheSeparatorThePathAlreadyUses) {
  struct {
    const char *in, *out;
  } cases[] = {
      {"C:\\MSGS", "C:\\MSGS\\"},
      {"C:\\MSGS\\", "C:\\MSGS\\"},
      {"", "\\"},
      {"/var/spool/ftn", "/var/spool/ftn/"},
      {"/var/ftn/", "/var/ftn/"},
      {"C:\\A/B", "C:\\A/B\\"},
      {"msgs", "msgs\\"},
  };
  for (auto &c : cases) {
    path_text p(c.in);
    close_path(p);
    EXPECT_EQ(p, c.out) << c.in;
  }
}

TEST(OriginEntry, IsTheEntryNamedByTheLeadingNumberWhenItIsInUse) {
  struct {
    const char *origin;
    int total, index;
    bool found;
  } cases[] = {
      {"0", 0, 0, true},    {"2", 3, 2, true}, {"3", 2, 3, false},
      {"-1", 2, -1, false}, {"x", 2, 0, true}, {"", 2, 0, true},
      {"1a", 2, 1, true},
  };
  for (auto &c : cases) {
    reset_state();
    tempp.origin = c.origin;
    total_aka = c.total;
    EXPECT_EQ(origin_index(), c.index) << c.origin;
    EXPECT_EQ(origin_entry() != nullptr, c.found) << c.origin;
    if (c.found) {
      EXPECT_EQ(origin_entry(), &fido[static_cast<std::size_t>(c.index)]);
    }
  }
}

TEST(Helpers, DigitSetsAndLetterCase) {
  EXPECT_TRUE(has("x1 ", '1'));
  EXPECT_FALSE(has("23", '1'));
  EXPECT_EQ(upper("squish.cfg\xe9"), "SQUISH.CFG\xe9");
  EXPECT_TRUE(iequals("Squish.Cfg", "SQUISH.CFG"));
  EXPECT_FALSE(iequals("squish.cf", "squish.cfg"));
}

// The words a file defines are found in upper case, the same whether they
// are looked up by scanning (the first lookups) or through the index that
// many lookups build.
TEST(DefinedWords, AreFoundTheSameBeforeAndAfterTheIndex) {
  defined_words w;
  EXPECT_FALSE(w.contains("A"));
  std::vector<std::string> held;
  for (int i = 0; i < 3000; ++i)
    held.push_back("Echo." + std::to_string(i));
  for (const std::string &h : held)
    w.hold(h);
  w.hold("");
  w.hold("area", "DIV.");
  w.added.insert("NEW");
  EXPECT_FALSE(w.none_held());
  EXPECT_EQ(w.held_words().size(), held.size() + 1);
  EXPECT_EQ(w.held_words().back(), "DIV.AREA");
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 3000; i += 7) {
      EXPECT_TRUE(w.contains("ECHO." + std::to_string(i))) << i;
      EXPECT_FALSE(w.contains("Echo." + std::to_string(i))) << i;
      EXPECT_FALSE(w.contains("ECHO." + std::to_string(i + 3000))) << i;
    }
    EXPECT_TRUE(w.contains("DIV.AREA"));
    EXPECT_FALSE(w.contains("AREA"));
    EXPECT_FALSE(w.contains(""));
    EXPECT_TRUE(w.contains("NEW"));
  }
}

TEST(FindExisting, FallsBackToAFileDifferingOnlyInLetterCase) {
  scratch_dir dir;
  scratch_dir::write("squish.cfg", "x");
  std::string d = dir.path("");
  EXPECT_EQ(*find_name(d + "SQUISH.CFG"), d + "squish.cfg");
  EXPECT_EQ(*find_name(d + "squish.cfg"), d + "squish.cfg");
  EXPECT_EQ(*find_name("Squish.CFG"), "squish.cfg");
  EXPECT_EQ(*find_name(d + "AREAS.BBS"), d + "AREAS.BBS");
  EXPECT_EQ(*find_name(d + "nodir/SQUISH.CFG"), d + "nodir/SQUISH.CFG");
}

} // namespace
} // namespace tollivan
