// The run journal at work: what an interrupted append left is repaired (or
// reported) by the next run, an append leaves out what another program
// defined meanwhile, and the records of runs and requests wait for the run
// that finishes them.
#include "console/script.h"
#include "model/model.h"
#include "platform/platform.h"
#include "run/dry_run.h"
#include "run/files.h"
#include "run/journal.h"
#include "run/writers.h"

#include "lines.h"
#include "one_area.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tollivan {
namespace {

class Journal : public ::testing::Test, protected scratch_dir {
protected:
  void SetUp() override { reset_state(); }

  // The records in the state folder, by their kinds' names.
  std::vector<std::string> records() const {
    std::vector<std::string> out;
    if (!std::filesystem::exists(state_folder_path()))
      return out;
    for (const std::string &name : names(state_folder_path()))
      out.push_back(name.substr(0, name.find('-', name.find('-') + 1)));
    return out;
  }

  // An append of `text` to `name` that was interrupted before it ended:
  // its record, left by a run that has ended, and the file as `left`.
  void interrupted(const std::string &name, const std::string &text,
                   const std::string &left) {
    result<append_file> f = open_append(name);
    ASSERT_TRUE(f);
    {
      append_record r;
      std::uint64_t length = 0;
      ASSERT_FALSE(r.begin(
          f->path, *state_of(f->fd),
          [&](const auto &each) { return each(text); }, length));
      EXPECT_EQ(length, text.size());
      close_file(f->fd);
    }
    write(name, left);
  }

  static std::string text_of(std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i)
      t += static_cast<char>('A' + i % 26);
    return t;
  }
};

TEST_F(Journal, ANextRunCutsOffWhatAnInterruptedAppendLeftTorn) {
  const std::string old(5000, 'o'), text = text_of(9000);
  // The first piece ends at the file's 8 KiB boundary.
  const std::string torn = old + text.substr(0, 8192 - 5000);
  const std::string other = torn + "another program's line\n";
  const std::string cut_note = " Note: an interrupted run left A.CTL cut "
                               "short in an area; the partial area was taken "
                               "out\n";
  const std::string left_as_it_is = ", so it is left as it is: look at it\n";
  const std::string after = " Note: an interrupted run was writing to A.CTL "
                            "after byte 5000; ";
  struct {
    const char *what;
    std::string left;  // the file as the interrupted run left it
    std::string after; // and as the repair leaves it
    std::string said;
    bool sound, cut;
    std::vector<std::string> journal;
  } cases[] = {
      {"torn", torn, old, cut_note, true, true, {}},
      {"zero-filled",
       old + text.substr(0, 8192 - 5000) + std::string(4096, '\0'),
       old,
       cut_note,
       true,
       true,
       {}},
      {"nothing went out", old, old, "", true, false, {}},
      {"whole", old + text, old + text, "", true, false, {}},
      {"another program's bytes after it",
       other,
       other,
       after + "at byte 8192 it holds other bytes than that run wrote" +
           left_as_it_is,
       false,
       false,
       {"aside-append"}},
      {"shorter",
       old.substr(0, 10),
       old.substr(0, 10),
       after + "it is only 10 bytes long now" + left_as_it_is,
       false,
       false,
       {"aside-append"}},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(state_folder_path());
    write("A.CTL", old);
    interrupted("A.CTL", text, c.left);
    EXPECT_EQ(records(), std::vector<std::string>{"journal-append"});
    scripted_console con("");
    repair_result r = repair_interrupted({{"A.CTL", "A.CTL"}});
    EXPECT_EQ(r.sound, c.sound);
    EXPECT_EQ(r.cut, c.cut);
    EXPECT_EQ(con.transcript(), c.said);
    EXPECT_EQ(read("A.CTL"), c.after);
    EXPECT_EQ(records(), c.journal);
    // Reported once: the next run finds nothing to say.
    scripted_console again("");
    EXPECT_TRUE(repair_interrupted({{"A.CTL", "A.CTL"}}).sound);
    EXPECT_EQ(again.transcript(), "");
  }
}

