// The platform layer on the system it is built for: roots and leaves of
// paths, whole files that go out byte for byte, the exclusive name of a new
// file, the line reader, and the case-blind lookup.
#include "permissions.h"
#include "platform/platform.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Appends under the lock, in pieces; what is there is read back and cut
// off again.
TEST_F(Files, AnAppendGoesOutByteForByteAfterWhatIsThere) {
  write("a.ctl", "old\r\n");
  result<append_file> file = open_append("a.ctl");
  ASSERT_TRUE(file) << file.error().text();
  EXPECT_EQ(file->path, "a.ctl");
  ASSERT_FALSE(lock_append(file->fd));
  result<file_state> before = state_of(file->fd);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->size, 5);
  EXPECT_EQ(*id_of_name("a.ctl"), before->id);
  EXPECT_EQ(*write_end(file->fd, dos_bytes), dos_bytes.size());
  EXPECT_EQ(*write_end(file->fd, "\r\n"), 2u);
  EXPECT_FALSE(flush_file(file->fd));
  EXPECT_EQ(*read_at(file->fd, 3, 5), "\r\none");
  EXPECT_EQ(*read_at(file->fd, 5 + dos_bytes.size(), 100), "\r\n");
  unlock_append(file->fd);
  EXPECT_FALSE(close_file(file->fd));
  EXPECT_EQ(read("a.ctl"), "old\r\n" + dos_bytes + "\r\n");

  file = open_append("new.ctl");
  ASSERT_TRUE(file);
  EXPECT_EQ(state_of(file->fd)->size, 0);
  EXPECT_EQ(*write_end(file->fd, dos_bytes), dos_bytes.size());
  EXPECT_FALSE(cut_file(file->fd, 3));
  EXPECT_FALSE(close_file(file->fd));
  EXPECT_EQ(read("new.ctl"), "one");
  EXPECT_FALSE(*id_of_name("new.ctl") == *id_of_name("a.ctl"));
  EXPECT_TRUE(id_of_name("none").error().is(sys_error::missing));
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

// A file of the state folder: made exclusively for the user alone, held
// while it is open, taken by another only once it is let go.
TEST_F(Files, AHeldFileIsTakenOnlyOnceItsHolderLetsItGo) {
  held_file made;
  ASSERT_FALSE(made.create("record"));
  EXPECT_TRUE(owner_only("record"));
  ASSERT_FALSE(made.write("head\n"));
  ASSERT_FALSE(made.write("data"));
  ASSERT_FALSE(made.flush());
  EXPECT_EQ(*made.size(), 9);
  EXPECT_EQ(*made.read(5, 10), "data");

  held_file other;
  EXPECT_TRUE(other.create("record").is(sys_error::exists));
  EXPECT_TRUE(other.take("record").is(sys_error::busy));
  made.close();
  ASSERT_FALSE(other.take("record"));
  EXPECT_EQ(*other.read(0, 4), "head");
  ASSERT_FALSE(other.rename("moved"));
  EXPECT_EQ(names(), std::vector<std::string>{"moved"});
  EXPECT_TRUE(made.take("moved").is(sys_error::busy));
  other.remove();
  EXPECT_TRUE(names().empty());
  EXPECT_TRUE(made.take("moved").is(sys_error::missing));
#ifndef _WIN32 // links are not looked at on Windows
  write("real", "x");
  std::filesystem::create_symlink("real", "link");
  EXPECT_TRUE(made.take("link").is(sys_error::no_access));
  EXPECT_TRUE(made.create("link").is(sys_error::exists));
  EXPECT_EQ(read("real"), "x");
#endif
}

// A lock file holds its holder's process number while it is held; one
// left by a process that is gone is taken over.
TEST_F(Files, ALockFileIsTheHoldersUntilItLetsItGo) {
  {
    lock_file held;
    ASSERT_FALSE(held.take("hpt.lck"));
    std::string pid = read("hpt.lck");
    EXPECT_GT(std::stol(pid), 0);
    EXPECT_EQ(pid.back(), '\n');
    lock_file second;
    EXPECT_TRUE(second.take("hpt.lck").is(sys_error::busy));
  }
  EXPECT_TRUE(names().empty());
  write("hpt.lck", "2000000000\n"); // no process has that number
  lock_file taken;
  ASSERT_FALSE(taken.take("hpt.lck"));
  EXPECT_NE(read("hpt.lck"), "2000000000\n");
  taken.release();
  write("hpt.lck", "\n"); // no number: another program's, held
  EXPECT_TRUE(taken.take("hpt.lck").is(sys_error::busy));
  EXPECT_EQ(read("hpt.lck"), "\n");
}

