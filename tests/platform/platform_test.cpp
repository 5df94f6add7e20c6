// The platform layer on the system it is built for: roots and leaves of
// paths, whole files that go out byte for byte, the exclusive name of a new
// file, the line reader, and the case-blind lookup.
#include "permissions.h"
#include "platform/platform.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace tollivan {
namespace {

// Runs the platform layer against real files and compares exact bytes, names and errno values. The
// Files tests work in a fresh scratch folder that is also the current directory, so short relative
// names are enough. A new file goes through unseen_file in the order create, write, then publish
// or replace. Several tests set errno to 0 before a failing call, so that an older value cannot
// pass for its result.
TEST(Paths, RootsAndLeaves) {
  struct {
    std::string path;
    // root counts the characters of the root, leaf is the index where the last name begins. On
    // Windows C:\FIDO\SQUISH.CFG has a root of 3 and its leaf at 8, after C:\FIDO\. A path that
    // ends in a separator has an empty leaf at its length: 11 for /var/spool/.
    std::size_t root, leaf;
  } cases[] = {
      {"", 0, 0},
      {"name.cfg", 0, 0},
      {"dir/name.cfg", 0, 4},
      {"/var/spool/", 1, 11},
      {"/", 1, 1},
#ifdef _WIN32
      {"\\", 1, 1},
      {"dir\\name.cfg", 0, 4},
      {"C:", 2, 2},
      {"C:name.cfg", 2, 2},
      {"C:\\", 3, 3},
      {"c:/FIDO/NETMAIL/", 3, 16},
      {"C:\\FIDO\\SQUISH.CFG", 3, 8},
      {"\\\\server\\share\\", 15, 15},
      {"\\\\server\\share\\fido\\areas.bbs", 15, 20},
      {"//server/share", 14, 14},
#else
      // A backslash is part of a name here; a leading one stands for the
      // root, as it does in a DOS path.
      {"\\", 1, 0},
      {"dir\\name.cfg", 0, 0},
      {"C:\\FIDO\\SQUISH.CFG", 0, 0},
#endif
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(root_length(c.path), c.root);
    EXPECT_EQ(leaf_start(c.path), c.leaf);
  }
}

class Files : public ::testing::Test, public scratch_dir {};

// CR LF, a lone LF and a lone CR come back exactly as written: nothing is
// opened in text mode.
const std::string dos_bytes = "one\r\ntwo\nthree\r\x1a\r\n";

TEST_F(Files, AnAppendGoesOutByteForByteAfterWhatIsThere) {
  write("a.ctl", "old\r\n");
  int fd = open_append("a.ctl");
  ASSERT_GE(fd, 0) << std::strerror(errno);
  std::int64_t before = -1;
  // An empty text means success, and before receives the file's length ahead of the append: 5
  // here, then 5 + 18 = 23 for the next one.
  EXPECT_EQ(append_whole(fd, dos_bytes, before), "");
  EXPECT_EQ(before, 5);
  EXPECT_EQ(append_whole(fd, "\r\n", before), "");
  EXPECT_EQ(before, static_cast<std::int64_t>(5 + dos_bytes.size()));
  EXPECT_TRUE(close_file(fd));
  EXPECT_EQ(read("a.ctl"), "old\r\n" + dos_bytes + "\r\n");
  fd = open_append("new.ctl");
  ASSERT_GE(fd, 0);
  EXPECT_EQ(append_whole(fd, dos_bytes, before), "");
  EXPECT_EQ(before, 0);
  EXPECT_TRUE(close_file(fd));
  EXPECT_EQ(read("new.ctl"), dos_bytes);
}

TEST_F(Files, AnAppendIsTakenBackOnlyWhenTheFileEndsWithIt) {
  write("a.ctl", "old\r\nnew\r\n");
  // The last two arguments are the length before the append and the length appended. 5 + 4 = 9 is
  // short of the file's 10 bytes, so nothing is cut; 5 + 5 matches and cuts the file back to 5.
  EXPECT_FALSE(take_back(-1, "a.ctl", 5, 4)); // another program's bytes follow
  EXPECT_EQ(read("a.ctl"), "old\r\nnew\r\n");
  EXPECT_TRUE(take_back(-1, "a.ctl", 5, 5));
  EXPECT_EQ(read("a.ctl"), "old\r\n");
  EXPECT_FALSE(take_back(-1, "missing.ctl", 0, 0));
}

TEST_F(Files, AFolderOrAMissingFolderIsNoFileToAppendTo) {
  std::filesystem::create_directory("dir");
  errno = 0;
  EXPECT_EQ(open_append("dir"), -1);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(open_append("no/such.ctl"), -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(Files, ANewFileGetsItsNameOnlyWhenTheNameIsFree) {
  std::filesystem::create_directory("netmail");
  write("netmail/1.msg", "theirs");
  {
    unseen_file f;
    ASSERT_TRUE(f.create("netmail", 0644)) << std::strerror(errno);
    ASSERT_TRUE(f.write(dos_bytes));
    // Before it is complete the file has no name, or one beginning with
    // "tollivan-" that no mailer looks for.
    std::vector<std::string> seen = names("netmail");
    std::erase_if(
        seen, [](const std::string &n) { return n.starts_with("tollivan-"); });
    EXPECT_EQ(seen, std::vector<std::string>{"1.msg"});
    errno = 0;
    // A refused name does not spoil the file: the same object can still be published under another
    // one.
    EXPECT_FALSE(f.publish("1.msg"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(f.publish("2.msg")) << std::strerror(errno);
  }
  // This list is unfiltered: once the object is gone, no working name may remain beside the
  // messages.
  EXPECT_EQ(names("netmail"), (std::vector<std::string>{"1.msg", "2.msg"}));
  EXPECT_EQ(read("netmail/1.msg"), "theirs");
  EXPECT_EQ(read("netmail/2.msg"), dos_bytes);
}

TEST_F(Files, AFileThatIsNotPublishedLeavesNothing) {
  {
    // The inner block ends the object's life before the folder is listed, so its destructor has to
    // remove the unfinished file.
    unseen_file f;
    ASSERT_TRUE(f.create("", 0644));
    ASSERT_TRUE(f.write("half"));
  }
  EXPECT_TRUE(names().empty());
}

TEST_F(Files, AReplacedFileKeepsItsNameAndTakesTheNewBytesWhole) {
  write("Tollivan.Cfg", "Keys       OLD\r\n");
  std::optional<std::string> name = find_name("TOLLIVAN.CFG");
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, "Tollivan.Cfg");
  unseen_file f;
  ASSERT_TRUE(f.create("", 0600));
  ASSERT_TRUE(f.write(dos_bytes));
  // The spelling found on disk is passed on, not the one asked for: on a case-sensitive file
  // system TOLLIVAN.CFG would become a second file.
  ASSERT_TRUE(f.replace(*name)) << std::strerror(errno);
  EXPECT_EQ(names(), std::vector<std::string>{"Tollivan.Cfg"});
  EXPECT_EQ(read("Tollivan.Cfg"), dos_bytes);
}

TEST_F(Files, AFileMadeForTheOwnerOnlyIsTheOwnersOnly) {
  unseen_file f;
  // The mode is given at creation, so it is in place before the password is written, and
  // publishing must keep it.
  ASSERT_TRUE(f.create("", 0600));
  ASSERT_TRUE(f.write("Address 1:2/3 1:2/4 AreaFix SECRET\r\n"));
  ASSERT_TRUE(f.publish("tollivan.cfg"));
  EXPECT_TRUE(owner_only("tollivan.cfg"));
}

TEST_F(Files, TheCaseBlindLookup) {
  std::filesystem::create_directory("Fido");
  write("Fido/squish.cfg", "x");
  struct {
    std::string name;
    std::optional<std::string> found;
  } cases[] = {
      {"Fido/squish.cfg", "Fido/squish.cfg"},
      {"Fido/SQUISH.CFG", "Fido/squish.cfg"},
      {"Fido/areas.bbs", "Fido/areas.bbs"}, // none: the name as given
      {"nodir/SQUISH.CFG", "nodir/SQUISH.CFG"},
      {"", ""},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_name(c.name), c.found);
  }
  // entry_like gives the bare entry name without its folder, and nullopt when nothing matches,
  // where find_name hands back the name it was given.
  EXPECT_EQ(entry_like("Fido", "Squish.Cfg"), "squish.cfg");
  errno = 0;
  EXPECT_EQ(entry_like("Fido", "areas.bbs"), std::nullopt);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(entry_like("nodir", "x"), std::nullopt);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(Files, WhatANameStandsFor) {
  std::filesystem::create_directory("dir");
  write("file", "x");
  EXPECT_EQ(kind_of("dir"), path_kind::directory);
  EXPECT_EQ(kind_of("file"), path_kind::regular);
  errno = 0;
  EXPECT_EQ(kind_of("none"), path_kind::none);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(name_exists("file"));
  EXPECT_FALSE(name_exists("none"));
}

TEST_F(Files, TheLineReader) {
  // The last literal is split after \x1a because a hex escape takes in all hex digits that follow,
  // and the a of "after" is one.
  write("a.cfg", "Keys AB\r\n"
                 "\r\n"
                 "Other 1;\r\n" +
                     std::string(100, 'k') + ";\r\n" +
                     "last\x1a"
                     "after the end\n");
  text_reader r;
  ASSERT_TRUE(r.open("a.cfg"));
  EXPECT_TRUE(r.regular());
  r.watch_for(';');
  std::vector<std::pair<std::string, bool>> lines;
  // A line keeps at most 10 characters, without its LF but with its CR. Of the 100 k's 10 are kept
  // and the rest is dropped, not returned as a further line. saw_watched speaks for the latest
  // line alone, and 0x1a ends the text.
  for (std::string line; r.next(line, 10);)
    lines.emplace_back(line, r.saw_watched());
  EXPECT_TRUE(r.ended());
  EXPECT_FALSE(r.failed());
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, bool>>{
                       {"Keys AB\r", false},
                       {"\r", false},
                       {"Other 1;\r", true},
                       {"kkkkkkkkkk", true}, // the mark beyond what is kept
                       {"last", false},
                   }));
}

TEST_F(Files, TheLineReaderTellsAMissingFileFromAFolder) {
  text_reader missing;
  errno = 0;
  EXPECT_FALSE(missing.open("none.cfg"));
  EXPECT_EQ(errno, ENOENT);
  std::filesystem::create_directory("dir.cfg");
  text_reader folder;
  // Opening a folder succeeds, so regular() is what tells it from a file.
  ASSERT_TRUE(folder.open("dir.cfg"));
  EXPECT_FALSE(folder.regular());
}

TEST_F(Files, ListingAFolder) {
  std::filesystem::create_directory("dir");
  write("dir/1.msg", "");
  write("dir/2.MSG", "");
  std::vector<std::string> seen;
  EXPECT_TRUE(list_dir("dir", [&](std::string_view n) {
    if (n != "." && n != "..")
      seen.emplace_back(n);
    return true;
  }));
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"1.msg", "2.MSG"}));
  errno = 0;
  EXPECT_FALSE(list_dir("none", [](std::string_view) { return true; }));
  EXPECT_EQ(errno, ENOENT);
}

} // namespace
} // namespace tollivan