TEST_F(Journal, ARecordIsActedOnOnlyForItsOwnFileOnceItsRunHasEnded) {
  const std::string old = "old\n", text = text_of(100);
  write("A.CTL", old);
  write("B.CTL", old);
  interrupted("A.CTL", text, old + text.substr(0, 10));
  scripted_console con("");
  // Another file's run: nothing to do.
  EXPECT_TRUE(repair_interrupted({{"B.CTL", "B.CTL"}}).sound);
  EXPECT_EQ(records(), std::vector<std::string>{"journal-append"});
  // The file replaced since: reported, left as it is.
  write("NEW.CTL", "hpt's copy\n");
  std::filesystem::rename("NEW.CTL", "A.CTL");
  EXPECT_FALSE(repair_interrupted({{"A.CTL", "A.CTL"}}).sound);
  EXPECT_EQ(con.transcript(),
            " Note: an interrupted run was writing to A.CTL after byte 4; it "
            "has been replaced since, so it is left as it is: look at it\n");
  EXPECT_EQ(read("A.CTL"), "hpt's copy\n");

  // A file that is gone has nothing to repair.
  std::filesystem::remove_all(state_folder_path());
  interrupted("B.CTL", text, old + text.substr(0, 10));
  std::filesystem::remove("B.CTL");
  scripted_console gone("");
  EXPECT_TRUE(repair_interrupted({{"B.CTL", "B.CTL"}}).sound);
  EXPECT_EQ(gone.transcript(), "");
  EXPECT_TRUE(records().empty());

  // A record its run still holds is that run's.
  write("A.CTL", old);
  result<append_file> f = open_append("A.CTL");
  ASSERT_TRUE(f);
  append_record running;
  std::uint64_t length = 0;
  ASSERT_FALSE(running.begin(
      f->path, *state_of(f->fd), [&](const auto &each) { return each(text); },
      length));
  write("A.CTL", old + "partial");
  scripted_console held("");
  EXPECT_TRUE(repair_interrupted({{"A.CTL", "A.CTL"}}).sound);
  EXPECT_EQ(read("A.CTL"), old + "partial");
  EXPECT_EQ(journal_pending(), std::vector<std::string>{});
  running.end();
  close_file(f->fd);
  EXPECT_TRUE(records().empty());
}

TEST_F(Journal, ATornRecordIsPassedOver) {
  write("A.CTL", "old\n");
  interrupted("A.CTL", text_of(100), "old\nABC");
  std::string record =
      state_folder_path() + "/" + names(state_folder_path())[0];
  std::string bytes = read(record);
  write(record, bytes.substr(0, bytes.size() - 5));
  scripted_console con("");
  EXPECT_TRUE(journal_pending().empty());
  EXPECT_TRUE(repair_interrupted({{"A.CTL", "A.CTL"}}).sound);
  EXPECT_EQ(con.transcript(), "");
  EXPECT_EQ(read("A.CTL"), "old\nABC");
  EXPECT_TRUE(records().empty());
  // A file that is no record of this program's is left alone.
  write(state_folder_path() + "/journal-append-other", "another format\n");
  EXPECT_TRUE(repair_interrupted({{"A.CTL", "A.CTL"}}).sound);
  EXPECT_EQ(records(), std::vector<std::string>{"journal-append"});
}

TEST_F(Journal, ARunThatWritesNothingReportsWhatIsPending) {
  write("A.CTL", "old\n");
  interrupted("A.CTL", text_of(100), "old\nABC");
  {
    run_record run;
    ASSERT_FALSE(run.begin({{"A.CTL", "A.CTL"}, {"SQUISH.CFG", "SQUISH.CFG"}},
                           {"FSX_GEN", "AMIGA"}));
    request_records request;
    ASSERT_FALSE(request.begin({"1:234/56.0", "1:234/1.0"}, '+',
                               {"FSX_GEN", "AMIGA", "LINUX"}, 200));
  }
  std::string here = shown_name(absolute_path("A.CTL"));
  std::vector<std::string> lines = journal_pending();
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                " Note: an interrupted run left its write to " + here +
                    " unfinished; the next run that writes it repairs it",
                " Note: an interrupted run chose 2 echoes for " + here +
                    " and " + shown_name(absolute_path("SQUISH.CFG")) +
                    "; the same run again finishes them",
                " Note: 3 echoes of an interrupted run are not asked for yet "
                "(a request from 1:234/56.0 asks for them too)"}));
  // Nothing was repaired or taken.
  EXPECT_EQ(read("A.CTL"), "old\nABC");
  EXPECT_EQ(journal_pending(), lines);
}

TEST_F(Journal, ARunsEchoesWaitForTheRunThatFinishesThem) {
  write("A.CTL", "");
  write("SQUISH.CFG", "");
  std::vector<run_file> files = {{"A.CTL", "A.CTL"},
                                 {"SQUISH.CFG", "SQUISH.CFG"}};
  {
    run_record ours;
    ASSERT_FALSE(ours.begin(files, {"FSX_GEN", "AMIGA"}));
    // While its run lives, nobody else finishes it.
    EXPECT_TRUE(unfinished_runs(files).tags().empty());
  }
  {
    // Another file's run, and one that shares one of this run's files.
    run_record other, sharing;
    ASSERT_FALSE(other.begin({{"B.CTL", "B.CTL"}}, {"OTHER"}));
    ASSERT_FALSE(sharing.begin({{"A.CTL", "A.CTL"}, {"AREAS.BBS", "AREAS.BBS"}},
                               {"SHARED"}));
  }
  unfinished_runs left(files);
  EXPECT_EQ(left.tags(),
            (std::unordered_set<std::string>{"FSX_GEN", "AMIGA", "SHARED"}));
  // A run that has every echo of a record in every file lets it go; one
  // whose files are not all this run's stays.
  left.settle([](const std::string &tag) { return tag != "SHARED"; });
  unfinished_runs after(files);
  EXPECT_EQ(after.tags(), std::unordered_set<std::string>{"SHARED"});
  EXPECT_EQ(records(),
            (std::vector<std::string>{"journal-run", "journal-run"}));
}

