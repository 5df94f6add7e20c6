// The configuration loader: small configuration texts into `base`, `fido`
// and `total_aka`, and the question asked when there is no file.
#include "config/config.h"
#include "console/console.h"
#include "console/script.h"
#include "lines.h"
#include "model/model.h"
#include "run/run.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace tollivan {
namespace {

void expect_entry(int j, const char *node, const char *hub, const char *name,
                  const char *password, const char *flags) {
  // All calls fail on the same few lines below, so the trace names the entry that was wrong.
  SCOPED_TRACE("entry " + std::to_string(j));
  const fidonet &e = fido[static_cast<std::size_t>(j)];
  EXPECT_EQ(e.node, node);
  EXPECT_EQ(e.hub, hub);
  EXPECT_EQ(e.name, name);
  EXPECT_EQ(e.password, password);
  EXPECT_EQ(e.flags, flags);
}

// The text goes to disk byte for byte, line ends and control characters included. The check runs
// after loading and looks only at the globals.
struct loader_case {
  const char *name;
  std::string file;
  std::function<void()> check;
};

// The lengths add up to exactly 100: 6 for "Aka12 ", three fields of 24 with a blank after each
// (75), 11 for the password and 8 for " HCKxyzw". It must stay above the table, which copies it
// during initialization; objects in one file are initialized in the order they are written.
const std::string long_aka = "Aka12 " + std::string(24, 'n') + " " +
                             std::string(24, 'h') + " " + std::string(24, 't') +
                             " " + std::string(11, 'w') + " HCKxyzw";

const loader_case loader_cases[] = {
    {"an empty file", "",
     [] {
       // Four blanks are the keys' value as long as no Keys line has been taken. This differs from
       // the empty string that a bare "Keys" leaves.
       EXPECT_EQ(base.key, "    ");
       EXPECT_EQ(base.path, "");
       EXPECT_EQ(total_aka, 0);
     }},
    {"comments only", "; made by hand\r\n;AreaPath   \r\n  ; Keys ABC\r\n",
     [] {
       EXPECT_EQ(base.key, "    ");
       EXPECT_EQ(base.path, "");
     }},
    {"lower-case keys with blanks around the value", "keys      abc def   \r\n",
     [] { EXPECT_EQ(base.key, "abc def"); }},
    {"an indented type", "   TYPE       *.msg     \r\n",
     [] { EXPECT_EQ(base.tip, "*.msg"); }},
    {"the later of two area paths wins",
     "AreaPath   c:\\old\\\r\nAREAPATH   /var/spool/ftn/msgs/\r\n",
     [] { EXPECT_EQ(base.path, "/var/spool/ftn/msgs/"); }},
    {"a commented area path and a keys value with a semicolon",
     "AreaPath   c:\\msgs\\\r\n;AreaPath   \r\nKeys       AB;CD\r\n",
     [] {
       // A semicolon inside a value drops the whole line. The keys are still the four blanks and
       // not "AB".
       EXPECT_EQ(base.path, "c:\\msgs\\");
       EXPECT_EQ(base.key, "    ");
     }},
    {"every value keyword",
     "AreaPath   c:\\max\\msgs\\\r\nNetPath    c:\\max\\net\\\r\n"
     "Type       Squish\r\nAccess     Normal\r\nKeys       xyz\r\n"
     "Messages   500\r\nAttribute  13\r\nOther      159\r\n",
     [] {
       EXPECT_EQ(base.path, "c:\\max\\msgs\\");
       EXPECT_EQ(base.netpath, "c:\\max\\net\\");
       EXPECT_EQ(base.tip, "Squish");
       EXPECT_EQ(base.msgaccess, "Normal");
       EXPECT_EQ(base.key, "xyz");
       EXPECT_EQ(base.renum_max, "500");
       EXPECT_EQ(base.attrib, "13");
       EXPECT_EQ(base.other, "159");
     }},
    {"Aka01 and Aka05 only",
     "Address 1:2/3 1:2/0 AreaFix pw H\r\n"
     "Aka01 1:2/3.1 1:2/0 AreaFix pw1 K\r\n"
     "Aka05 1:2/3.5 1:2/0 Raid pw5 C\r\n",
     [] {
       // The count is the number in the keyword, not the number of lines: two AKA lines give 5
       // because the last is Aka05.
       EXPECT_EQ(total_aka, 5);
       expect_entry(0, "1:2/3", "1:2/0", "AreaFix", "pw", "H");
       expect_entry(1, "1:2/3.1", "1:2/0", "AreaFix", "pw1", "K");
       // The entries skipped over count as in use but stay empty.
       for (int j = 2; j <= 4; ++j)
         expect_entry(j, "", "", "", "", "");
       expect_entry(5, "1:2/3.5", "1:2/0", "Raid", "pw5", "C");
     }},
    {"an address line after the AKA lines sets the count back",
     "Aka03 1:2/3.3 1:2/0\r\nAddress 1:2/3 1:2/0\r\n",
     [] {
       // Only the count goes back to 0. Entry 3 keeps what it was given, so readers of fido must
       // go by total_aka and not by filled fields.
       EXPECT_EQ(total_aka, 0);
       expect_entry(3, "1:2/3.3", "1:2/0", "", "", "");
     }},
    {"two words, then seven",
     "Address 1:2/3 1:2/0\r\n"
     "Aka01 1:1/1 1:1/0 areafix pw k extra\r\n",
     [] {
       // Missing words leave their fields empty, and a word after the flags is dropped.
       expect_entry(0, "1:2/3", "1:2/0", "", "", "");
       expect_entry(1, "1:1/1", "1:1/0", "areafix", "pw", "k");
     }},
    {"a 100-character address line keeps its flags", long_aka + "\r\n",
     [] {
       EXPECT_EQ(long_aka.size(), 100u);
       EXPECT_EQ(total_aka, 12);
       expect_entry(12, std::string(24, 'n').c_str(),
                    std::string(24, 'h').c_str(), std::string(24, 't').c_str(),
                    std::string(11, 'w').c_str(), "HCKxyzw");
     }},
    {"keywords inside values feed nothing",
     "Type       SQUISH\r\n"
     "Address 1:2/3 1:2/0 AreaFix MyType1 Keys\r\n"
     "Access     Aka05 only\r\n"
     "Other      AreaPath\r\n",
     [] {
       // Only the first word of a line is looked up as a keyword, so "Aka05" as a value does not
       // raise the count.
       EXPECT_EQ(base.tip, "SQUISH");
       EXPECT_EQ(base.key, "    ");
       EXPECT_EQ(base.path, "");
       EXPECT_EQ(base.msgaccess, "Aka05 only");
       EXPECT_EQ(base.other, "AreaPath");
       EXPECT_EQ(total_aka, 0);
       expect_entry(0, "1:2/3", "1:2/0", "AreaFix", "MyType1", "Keys");
     }},
    {"names that only look like keywords",
     "Aka13 1:1/1\r\nAreaPaths x\r\n"
     "Aka1 1:1/2\r\nTypes y\r\n"
     "Aka00 1:1/3\r\n",
     [] {
       // A keyword must match as a whole word, and AKA numbers are two digits from 01 to 12.
       // Aka13, Aka1, AreaPaths and Types are therefore passed over without an error.
       EXPECT_EQ(total_aka, 0);
       expect_entry(0, "", "", "", "", "");
       EXPECT_EQ(base.tip, "");
       EXPECT_EQ(base.path, "");
     }},
    {"a dash stands for an empty field", "Address 1:2/3 - - - H\r\n",
     [] { expect_entry(0, "1:2/3", "", "", "", "H"); }},
    {"tabs separate words",
     "\tAddress\t1:2/3\t\t1:2/0 \tAreaFix\tpw\th\r\nKeys\t\tab\tc\t\r\n",
     [] {
       // A run of tabs and blanks counts as one separator between the address words, while the tab
       // inside the Keys value below is kept as part of it.
       expect_entry(0, "1:2/3", "1:2/0", "AreaFix", "pw", "h");
       EXPECT_EQ(base.key, "ab\tc");
     }},
    {"a keyword alone empties its field", "Access  x\r\nAccess\r\nKeys\r\n",
     [] {
       EXPECT_EQ(base.msgaccess, "");
       EXPECT_EQ(base.key, "");
     }},
    {"LF-only lines and a last line without its end",
     "Keys       abc\nMessages   100",
     [] {
       EXPECT_EQ(base.key, "abc");
       EXPECT_EQ(base.renum_max, "100");
     }},
    {"the code page of the files, in any letter case",
     "Keys \x90\xe3\xe1\r\ncharset   koi8-r  \r\n",
     [] {
       EXPECT_EQ(charset, "koi8-r");
       EXPECT_EQ(base.key, "\x90\xe3\xe1"); // kept as bytes
       // From now on the text of the files is shown in that code page.
       EXPECT_EQ(outside_text("\xf2\xd5"), "\xd0\xa0\xd1\x83");
     }},
    {"Ctrl-Z ends the file", "Keys abc\r\nType squish\x1a\r\nAccess hidden\r\n",
     [] {
       // Text before the Ctrl-Z on its own line still counts; the Access line after it is never
       // taken.
       EXPECT_EQ(base.key, "abc");
       EXPECT_EQ(base.tip, "squish");
       EXPECT_EQ(base.msgaccess, "");
     }},
};

TEST(ConfigLoader, ReadsEachConfigurationText) {
  for (const loader_case &c : loader_cases) {
    SCOPED_TRACE(c.name);
    // The loader fills globals and does not clear them first, so a value from the previous case
    // would otherwise pass for one that was read.
    reset_state();
    scratch_dir dir;
    scripted_console con("");
    scratch_dir::write("tollivan.cfg", c.file);
    // The -1 means that the loader came back without ending the run; the refusals further down
    // give 2.
    EXPECT_EQ(run_to_exit(read_config_file), -1);
    EXPECT_EQ(con.transcript(), "\n\n");
    c.check();
  }
}

TEST(ConfigLoader, FindsTheFileInAnyLetterCase) {
  reset_state();
  scratch_dir dir;
  scripted_console con("");
  // The name is spelled unlike any the program prints, so on a file system that tells case apart a
  // plain open would miss it.
  scratch_dir::write("ToLLivan.CFG", "Keys  found\r\n");
  read_config_file();
  EXPECT_EQ(base.key, "found");
}

TEST(ConfigLoader, MissingFileAnsweredNoEndsWithStatusTwo) {
  reset_state();
  scratch_dir dir;
  scripted_console con("xn");
  EXPECT_EQ(run_to_exit(read_config_file), 2);
  EXPECT_EQ(con.row(7), "Error Opening TOLLIVAN.CFG file!!!");
  // Where it looked, on row 9 and as many more as a long folder takes.
  std::string looked =
      wrap_text(" Looked for TOLLIVAN.CFG, in any letter case, in " +
                    shown_name(*current_folder()),
                " ");
  int rows = static_cast<int>(std::count(looked.begin(), looked.end(), '\n'));
  EXPECT_EQ(con.row(9), looked.substr(0, looked.find('\n')));
  EXPECT_EQ(con.row(11 + rows), "Would you like to create one?  [Y/n]  x");
  EXPECT_EQ(con.row(12 + rows), "Invalid Selection");
  EXPECT_EQ(con.row(14 + rows), "Would you like to create one?  [Y/n]  n");
  EXPECT_EQ(con.row(16 + rows),
            "Make sure it's in the current directory and retry");
  EXPECT_TRUE(scratch_dir::names().empty());
}

// The To: name and the password are kept whole up to what the message holds
// (35 and 71 bytes); a longer one, or a line with a NUL byte anywhere, ends
// the run with its line number, counted over every line of the file.
TEST(ConfigLoader, WholeNamesAndPasswordsAndRefusedLines) {
  const std::string name35(35, 'n'), pw71(71, 'p');
  {
    reset_state();
    scratch_dir dir;
    scripted_console con("");
    scratch_dir::write("tollivan.cfg", "Address 1:2/3 1:2/0 " + name35 + " " +
                                           pw71 + " HCK\r\n");
    EXPECT_EQ(run_to_exit(read_config_file), -1);
    EXPECT_EQ(fido[0].name, name35);
    EXPECT_EQ(fido[0].password, pw71);
    EXPECT_EQ(fido[0].flags, "HCK");
  }
  struct {
    std::string file, refusal;
  } cases[] = {
      {"; one\r\n\r\nAddress 1:2/3 1:2/0 " + name35 + "x pw\r\n",
       "TOLLIVAN.CFG line 3: the To: name is longer than 35 characters"},
      {"Aka01 1:2/3 1:2/0 - " + pw71 + "x\n",
       "TOLLIVAN.CFG line 1: the password is longer than 71 characters"},
      {"Keys AB\r\nAccess A" + std::string(1, '\0') + "B\r\n",
       "TOLLIVAN.CFG line 2 holds a NUL byte"},
      {"; a comment " + std::string(1, '\0') + "\n",
       "TOLLIVAN.CFG line 1 holds a NUL byte"},
      {"Keys AB\n" + std::string(5000, 'k') + std::string(1, '\0'),
       "TOLLIVAN.CFG line 2 holds a NUL byte"},
      {"Keys AB\nCharset CP99999\n",
       "TOLLIVAN.CFG line 2: Charset CP99999 is no code page this system "
       "converts"},
      {"Charset UTF-8\n",
       "TOLLIVAN.CFG line 1: Charset UTF-8 is no code page this system "
       "converts"},
      {"Charset\n",
       "TOLLIVAN.CFG line 1: Charset  is no code page this system converts"},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.refusal);
    reset_state();
    scratch_dir dir;
    scripted_console con("");
    scratch_dir::write("tollivan.cfg", c.file);
    EXPECT_EQ(run_to_exit(read_config_file), 2);
    EXPECT_EQ(con.row(7), c.refusal);
    EXPECT_EQ(scratch_dir::read("tollivan.cfg"), c.file);
  }
}

