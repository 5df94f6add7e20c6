// The records' fields and the small helpers every subsystem shares.
#include "model/model.h"
#include "platform/platform.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(DefinedWords, EveryWordHeldIsFoundInItsGroupAndNoOther) {
  defined_words w;
  EXPECT_FALSE(w.contains("A"));
  for (int i = 0; i < 3000; ++i)
    w.hold("echo." + std::to_string(i));
  w.hold("b", "DIV.");
  w.hold("Echo.7");
  w.hold("");
  w.seal();
  for (int i = 0; i < 3000; ++i)
    EXPECT_TRUE(w.contains("ECHO." + std::to_string(i))) << i;
  EXPECT_TRUE(w.contains("DIV.B"));
  for (const char *other : {"ECHO.3000", "echo.1", "B", "ECHO.", "", "DIV."})
    EXPECT_FALSE(w.contains(other)) << other;
  std::vector<std::string> held = w.held();
  EXPECT_EQ(held.size(), 3001u);
  EXPECT_TRUE(std::is_sorted(held.begin(), held.end()));
  w.added.insert("NEW");
  EXPECT_TRUE(w.contains("NEW"));
  EXPECT_EQ(w.held().size(), 3001u);

  // Every byte but the line feed, in every place of an eight-byte block.
  std::string all;
  for (int c = 1; c < 256; ++c)
    if (c != '\n')
      all += static_cast<char>(c);
  for (std::size_t shift = 0; shift < 8; ++shift) {
    defined_words bytes;
    std::string word = std::string(shift, 'q') + all;
    bytes.hold(word);
    bytes.seal();
    EXPECT_EQ(bytes.held(), std::vector<std::string>{upper(word)}) << shift;
  }

  defined_words none;
  none.seal();
  EXPECT_FALSE(none.contains(""));
  EXPECT_TRUE(none.held().empty());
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