TEST_F(Journal, ARequestsEchoesStayUntilTheirMessageIsOnDisk) {
  std::vector<std::string> tags;
  for (int i = 0; i < 450; ++i)
    tags.push_back("ECHO" + std::to_string(i));
  const request_entry entry{"1:234/56.0", "1:234/1.0"};
  {
    request_records r;
    ASSERT_FALSE(r.begin(entry, '+', tags, 200));
    EXPECT_EQ(records().size(), 3u);
    EXPECT_EQ(unasked_echoes(entry).count(), 0u); // its run holds them
    r.stored(0);
    EXPECT_EQ(records().size(), 2u);
    request_records removal;
    ASSERT_FALSE(removal.begin(entry, '-', {"GONE"}, 200));
  }
  EXPECT_EQ(unasked_echoes({"1:234/57.0", "1:234/1.0"}).count(), 0u);
  // The same entry, written otherwise.
  unasked_echoes left({"1:234/56", "1:234/1"});
  EXPECT_EQ(left.count(), 251u);
  ASSERT_EQ(left.requests().size(), 3u);
  std::vector<std::string> all;
  for (const auto &request : left.requests())
    all.insert(all.end(), request.begin(), request.end());
  std::vector<std::string> expected(tags.begin() + 200, tags.end());
  expected.push_back("-GONE");
  std::sort(all.begin(), all.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);
  for (std::size_t i = 0; i < left.requests().size(); ++i)
    left.stored(i);
  EXPECT_TRUE(records().empty());
}

// Another program's area, added while the form was open: the append leaves
// it out and says so; the other areas go out.
TEST_F(Journal, AnAppendLeavesOutWhatAnotherProgramDefinedMeanwhile) {
  write("A.CTL", "Area OLD\n  MsgName OLD\nEnd Area\n");
  known_file &ctl = known_as("A.CTL", file_kind::area_control);
  EXPECT_FALSE(ctl.tags.contains("NEWTAG"));
  std::ofstream("A.CTL", std::ios::app)
      << "Area NEWTAG\n  MsgName NEWTAG\nEnd Area\n";
  std::vector<newarea> values(3);
  const char *tags[] = {"FIRST", "NEWTAG", "LAST"};
  for (int i = 0; i < 3; ++i) {
    values[static_cast<std::size_t>(i)].msgname = tags[i];
    values[static_cast<std::size_t>(i)].areaname = tags[i];
    values[static_cast<std::size_t>(i)].bast = "1";
    values[static_cast<std::size_t>(i)].path = "msgs/";
  }
  area_list list{3,
                 [&](std::size_t i) {
                   return area_def{values[i], tempp, 0, nullptr};
                 },
                 nullptr};
  scripted_console con("");
  written w = write_blocks("A.CTL", list, true);
  EXPECT_EQ(con.transcript(),
            "\n\n Note: NEWTAG was defined meanwhile by another program; it is "
            "left out\nWriting 2 areas to A.CTL... Done!\n");
  EXPECT_EQ(w.out, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(w.elsewhere, (std::vector<bool>{false, true, false}));
  std::string file = read("A.CTL");
  EXPECT_EQ(file.find("MsgName         NEWTAG"), std::string::npos);
  EXPECT_NE(file.find("MsgName         FIRST"), std::string::npos);
  EXPECT_NE(file.find("MsgName         LAST"), std::string::npos);
  EXPECT_TRUE(ctl.tags.contains("NEWTAG"));
  EXPECT_TRUE(records().empty());

  // All of them there meanwhile: nothing is written, and nothing said but
  // that.
  std::ofstream("A.CTL", std::ios::app)
      << "Area AGAIN\n  MsgName AGAIN\nEnd Area\n";
  values[0].msgname = "AGAIN";
  scripted_console again("");
  w = write_blocks("A.CTL",
                   {1,
                    [&](std::size_t) {
                      return area_def{values[0], tempp, 0, nullptr};
                    },
                    nullptr},
                   false);
  EXPECT_EQ(again.transcript(), "\n\n Note: AGAIN was defined meanwhile by "
                                "another program; it is left out\n");
  EXPECT_FALSE(w.failed);
  EXPECT_TRUE(block_written);
}

TEST_F(Journal, ADryRunRecordsNothing) {
  dry_run = true;
  base.msgname = "TESTECHO";
  base.areaname = "TESTECHO";
  base.bast = "1";
  base.path = "msgs/";
  scripted_console con("");
  write_block("A.CTL");
  dry_run = false;
  EXPECT_EQ(con.transcript(),
            "\n\nWriting input to A.CTL... Not written (dry run)\n");
  EXPECT_FALSE(std::filesystem::exists("A.CTL"));
  EXPECT_FALSE(std::filesystem::exists(state_folder_path()));
}

} // namespace
} // namespace tollivan
