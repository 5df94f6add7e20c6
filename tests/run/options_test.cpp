// The command line: what each word sets, and the lines it refuses.
#include "run/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tollivan {
namespace {

command_line read(std::vector<std::string> words) {
  words.insert(words.begin(), "tollivan");
  return read_command_line(words);
}

std::string refused(const std::string &why) {
  return "tollivan: " + why + "\nTry 'tollivan --help'.\n";
}

TEST(CommandLine, OptionsGoWithAnyRun) {
  command_line c = read({"-c", "my.cfg", "--husky=/etc/ftn/hpt.cfg", "-n", "-l",
                         "LIST.NA", "A.CTL"});
  EXPECT_EQ(c.error, "");
  EXPECT_EQ(c.config, "my.cfg");
  EXPECT_EQ(c.husky, "/etc/ftn/hpt.cfg");
  EXPECT_TRUE(c.dry_run);
  EXPECT_EQ(c.echo_list, "LIST.NA");
  EXPECT_EQ(c.run, "-l");
  EXPECT_EQ(c.files, (std::vector<std::string>{"tollivan", "A.CTL"}));

  c = read({"--config", "x.cfg", "--dry-run", "SETUP"});
  EXPECT_EQ(c.error, "");
  EXPECT_EQ(c.run, "SETUP");
  c = read({"-n", "--show", "1.msg"});
  EXPECT_EQ(c.error, "");
  EXPECT_EQ(c.show, "1.msg");
  EXPECT_EQ(c.run, "--show");
  c = read({"-n", "--remove", "A.CTL", "SQUISH.CFG"});
  EXPECT_EQ(c.error, "");
  EXPECT_TRUE(c.remove);
  EXPECT_EQ(c.run, "--remove");
  EXPECT_EQ(c.files,
            (std::vector<std::string>{"tollivan", "A.CTL", "SQUISH.CFG"}));
}

TEST(CommandLine, OneRunAtATime) {
  struct {
    std::vector<std::string> words;
    std::string why;
  } cases[] = {
      {{"-l", "A.NA", "--show", "1.msg"},
       "-l and --show are two runs; give one of them"},
      {{"--show", "1.msg", "--echolist=B.NA"},
       "--show and --echolist are two runs; give one of them"},
      {{"-l", "A.NA", "-l", "B.NA", "A.CTL"},
       "-l and -l are two runs; give one of them"},
      {{"-l", "A.NA", "setup"}, "-l and setup are two runs; give one of them"},
      {{"SETUP", "--show", "1.msg"},
       "--show and SETUP are two runs; give one of them"},
      {{"--show", "1.msg", "A.CTL"}, "--show takes no other file: A.CTL"},
      {{"-r", "-l", "LIST.NA", "A.CTL"},
       "-r and -l are two runs; give one of them"},
      {{"--husky", "hpt.cfg", "A.CTL", "SQUISH.CFG"},
       "--husky and SQUISH.CFG both name the tosser file"},
  };
  for (auto &c : cases)
    EXPECT_EQ(read(c.words).error, refused(c.why)) << c.why;
}

TEST(CommandLine, HelpIsGeneratedFromTheOptionsOneALine) {
  std::string help = help_text();
  EXPECT_TRUE(
      help.starts_with("Usage: tollivan [OPTIONS] AREAFILE [TOSSERFILE]\n"));
  for (const char *line :
       {"\n  -c, --config FILE       read FILE as TOLLIVAN.CFG",
        "\n      --husky FILE        FILE is the tosser file",
        "\n  -n, --dry-run           ask everything, write nothing",
        "\n  -l, --echolist FILE     define the echoes",
        "\n      --show FILE         print the stored message FILE",
        "\n  -r, --remove            take echoes out of AREAFILE and "
        "TOSSERFILE\n",
        "\n  -h, --help              this text\n",
        "\n  -V, --version           the version\n",
        "\n      --ask COMMAND...    store a request of AreaFix commands",
        "\n      --aka N             before --ask: ask from address entry N",
        "\n      --replies           list the uplinks' replies",
        "\n      --status            show where the BBS, the tosser and",
        "\nExit status:\n   0  --help, --version, --show, --ask, --replies, or "
        "--status when\n      every side agrees\n",
        "\n  64  an unknown option or a wrong command line (two runs at once, "
        "a\n"
        "      tosser's file named as the area control file, a command --ask\n"
        "      does not take)\n"})
    EXPECT_NE(help.find(line), std::string::npos) << line;
  std::istringstream in(help);
  for (std::string l; std::getline(in, l);)
    EXPECT_LE(l.size(), 80u) << l;
}

} // namespace
} // namespace tollivan
