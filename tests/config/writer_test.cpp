// The configuration writer: the file byte for byte, read back by the loader,
// and replaced whole or not at all.
#include "config/config.h"
#include "console/script.h"
#include "lines.h"
#include "model/model.h"
#include "permissions.h"
#include "run/run.h"
#include "scratch.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <functional>
#include <string>
#include <vector>

namespace tollivan {
namespace {

// Fills one slot of the shared table that write_config_data reads. Slot 0 becomes the "Address"
// line and slot j the line "Aka" plus j in two digits. Slots not filled here keep what reset_state
// left, so each case must start from a reset.
void entry(int j, const char *node, const char *hub, const char *name,
           const char *password, const char *flags) {
  fidonet &e = fido[static_cast<std::size_t>(j)];
  e.node = node;
  e.hub = hub;
  e.name = name;
  e.password = password;
  e.flags = flags;
}

// Sets the scalar settings only; the caller adds the addresses with entry(). path lacks its
// closing backslash and netpath has one, yet both are expected in the file with exactly one, so
// the pair covers adding a separator and not doubling it.
void every_value() {
  setup.path = "C:\\Max\\Msgs";
  setup.netpath = "C:\\Max\\NetMail\\";
  setup.tip = "SQUISH";
  setup.msgaccess = "Normal";
  setup.key = "Abc Def";
  setup.renum_max = "500";
  setup.attrib = "13";
  setup.other = "159";
}

// One state and the file it must give. fill runs after reset_state, count is the number of AKAs
// handed to the writer (slot 0 not counted), and file is spelled with bare LF, which the test
// turns into the system's line end.
struct writer_case {
  const char *name;
  std::function<void()> fill;
  int count;
  std::string file;
};

const writer_case writer_cases[] = {
    {"every value and two AKAs",
     [] {
       every_value();
       entry(0, "2:250/100", "2:250/0", "AreaFix", "Secret1", "HC");
       entry(1, "2:250/100.1", "2:250/1", "Raid", "pw2", "K");
       entry(2, "21:1/5", "21:1/0", "Uplink", "pw3", "C");
     },
     2,
     "AreaPath   C:\\Max\\Msgs\\\n"
     "NetPath    C:\\Max\\NetMail\\\n"
     "Address 2:250/100 2:250/0 AreaFix Secret1 HC\n"
     "Aka01 2:250/100.1 2:250/1 Raid pw2 K\n"
     "Aka02 21:1/5 21:1/0 Uplink pw3 C\n"
     "Type       SQUISH\n"
     "Access     Normal\n"
     "Keys       Abc Def\n"
     "Messages   500\n"
     "Attribute  13\n"
     "Other      159\n"},
    {"no AKAs, paths with slashes",
     [] {
       every_value();
       // A path that uses slashes must be closed with a slash, not a backslash, on any system.
       setup.path = "/var/spool/ftn/msgs";
       setup.netpath = "/var/spool/ftn/netmail/";
       setup.tip = "*.MSG";
       entry(0, "1:2/3", "1:2/0", "AreaFix", "pw", "H");
       // Slot 1 is filled although count is 0: the count decides what is written, not what the
       // table holds, so this entry must not show up in the file.
       entry(1, "9:9/9", "9:9/0", "Left", "over", "K");
     },
     0,
     "AreaPath   /var/spool/ftn/msgs/\n"
     "NetPath    /var/spool/ftn/netmail/\n"
     "Address 1:2/3 1:2/0 AreaFix pw H\n"
     "Type       *.MSG\n"
     "Access     Normal\n"
     "Keys       Abc Def\n"
     "Messages   500\n"
     "Attribute  13\n"
     "Other      159\n"},
    {"empty values are commented out, an empty entry is not", [] {}, 0,
     ";AreaPath   \n"
     ";NetPath    \n"
     "Address     \n"
     ";Type       \n"
     ";Access     \n"
     ";Keys       \n"
     ";Messages   \n"
     ";Attribute  \n"
     ";Other      \n"},
    {"empty inner fields are written as a dash, trailing ones as blanks",
     [] {
       setup.key = "K";
       // A dash holds the place of an empty field that has a filled one after it, here name and
       // password before "H". Without it the flags would move up into the name's place when the
       // line is split at blanks.
       entry(0, "1:2/3", "1:2/0", "", "", "H");
       // Nothing filled follows the hub, so no dashes: the line ends in three blanks, the
       // separators before name, password and flags.
       entry(1, "1:2/3.1", "1:2/0", "", "", "");
       entry(2, "", "", "", "", "K");
       // Both rules in one line: the empty hub comes before "Raid" and gets a dash, while the
       // empty password and flags leave two blanks.
       entry(3, "1:2/3.3", "", "Raid", "", "");
     },
     3,
     ";AreaPath   \n"
     ";NetPath    \n"
     "Address 1:2/3 1:2/0 - - H\n"
     "Aka01 1:2/3.1 1:2/0   \n"
     "Aka02 - - - - K\n"
     "Aka03 1:2/3.3 - Raid  \n"
     ";Type       \n"
     ";Access     \n"
     "Keys       K\n"
     ";Messages   \n"
     ";Attribute  \n"
     ";Other      \n"},
    {"the code page of the files, kept with the values in it",
     [] {
       charset = "CP866";
       setup.key = "\x90\xe3\xe1";
       entry(0, "1:2/3", "", "", "\x8f\xa0\xe0", "");
     },
     0,
     ";AreaPath   \n"
     ";NetPath    \n"
     "Address 1:2/3 - - \x8f\xa0\xe0 \n"
     ";Type       \n"
     ";Access     \n"
     "Keys       \x90\xe3\xe1\n"
     ";Messages   \n"
     ";Attribute  \n"
     ";Other      \n"
     "Charset    CP866\n"},
    {"twelve AKAs",
     [] {
       // Runs through 12 inclusive, since slot 0 is the main address. Going past 9 shows the
       // number padded to two digits, Aka09 and then Aka10.
       for (int j = 0; j <= 12; ++j) {
         std::string n = std::to_string(j);
         entry(j, ("1:2/3." + n).c_str(), "1:2/0", "AreaFix",
               ("pw" + n).c_str(), "K");
       }
     },
     12,
     ";AreaPath   \n"
     ";NetPath    \n"
     "Address 1:2/3.0 1:2/0 AreaFix pw0 K\n"
     "Aka01 1:2/3.1 1:2/0 AreaFix pw1 K\n"
     "Aka02 1:2/3.2 1:2/0 AreaFix pw2 K\n"
     "Aka03 1:2/3.3 1:2/0 AreaFix pw3 K\n"
     "Aka04 1:2/3.4 1:2/0 AreaFix pw4 K\n"
     "Aka05 1:2/3.5 1:2/0 AreaFix pw5 K\n"
     "Aka06 1:2/3.6 1:2/0 AreaFix pw6 K\n"
     "Aka07 1:2/3.7 1:2/0 AreaFix pw7 K\n"
     "Aka08 1:2/3.8 1:2/0 AreaFix pw8 K\n"
     "Aka09 1:2/3.9 1:2/0 AreaFix pw9 K\n"
     "Aka10 1:2/3.10 1:2/0 AreaFix pw10 K\n"
     "Aka11 1:2/3.11 1:2/0 AreaFix pw11 K\n"
     "Aka12 1:2/3.12 1:2/0 AreaFix pw12 K\n"
     ";Type       \n"
     ";Access     \n"
     ";Keys       \n"
     ";Messages   \n"
     ";Attribute  \n"
     ";Other      \n"},
    {"the files a run takes and the from-name, at the end",
     [] {
       entry(0, "1:2/3", "1:2/0", "AreaFix", "pw", "H");
       settings.area_file = "/srv/bbs/Msg Area.ctl";
       settings.tosser_file = "/etc/ftn/squish.cfg";
       settings.from = "John Doe";
     },
     0,
     ";AreaPath   \n"
     ";NetPath    \n"
     "Address 1:2/3 1:2/0 AreaFix pw H\n"
     ";Type       \n"
     ";Access     \n"
     ";Keys       \n"
     ";Messages   \n"
     ";Attribute  \n"
     ";Other      \n"
     "AreaFile   /srv/bbs/Msg Area.ctl\n"
     "TosserFile /etc/ftn/squish.cfg\n"
     "From       John Doe\n"},
    {"a Husky configuration of any name",
     [] { settings.husky_config = "/etc/ftn/hpt.conf"; }, 0,
     ";AreaPath   \n"
     ";NetPath    \n"
     "Address     \n"
     ";Type       \n"
     ";Access     \n"
     ";Keys       \n"
     ";Messages   \n"
     ";Attribute  \n"
     ";Other      \n"
     "HuskyConfig /etc/ftn/hpt.conf\n"},
    {"fields at their widths",
     [] {
       every_value();
       // 51 characters and no separator, so the line holds 52 once the backslash is added. A path
       // without any slash gets a backslash.
       setup.path = std::string(51, 'p');
       entry(0, std::string(24, 'n').c_str(), std::string(24, 'h').c_str(),
             std::string(24, 't').c_str(), std::string(11, 'w').c_str(),
             "HCKabcd");
     },
     0,
     "AreaPath   " + std::string(51, 'p') + "\\\n" +
         "NetPath    C:\\Max\\NetMail\\\n" + "Address " + std::string(24, 'n') +
         " " + std::string(24, 'h') + " " + std::string(24, 't') + " " +
         std::string(11, 'w') +
         " HCKabcd\n"
         "Type       SQUISH\n"
         "Access     Normal\n"
         "Keys       Abc Def\n"
         "Messages   500\n"
         "Attribute  13\n"
         "Other      159\n"},
};

TEST(ConfigWriter, WritesTheLinesInTheirOrderByteForByte) {
  for (const writer_case &c : writer_cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    scratch_dir dir;
    scripted_console con("");
    c.fill();
    EXPECT_EQ(write_config_data(config_name, c.count).failure, "");
    EXPECT_EQ(scratch_dir::read("tollivan.cfg"), native_lines(c.file));
    EXPECT_EQ(scratch_dir::names(), std::vector<std::string>{"tollivan.cfg"});
    EXPECT_EQ(con.transcript(), "");
  }
}

TEST(ConfigWriter, WhatItWritesTheLoaderReadsBackAsWritten) {
  for (const writer_case &c : writer_cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    scratch_dir dir;
    scripted_console con("");
    c.fill();
    write_config_data(config_name, c.count);
    const temp wrote = setup;
    const auto entries = fido;
    const remembered kept = settings;

    reset_state();
    read_config_file();
    EXPECT_EQ(settings.area_file, kept.area_file);
    EXPECT_EQ(settings.tosser_file, kept.tosser_file);
    EXPECT_EQ(settings.husky_config, kept.husky_config);
    EXPECT_EQ(settings.from, kept.from);
    EXPECT_EQ(base.path, wrote.path);
    EXPECT_EQ(base.netpath, wrote.netpath);
    EXPECT_EQ(base.tip, wrote.tip);
    EXPECT_EQ(base.msgaccess, wrote.msgaccess);
    EXPECT_EQ(base.key,
              wrote.key.empty() ? std::string("    ") : wrote.key.str());
    EXPECT_EQ(base.renum_max, wrote.renum_max);
    EXPECT_EQ(base.attrib, wrote.attrib);
    EXPECT_EQ(base.other, wrote.other);
    EXPECT_EQ(charset, std::string_view(c.name).find("code page") !=
                               std::string_view::npos
                           ? "CP866"
                           : "");
    EXPECT_EQ(total_aka, c.count);
    for (std::size_t j = 0; j <= static_cast<std::size_t>(c.count); ++j) {
      SCOPED_TRACE(j);
      EXPECT_EQ(fido[j].node, entries[j].node);
      EXPECT_EQ(fido[j].hub, entries[j].hub);
      EXPECT_EQ(fido[j].name, entries[j].name);
      EXPECT_EQ(fido[j].password, entries[j].password);
      EXPECT_EQ(fido[j].flags, entries[j].flags);
    }
  }
}

TEST(ConfigWriter, ALineIsShownWithItsPasswordMasked) {
  struct {
    std::string line, shown;
  } cases[] = {
      {"Address 1:2/3 1:2/0 AreaFix Secret HC",
       "Address 1:2/3 1:2/0 AreaFix ******** HC"},
      {"aka12  1:2/3.1\t1:2/0 Raid pw ",
       "aka12  1:2/3.1\t1:2/0 Raid ******** "},
      {"Aka01 1:2/3.1 1:2/0 Raid - K", "Aka01 1:2/3.1 1:2/0 Raid - K"},
      {"Address 1:2/3 1:2/0 AreaFix", "Address 1:2/3 1:2/0 AreaFix"},
      {"Keys       AB CD EF GH", "Keys       AB CD EF GH"},
  };
  for (auto &c : cases)
    EXPECT_EQ(masked_config_line(c.line), c.shown);
}

TEST(ConfigWriter, ReplacesAFileOfAnyLetterCaseKeepingItsNameAndMode) {
  reset_state();
  scratch_dir dir;
  scripted_console con("");
  scratch_dir::write("TOLLIVAN.CFG", "Keys       OLD\r\n");
#ifndef _WIN32 // mode bits; Windows keeps the DACL (platform test)
  ::chmod("TOLLIVAN.CFG", 0640);
#endif
  setup.key = "NEW";
  write_config_data(config_name, 0);
  EXPECT_EQ(scratch_dir::names(), std::vector<std::string>{"TOLLIVAN.CFG"});
  EXPECT_NE(scratch_dir::read("TOLLIVAN.CFG").find("Keys       NEW\r\n"),
            std::string::npos);
#ifndef _WIN32
  struct stat st;
  ASSERT_EQ(::stat("TOLLIVAN.CFG", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
#endif
}

TEST(ConfigWriter, AReplacedFileKeepsItsLineEndANewOneGetsTheSystems) {
  struct {
    const char *what, *old;
    bool crlf;
  } cases[] = {
      {"CR LF", "; mine\r\nKeys       OLD\n", true},
      {"LF", "Keys       OLD\nType x\r\n", false},
      {"no line end yet", "Keys       OLD", native_crlf},
      {"empty", "", native_crlf},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    scratch_dir dir;
    scripted_console con("");
    scratch_dir::write("tollivan.cfg", c.old);
    setup.key = "NEW";
    fido[0].node = "1:2/3";
    write_config_data(config_name, 0);
    EXPECT_EQ(scratch_dir::read("tollivan.cfg"),
              lines_in(";AreaPath   \n;NetPath    \nAddress 1:2/3    \n"
                       ";Type       \n;Access     \nKeys       NEW\n"
                       ";Messages   \n;Attribute  \n;Other      \n",
                       c.crlf));
  }
}

TEST(ConfigWriter, ANewFileIsReadableByItsOwnerOnly) {
  reset_state();
  scratch_dir dir;
  scripted_console con("");
  fido[0].password = "SECRET";
  write_config_data(config_name, 0);
  EXPECT_TRUE(owner_only("tollivan.cfg"));
}

TEST(ConfigWriter, AFolderInTheWayEndsWithStatusTwoAndLeavesNothing) {
  reset_state();
  scratch_dir dir;
  scripted_console con("");
  std::filesystem::create_directory("tollivan.cfg");
  EXPECT_EQ(write_config_data(config_name, 0).failure, "Is a directory");
  EXPECT_EQ(scratch_dir::names(), std::vector<std::string>{"tollivan.cfg"});
  EXPECT_TRUE(std::filesystem::is_empty("tollivan.cfg"));
}

// A write that fails half-way (here: the file size limit) must leave the old
// file as it was and no temporary file behind.
TEST(ConfigWriter, AFailedWriteKeepsTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: the fault comes from a file-size limit";
#else
  reset_state();
  scratch_dir dir;
  scripted_console con("");
  const std::string old = "Keys       OLD\r\n";
  scratch_dir::write("tollivan.cfg", old);
  every_value();

  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 20;
  auto handler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string why = write_config_data(config_name, 0).failure;
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, handler);

  EXPECT_EQ(why, "File too large");
  EXPECT_EQ(scratch_dir::read("tollivan.cfg"), old);
  EXPECT_EQ(scratch_dir::names(), std::vector<std::string>{"tollivan.cfg"});
#endif
}

} // namespace
} // namespace tollivan