// The files a run takes when it names none, and the request's from-name:
// each value the rest of its line, as written; a file name or from-name
// that would be cut, or two tosser files, end the run with the line.
TEST(ConfigLoader, WhatTheFileRemembersForTheRuns) {
  {
    reset_state();
    scratch_dir dir;
    scripted_console con("");
    scratch_dir::write("tollivan.cfg", "areafile  /srv/bbs/Msg Area.ctl \r\n"
                                       "TOSSERFILE /etc/ftn/squish.cfg\r\n"
                                       "From " +
                                           std::string(35, 'n') +
                                           "\r\n"
                                           "Fromage ignored\r\n");
    EXPECT_EQ(run_to_exit(read_config_file), -1);
    EXPECT_EQ(settings.area_file, "/srv/bbs/Msg Area.ctl");
    EXPECT_EQ(settings.tosser_file, "/etc/ftn/squish.cfg");
    EXPECT_EQ(settings.husky_config, "");
    EXPECT_EQ(settings.from, std::string(35, 'n'));
  }
  struct {
    std::string file, refusal;
  } cases[] = {
      {"TosserFile squish.cfg\nHuskyConfig /etc/ftn/config\n",
       "TOLLIVAN.CFG line 2: TosserFile and HuskyConfig both name the tosser "
       "file"},
      {"HuskyConfig config\n; x\nTosserFile areas.bbs\n",
       "TOLLIVAN.CFG line 3: TosserFile and HuskyConfig both name the tosser "
       "file"},
      {"From " + std::string(36, 'n') + "\n",
       "TOLLIVAN.CFG line 1: the From name is longer than 35 characters"},
      {"AreaFile /" + std::string(4001, 'p') + "\n",
       "TOLLIVAN.CFG line 1: the file name is longer than 4000 characters"},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.refusal);
    reset_state();
    scratch_dir dir;
    scripted_console con("");
    scratch_dir::write("tollivan.cfg", c.file);
    EXPECT_EQ(run_to_exit(read_config_file), 2);
    EXPECT_EQ(con.row(7), c.refusal);
  }
}