TEST_F(Files, TheStateFolderIsTheUsersOwn) {
  std::string folder = state_folder_path();
  EXPECT_TRUE(state_folder(false).error().is(sys_error::missing));
  result<std::string> made = state_folder(true);
  ASSERT_TRUE(made) << made.error().text();
  EXPECT_EQ(look_at(folder).kind, path_kind::directory);
  EXPECT_EQ(made->substr(0, folder.size()), folder);
  EXPECT_EQ(made->size(), folder.size() + 1);
  EXPECT_EQ(*state_folder(false), *made);
#ifndef _WIN32
  EXPECT_EQ(look_at(folder).mode, 0700u);
  std::filesystem::remove(folder);
  std::filesystem::create_directory("elsewhere");
  std::filesystem::create_symlink(path("elsewhere"), folder);
  result<std::string> linked = state_folder(true);
  ASSERT_FALSE(linked);
  EXPECT_EQ(linked.error().text(),
            folder + ": not a folder of the user running Tollivan");
#endif
}

TEST_F(Files, AFolderOrAMissingFolderIsNoFileToAppendTo) {
  std::filesystem::create_directory("dir");
  EXPECT_TRUE(open_append("dir").error().is(sys_error::is_folder));
  EXPECT_TRUE(open_append("no/such.ctl").error().is(sys_error::missing));
}

TEST_F(Files, ANewFileGetsItsNameOnlyWhenTheNameIsFree) {
  std::filesystem::create_directory("netmail");
  write("netmail/1.msg", "theirs");
  {
    unseen_file f;
    failure created = f.create("netmail", 0644);
    ASSERT_FALSE(created) << created.text();
    ASSERT_FALSE(f.write(dos_bytes));
    // Before it is complete the file has no name, or one beginning with
    // "tollivan-" that no mailer looks for.
    std::vector<std::string> seen = names("netmail");
    std::erase_if(
        seen, [](const std::string &n) { return n.starts_with("tollivan-"); });
    EXPECT_EQ(seen, std::vector<std::string>{"1.msg"});
    EXPECT_TRUE(f.publish("1.msg").is(sys_error::exists));
    EXPECT_FALSE(f.publish("2.msg"));
  }
  EXPECT_EQ(names("netmail"), (std::vector<std::string>{"1.msg", "2.msg"}));
  EXPECT_EQ(read("netmail/1.msg"), "theirs");
  EXPECT_EQ(read("netmail/2.msg"), dos_bytes);
}

TEST_F(Files, AFileThatIsNotPublishedLeavesNothing) {
  {
    unseen_file f;
    ASSERT_FALSE(f.create("", 0644));
    ASSERT_FALSE(f.write("half"));
  }
  EXPECT_TRUE(names().empty());
}

TEST_F(Files, AReplacedFileKeepsItsNameAndTakesTheNewBytesWhole) {
  write("Tollivan.Cfg", "Keys       OLD\r\n");
  result<std::string> name = find_name("TOLLIVAN.CFG");
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, "Tollivan.Cfg");
  unseen_file f;
  ASSERT_FALSE(f.create("", 0600));
  ASSERT_FALSE(f.write(dos_bytes));
  failure replaced = f.replace(*name);
  ASSERT_FALSE(replaced) << replaced.text();
  EXPECT_EQ(names(), std::vector<std::string>{"Tollivan.Cfg"});
  EXPECT_EQ(read("Tollivan.Cfg"), dos_bytes);
}

TEST_F(Files, AFileMadeForTheOwnerOnlyIsTheOwnersOnly) {
  unseen_file f;
  ASSERT_FALSE(f.create("", 0600));
  ASSERT_FALSE(f.write("Address 1:2/3 1:2/4 AreaFix SECRET\r\n"));
  ASSERT_FALSE(f.publish("tollivan.cfg"));
  EXPECT_TRUE(owner_only("tollivan.cfg"));
}

TEST_F(Files, TheCaseBlindLookup) {
  std::filesystem::create_directory("Fido");
  write("Fido/squish.cfg", "x");
  struct {
    std::string name;
    std::string found;
  } cases[] = {
      {"Fido/squish.cfg", "Fido/squish.cfg"},
      {"Fido/SQUISH.CFG", "Fido/squish.cfg"},
      {"Fido/areas.bbs", "Fido/areas.bbs"}, // none: the name as given
      {"nodir/SQUISH.CFG", "nodir/SQUISH.CFG"},
      {"", ""},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    result<std::string> found = find_name(c.name);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, c.found);
  }
  EXPECT_EQ(*entry_like("Fido", "Squish.Cfg"), "squish.cfg");
  EXPECT_TRUE(entry_like("Fido", "areas.bbs").error().is(sys_error::missing));
  EXPECT_TRUE(entry_like("nodir", "x").error().is(sys_error::missing));
}

TEST_F(Files, WhatANameStandsFor) {
  std::filesystem::create_directory("dir");
  write("file", "x");
  EXPECT_EQ(look_at("dir").kind, path_kind::directory);
  EXPECT_EQ(look_at("file").kind, path_kind::regular);
  path_info none = look_at("none");
  EXPECT_EQ(none.kind, path_kind::none);
  EXPECT_TRUE(none.why.is(sys_error::missing));
  EXPECT_TRUE(name_exists("file"));
  EXPECT_FALSE(name_exists("none"));
}

