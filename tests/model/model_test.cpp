// The records' fields and the small helpers every subsystem shares.
#include "model/model.h"
#include "scratch.h"

#include <gtest/gtest.h>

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

TEST(FindExisting, FallsBackToAFileDifferingOnlyInLetterCase) {
  scratch_dir dir;
  scratch_dir::write("squish.cfg", "x");
  std::string d = dir.path("");
  EXPECT_EQ(find_existing(d + "SQUISH.CFG"), d + "squish.cfg");
  EXPECT_EQ(find_existing(d + "squish.cfg"), d + "squish.cfg");
  EXPECT_EQ(find_existing("Squish.CFG"), "squish.cfg");
  EXPECT_EQ(find_existing(d + "AREAS.BBS"), d + "AREAS.BBS");
  EXPECT_EQ(find_existing(d + "nodir/SQUISH.CFG"), d + "nodir/SQUISH.CFG");
}

} // namespace
} // namespace tollivan