TEST(ConfigLoader, AFolderNamedLikeTheFileIsNotAConfiguration) {
  reset_state();
  scratch_dir dir;
  scripted_console con("N");
  std::filesystem::create_directory("tollivan.cfg");
  EXPECT_EQ(run_to_exit(read_config_file), 2);
  EXPECT_EQ(con.row(7), "TOLLIVAN.CFG is not a regular file");
  EXPECT_EQ(con.keys_left(), 1u); // nothing is asked
  EXPECT_TRUE(std::filesystem::is_directory("tollivan.cfg"));
}

TEST(ConfigLoader, MissingFileAnsweredYesOrEnterRunsTheSetup) {
  // The Enter typed after y is y's own.
  for (const char *answer : {"\r", "y\r", "Y\r\n"}) {
    SCOPED_TRACE(answer);
    reset_state();
    scratch_dir dir;
    // After the answer, eight Enters pass the form's questions. The address is typed because it
    // cannot be left empty. Of the five Enters after it, the first ends the address and four skip
    // hub, To: name, password and flags. Then 0 is the AKA count and Y confirms.
    scripted_console con(std::string(answer) + std::string(8, '\r') + "1:2/3" +
                         std::string(5, '\r') + "0\rY");
    EXPECT_EQ(run_to_exit(read_config_file), 1);
    EXPECT_NE(con.transcript().find("Enter the values for the following"),
              std::string::npos);
    // The skipped paths are written as commented keywords, which the loader passes over.
    EXPECT_TRUE(scratch_dir::read("tollivan.cfg")
                    .starts_with(native_lines(";AreaPath   \n;NetPath    \n")));
  }
}

} // namespace
} // namespace tollivan