// A write goes to the name itself, or to its twin of another letter case,
// and through links to where they lead, a file there or not.
TEST_F(Files, TheFileAWriteGoesTo) {
  std::filesystem::create_directory("dir");
  write("Areas.Ctl", "x");
  std::vector<std::pair<std::string, std::string>> cases = {
      {"Areas.Ctl", "Areas.Ctl"},
      {"AREAS.CTL", "Areas.Ctl"},
      {"new.ctl", "new.ctl"},
      {"missing/a.ctl", "missing/a.ctl"},
  };
#ifndef _WIN32 // links are not looked at on Windows
  write("dir/real.ctl", "x");
  std::filesystem::create_symlink("dir/real.ctl", "link");
  std::filesystem::create_symlink("real.ctl", "dir/inside");
  std::filesystem::create_symlink("dir/inside", "LINKS");
  std::filesystem::create_symlink("dir/new.ctl", "dangling");
  cases.insert(cases.end(), {{"link", "dir/real.ctl"},
                             {"links", "dir/real.ctl"},
                             {"dangling", "dir/new.ctl"},
                             {"DANGLING", "dir/new.ctl"}});
#endif
  for (const auto &[name, file] : cases) {
    result<std::string> target = write_target(name);
    ASSERT_TRUE(target) << name << ": " << target.error().text();
    EXPECT_EQ(*target, file) << name;
  }
}

TEST_F(Files, TheLineReader) {
  write("a.cfg", "Keys AB\r\n"
                 "\r\n"
                 "Other 1;\r\n" +
                     std::string(100, 'k') + ";\r\n" +
                     "last\x1a"
                     "after the end\n");
  text_reader r;
  ASSERT_FALSE(r.open("a.cfg"));
  EXPECT_TRUE(r.regular());
  r.watch_for(';');
  std::vector<std::pair<std::string, bool>> lines;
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

// Lines as the readers of the files a run extends take them: every byte
// counts (a Ctrl-Z too), a CR that ends a line is told and taken off,
// and a long line is kept in part, wherever the chunks it is read in fall.
TEST_F(Files, TheWholeLineReader) {
  const std::size_t chunk = 1 << 16; // what the reader reads at a time
  struct line {
    std::string text;
    bool cut, cr, lf;
    bool operator==(const line &) const = default;
  };
  struct {
    std::string content;
    std::vector<line> lines;
  } cases[] = {
      {"", {}},
      {"a\r\n\r\nb\x1a\n", {{"a", 0, 1, 1}, {"", 0, 1, 1}, {"b\x1a", 0, 0, 1}}},
      {"last", {{"last", 0, 0, 0}}},
      {"tail\r", {{"tail", 0, 1, 0}}}, // a CR ends the last line too
      {"12345\r\n123456\n", {{"12345", 0, 1, 1}, {"12345", 1, 0, 1}}},
      // The CR at the end of a chunk, its LF the next one's first.
      {std::string(chunk - 1, 'x') + "\r\nnext",
       {{"xxxxx", 1, 1, 1}, {"next", 0, 0, 0}}},
      {"x\n" + std::string(chunk - 4, 'y') + "\r\n",
       {{"x", 0, 0, 1}, {"yyyyy", 1, 1, 1}}},
      {std::string(3 * chunk + 5, 'z') + "\n", {{"zzzzz", 1, 0, 1}}},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.content.substr(0, 20));
    write("f", c.content);
    text_reader r;
    ASSERT_FALSE(r.open("f"));
    std::vector<line> seen;
    for (text_reader::line l; r.next_line(l, 5);)
      seen.push_back({std::string(l.text), l.cut, l.cr, l.lf});
    EXPECT_EQ(seen, c.lines);
  }
}

TEST_F(Files, TheLineReaderTellsAMissingFileFromAFolder) {
  text_reader missing;
  EXPECT_TRUE(missing.open("none.cfg").is(sys_error::missing));
  std::filesystem::create_directory("dir.cfg");
  text_reader folder;
  ASSERT_FALSE(folder.open("dir.cfg"));
  EXPECT_FALSE(folder.regular());
  bool crlf = false;
  EXPECT_TRUE(read_lines(
                  "dir.cfg", 10, [](std::string_view, bool) {}, crlf)
                  .is(sys_error::not_regular));
}

TEST_F(Files, ListingAFolder) {
  std::filesystem::create_directory("dir");
  write("dir/1.msg", "");
  write("dir/2.MSG", "");
  std::vector<std::string> seen;
  EXPECT_FALSE(list_dir("dir", [&](std::string_view n) {
    if (n != "." && n != "..")
      seen.emplace_back(n);
    return true;
  }));
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"1.msg", "2.MSG"}));
  EXPECT_TRUE(list_dir("none", [](std::string_view) {
                return true;
              }).is(sys_error::missing));
}

} // namespace
} // namespace tollivan
