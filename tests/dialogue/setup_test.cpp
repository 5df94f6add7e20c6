// The setup dialogue driven through the scripted console: where the form
// puts its prompts, panels and refusals, the address list, the summary and
// the confirmation that writes the file.
#include "config/config.h"
#include "console/script.h"
#include "lines.h"
#include "model/model.h"
#include "run/run.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <utility>
#include <vector>

namespace tollivan {
namespace {

// Answers as typed, each ended with Enter.
std::string typed(const std::vector<std::string> &answers) {
  std::string keys;
  for (const std::string &a : answers)
    keys += a + "\r";
  return keys;
}

// The form's answers: defaults, paths and the primary address.
const std::string form_keys =
    typed({"Normal", "13", "KEY1", "500", "12", "159", "C:\\MSGS", "C:\\NET\\",
           "1:2/3", "1:2/0", "", "pw", "HC"});

// A screen row built from texts at their columns, trailing blanks dropped.
std::string cells(const std::vector<std::pair<int, std::string>> &parts) {
  std::string row(80, ' ');
  for (const auto &[col, s] : parts)
    row.replace(static_cast<std::size_t>(col - 1), s.size(), s);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

// A row of the address list: label, colon in column 48, answer in column 50.
std::string entry_row(const std::string &label, const std::string &answer) {
  return cells({{1, " " + label}, {48, ": " + answer}});
}

struct spot {
  int col, row;
  std::string text;
};

struct checkpoint {
  const char *name;
  std::string keys; // input ends after these, while the next one waits
  std::vector<spot> spots;
  std::vector<std::pair<int, std::string>> rows; // whole rows
};

TEST(SetupForm, PromptsPanelsAndRefusalsStandAtTheirPlaces) {
  const std::string blank(35, ' ');
  const checkpoint points[] = {
      {"the heading and the hint",
       "",
       {{1, 6, " Message Access        : "},
        {47, 6, "Just press <ENTER> to not"},
        {47, 7, "default to a value"}},
       {{2, "Enter the values for the following fields:"},
        {4, "These values will be placed in the TOLLIVAN.CFG file"}}},
      {"the attribute panel",
       "Normal\r",
       {{1, 6, " Message Access        : Normal  "},
        {49, 6, "Your choices are:"},
        {1, 7, " Attribute for Area    : "},
        {47, 7, std::string(18, ' ')},
        {49, 8, "1  Public Only"},
        {49, 9, "2  Private Only"},
        {49, 10, "3  Read-Only"},
        {49, 11, "4  Public and Private"},
        {49, 13, "Enter the number only"}},
       {}},
      {"attribute 5 is refused",
       "Normal\r5\r",
       {{3, 11, "Illegal choice, please select again"},
        {26, 7, " "},
        {49, 11, "4  Public and Private"}},
       {}},
      {"attribute 13 shows its words, Keys overwrites the second",
       "Normal\r5\r13\r",
       {},
       {{6, " Message Access        : Normal"},
        {7, " Attribute for Area    : Public Only"},
        {8, " Keys to require       :"},
        {10, ""},
        {11, ""},
        {13, ""}}},
      {"format 3 is refused",
       "Normal\r13\rKEY1\r500\r3\r",
       {{1, 9, " Messages to Keep      : 500"},
        {1, 10, " Format of Base        : "},
        {49, 6, "Your choices are: "},
        {49, 8, "1  Squish"},
        {49, 9, "2  *.MSG"},
        {49, 11, "Enter the number only"},
        {3, 13, "Illegal choice, please select again"}},
       {}},
      {"format 12 gives Squish; the options panel",
       "Normal\r13\rKEY1\r500\r3\r12\r",
       {{1, 8, " Keys to require       : KEY1"},
        {1, 10, " Format of Base        : Squish"},
        {3, 13, blank},
        {1, 11, " Extra Options         : "},
        {49, 6, "Your choices are: "},
        {49, 8, "1  Alias"},
        {49, 9, "2  Anonymous"},
        {49, 10, "3  High Bit Allowed"},
        {49, 11, "4  MsgBarricade"},
        {49, 12, "5  MsgOverride"},
        {49, 13, "6  No RealName Kludge"},
        {49, 14, "7  Origin"},
        {49, 15, "8  Renum Days"},
        {49, 16, "9  Use RealName"},
        {49, 18, "Enter any combination of numbers"}},
       {}},
      {"the options are taken and their panel removed",
       "Normal\r13\rKEY1\r500\r12\r159\r",
       {{1, 12, " Path                  : "}},
       {{6, " Message Access        : Normal"},
        {8, " Keys to require       : KEY1"},
        {10, " Format of Base        : Squish"},
        {11, " Extra Options         : 159"},
        {16, ""},
        {18, ""}}},
      {"AKA count 13 is refused",
       form_keys + "13\r",
       {{1, 20, "How many AKA's do you have : "},
        {30, 20, "   "},
        {1, 23, "Sorry, maximum is 12 Aka's"}},
       {{14, entry_row("Primary Mail Address", "1:2/3")},
        {16, entry_row("To: field in uplink message (default AreaFix)", "")},
        {18, entry_row("Flags for message (H,C,K)", "HC")}}},
      {"an accepted count removes the refusal",
       form_keys + "13\r2\r",
       {},
       {{20, "How many AKA's do you have : 2"},
        {21, ""},
        {22, entry_row("1st AKA Address", "")},
        {23, "Input ended"}}},
  };
  for (const checkpoint &p : points) {
    SCOPED_TRACE(p.name);
    reset_state();
    scratch_dir dir;
    scripted_console con(p.keys);
    EXPECT_EQ(run_to_exit(get_config_data), 3);
    for (const spot &s : p.spots)
      EXPECT_EQ(con.at(s.col, s.row, static_cast<int>(s.text.size())), s.text)
          << "at " << s.col << "," << s.row;
    for (const auto &[r, text] : p.rows)
      EXPECT_EQ(con.row(r), text) << "row " << r;
    EXPECT_TRUE(scratch_dir::names().empty());
  }
}

// The labels of one AKA's five prompts.
std::vector<std::string> aka_labels(int j) {
  std::string n = std::to_string(j);
  std::string th = j == 1 ? "1st" : j == 2 ? "2nd" : j == 3 ? "3rd" : n + "th";
  return {th + " AKA Address", th + " AKA's Hub Address",
          "To: field in uplink message (default AreaFix)",
          "Password used for this AKA", "Flags (H,C,K)"};
}

std::vector<std::string> aka_answers(int j) {
  std::string n = std::to_string(j);
  return {"1:2/3." + n, "1:2/" + n, "To" + n, "pw" + n, "f" + n};
}

// Types n AKAs; the last answer is left without its Enter, so the list
// stays on screen when input ends.
std::string aka_keys(int n) {
  std::string keys;
  for (int j = 1; j <= n; ++j)
    keys += typed(aka_answers(j));
  return keys.substr(0, keys.size() - 1);
}

TEST(SetupForm, EveryAddressAnswerStartsInColumn50) {
  for (int n : {2, 12}) {
    SCOPED_TRACE(n);
    reset_state();
    scratch_dir dir;
    scripted_console con(form_keys + "13\r" + std::to_string(n) + "\r" +
                         aka_keys(n));
    EXPECT_EQ(run_to_exit(get_config_data), 3);
    std::string screen = "\n" + con.screen() + "\n";
    for (int j = n == 2 ? 1 : 10; j <= n; ++j)
      for (std::size_t f = 0; f < 5; ++f)
        EXPECT_NE(screen.find("\n" +
                              entry_row(aka_labels(j)[f], aka_answers(j)[f]) +
                              "\n"),
                  std::string::npos)
            << "AKA " << j << " field " << f << "\n"
            << screen;
    if (n == 2) {
      EXPECT_NE(screen.find(entry_row("Primary Hub Address", "1:2/0")),
                std::string::npos);
      EXPECT_NE(screen.find(entry_row("Password to use for uplink", "pw")),
                std::string::npos);
    }
    const std::string &out = con.transcript();
    EXPECT_EQ(n == 12, out.find("\n 4th AKA Address                          "
                                "     : ") != std::string::npos);
    EXPECT_EQ(n == 12, out.find("\n 12th AKA Address                         "
                                "     : ") != std::string::npos);
    EXPECT_EQ(n == 12, out.find(" 10th AKA's Hub Address                   "
                                "     : ") != std::string::npos);
  }
}

TEST(SetupForm, AnAddressFieldWithABlankIsRefusedAndAskedAgainInPlace) {
  const std::string refusal =
      " No blanks, please: each field of an address is one word";
  reset_state();
  scratch_dir dir;
  // Every field of the primary entry gets one refused answer first.
  std::string keys = typed(
      {"Normal", "13", "KEY1", "500", "12", "159", "C:\\MSGS", "C:\\NET\\"});
  scripted_console con(keys +
                       typed({"1:2/3 x", "1:2/3", "1:2/0\t0", "1:2/0",
                              "Area Fix", "Raid", "p w", "pw", "H, C", "HC"}));
  EXPECT_EQ(run_to_exit(get_config_data), 3);
  std::string screen = "\n" + con.screen();
  for (auto [label, answer] :
       {std::pair{"Primary Mail Address", "1:2/3"},
        {"Primary Hub Address", "1:2/0"},
        {"To: field in uplink message (default AreaFix)", "Raid"},
        {"Password to use for uplink", "pw"},
        {"Flags for message (H,C,K)", "HC"}})
    EXPECT_NE(screen.find("\n" + entry_row(label, answer) + "\n"),
              std::string::npos)
        << label << screen;
  EXPECT_EQ(screen.find(refusal), std::string::npos) << screen;
  EXPECT_EQ(fido[0].node, "1:2/3");
  EXPECT_EQ(fido[0].hub, "1:2/0");
  EXPECT_EQ(fido[0].name, "Raid");
  EXPECT_EQ(fido[0].password, "pw");
  EXPECT_EQ(fido[0].flags, "HC");

  // While a refused field waits, its row is cleared back to the prompt and
  // the refusal stands on the row below (where the end of input then goes).
  reset_state();
  scripted_console waiting(keys + typed({"1:2/3", "1:2/0", "Area Fix"}));
  EXPECT_EQ(run_to_exit(get_config_data), 3);
  EXPECT_EQ(waiting.row(waiting.row() - 2),
            entry_row("To: field in uplink message (default AreaFix)", ""));
  const std::string &out = waiting.transcript();
  // The question is asked again whole, for a transcript.
  EXPECT_TRUE(out.ends_with(
      "Area Fix\n" + refusal +
      " To: field in uplink message (default AreaFix) : \nInput ended\n"))
      << out;
}

TEST(SetupDialogue, ThePrimaryAddressIsNeededAndAddressesReadAsAddresses) {
  const std::string needed = " The primary address is needed";
  const std::string not_address = " Not an address: zone:net/node[.point]";
  const std::string keys = typed(
      {"Normal", "13", "KEY1", "500", "12", "159", "C:\\MSGS", "C:\\NET"});
  const std::vector<std::string> bad = {
      "1:2",   "1/2",   "1:2/3.4.5", "70000:1/1", "1:2/3@",
      "a:b/c", "1:2/x", "1:-2/3",    "1:2/3.",    ":2/3",
      "1:/3",  "1:2/",  "1/2:3",     "+1:2/3",    "1:2:3/4"};
  std::string answers = typed({""});
  for (const std::string &b : bad)
    answers += typed({b});
  answers += typed({"65535:0/65535.65535@fido", "x", "", "", "pw", "HC", "1",
                    "0:1/2@x", "2:2/2", "", "", "K"}) +
             "Y";
  reset_state();
  scratch_dir dir;
  scripted_console con(keys + answers);
  EXPECT_EQ(run_to_exit(get_config_data), 1);
  EXPECT_EQ(fido[0].node, "65535:0/65535.65535@fido");
  EXPECT_EQ(fido[0].hub, "");
  EXPECT_EQ(fido[1].node, "0:1/2@x");
  EXPECT_EQ(fido[1].hub, "2:2/2");
  EXPECT_EQ(fido[1].flags, "K");
  // Each refusal, then the question asked again whole.
  const std::string label = " Primary Mail Address                          : ";
  std::string expected = label + "\n" + needed + label;
  for (const std::string &b : bad)
    expected += b + "\n" + not_address + label;
  expected += "65535:0/65535.65535@fido\n";
  const std::string &t = con.transcript();
  EXPECT_NE(t.find(expected), std::string::npos) << t;
  EXPECT_NE(t.find(": x\n" + not_address + " Primary Hub Address"),
            std::string::npos)
      << t;

  // While it waits, the refusal stands on the row below the empty answer.
  reset_state();
  scratch_dir empty;
  scripted_console waiting(keys + typed({""}));
  EXPECT_EQ(run_to_exit(get_config_data), 3);
  EXPECT_TRUE(waiting.transcript().ends_with(label + "\n" + needed + label +
                                             "\nInput ended\n"))
      << waiting.transcript();
}

// Blanks typed around an address or a hub are dropped, not refused; in the
// other fields a blank is still refused.
TEST(SetupDialogue, BlanksAroundAnAddressAreDropped) {
  const std::string keys =
      typed({"Normal",   "13",       "KEY1",    "500",    "12",
             "159",      "C:\\MSGS", "C:\\NET", "1:2/3 ", "\t1:2/0  ",
             "Area Fix", "AreaFix",  "pw",      "HC",     "1",
             " 1:2/3.1", "1:2/0 ",   "",        "",       "K"});
  reset_state();
  scratch_dir dir;
  scripted_console con(keys + "Y");
  EXPECT_EQ(run_to_exit(get_config_data), 1);
  EXPECT_EQ(fido[0].node, "1:2/3");
  EXPECT_EQ(fido[0].hub, "1:2/0");
  EXPECT_EQ(fido[0].name, "AreaFix");
  EXPECT_EQ(fido[1].node, "1:2/3.1");
  EXPECT_EQ(fido[1].hub, "1:2/0");
  const std::string &t = con.transcript();
  EXPECT_EQ(t.find(" No blanks, please"), t.rfind(" No blanks, please"));
  EXPECT_NE(t.find(": Area Fix\n No blanks, please"), std::string::npos) << t;
  EXPECT_TRUE(scratch_dir::read("tollivan.cfg")
                  .find(native_lines("Address 1:2/3 1:2/0 AreaFix pw HC\n"
                                     "Aka01 1:2/3.1 1:2/0 - - K\n")) !=
              std::string::npos);
}

// The To: name and the password are taken whole, up to what the request
// holds (35 and 71): a long answer runs on to the next row, the next prompt
// follows below it, and the summary pushes the columns after it right.
TEST(SetupDialogue, ALongToNameAndPasswordAreTakenWholeAndShownWhole) {
  const std::string name(35, 'n'), pw(71, 'p');
  reset_state();
  scratch_dir dir;
  scripted_console con(
      typed({"Normal", "13", "KEY1", "500", "12", "159", "C:\\MSGS", "C:\\NET",
             "1:2/3", "1:2/0", name, pw, "HC", "0"}) +
      "Y");
  EXPECT_EQ(run_to_exit(get_config_data), 1);
  EXPECT_EQ(fido[0].name, name);
  EXPECT_EQ(fido[0].password, pw);
  EXPECT_NE(scratch_dir::read("tollivan.cfg")
                .find(native_lines("\nAddress 1:2/3 1:2/0 " + name + " " + pw +
                                   " HC\n")),
            std::string::npos);
  // The summary's row: the name at column 41, the password one blank after
  // it, the flags one blank after the password, on the row it runs on to.
  std::string screen = con.screen();
  EXPECT_NE(screen.find(cells({{1, "  1:2/3"},
                               {21, "1:2/0"},
                               {41, name + " " + pw.substr(0, 4)}}) +
                        "\n" + pw.substr(4) + " HC\n"),
            std::string::npos)
      << screen;
}

// "N" at the confirmation of a first setup offers every answer just given:
// from a byte stream an empty line keeps one, a typed line replaces it and
// "-" empties it.
TEST(SetupDialogue, NOffersTheAnswersJustGivenThenTheFileIsWritten) {
  reset_state();
  scratch_dir dir;
  const std::string first =
      typed({"Old", "1", "OLDK", "9", "1", "7", "C:\\OLD", "C:\\OLDNET",
             "9:9/9", "9:9/0", "Raid", "opw", "C", "3"}) +
      typed(aka_answers(1)) + typed(aka_answers(2)) + typed(aka_answers(3)) +
      "N";
  const std::string second =
      typed({"Sysop", "",        "AB",      "100",   "2", "-",
             "/msgs", "",        "1:2/3",   "1:2/0", "",  "pw",
             "HC",    "2",       "1:2/3.1", "1:2/1", "-", "pw1",
             "",      "1:2/3.2", "1:2/2",   "",      "",  "K"}) +
      "xY";
  scripted_console con(first + second);
  EXPECT_EQ(run_to_exit(get_config_data), 1);
  EXPECT_EQ(scratch_dir::read("tollivan.cfg"),
            native_lines("AreaPath   /msgs/\n"
                         "NetPath    C:\\OLDNET\\\n"
                         "Address 1:2/3 1:2/0 Raid pw HC\n"
                         "Aka01 1:2/3.1 1:2/1 AreaFix pw1 f1\n"
                         "Aka02 1:2/3.2 1:2/2 To2 pw2 K\n"
                         "Type       *.MSG\n"
                         "Access     Sysop\n"
                         "Keys       AB\n"
                         "Messages   100\n"
                         "Attribute  1\n"
                         ";Other      \n"));
  const std::vector<std::string> summary = {
      "",
      " Access Level       : Sysop",
      " Base Attribute     : Public Only",
      " Keys               : AB",
      " # of Messages      : 100",
      " Base Type          : *.MSG",
      " Extra Options      :",
      " Path               : /msgs",
      " BasePath           : C:\\OLDNET",
      "",
      " Your Address      Hub Address         To: Field      Password       "
      "Flags",
      "",
      cells({{1, "  1:2/3"},
             {21, "1:2/0"},
             {41, "Raid"},
             {56, "pw"},
             {71, "HC"}}),
      cells({{1, "  1:2/3.1"},
             {21, "1:2/1"},
             {41, "AreaFix"},
             {56, "pw1"},
             {71, "f1"}}),
      cells({{1, "  1:2/3.2"},
             {21, "1:2/2"},
             {41, "To2"},
             {56, "pw2"},
             {71, "K"}}),
      "",
      "Are the above values correct? x",
      " Invalid Selection, please try Again",
      "",
      "Are the above values correct? Y",
      " Written to " + shown_name("./tollivan.cfg"),
  };
  for (std::size_t r = 0; r < summary.size(); ++r)
    EXPECT_EQ(con.row(static_cast<int>(r + 1)), summary[r]) << "row " << r + 1;

  const std::string &out = con.transcript();
  std::size_t rejected = out.find("Are the above values correct? N");
  ASSERT_NE(rejected, std::string::npos);
  EXPECT_NE(out.find("\nEnter the values for the following fields:", rejected),
            std::string::npos);
  EXPECT_NE(out.find(" Access Level       : Old\n Base Attribute     : "
                     "Public Only\n Keys               : OLDK"),
            std::string::npos);
  // A transcript gets each panel's choices on one line before its question.
  EXPECT_NE(out.find("\n1 SQUISH  2 *.MSG\n Format of Base        : "),
            std::string::npos);
  EXPECT_NE(out.find("\n1 Public Only  2 Private Only  3 Read-Only  4 Public "
                     "and Private\n Attribute for Area    : "),
            std::string::npos);
  // The second pass shows the values it offers, with the hint to keep them.
  EXPECT_NE(out.find(": Raid\n", rejected), std::string::npos);
  EXPECT_NE(out.find("How many AKA's do you have : 2", rejected),
            std::string::npos);
}

TEST(SetupDialogue, ALongSummaryScrollsWithItsTableIntact) {
  reset_state();
  scratch_dir dir;
  std::string keys =
      typed({"Normal", "1234", "KEY1", "500", "1", "123456789", "C:\\MSGS",
             "C:\\NET", "1:2/3", "1:2/0", "", "p0", "K", "12"});
  for (int j = 1; j <= 12; ++j) {
    std::string n = std::to_string(j);
    keys += typed({"1:2/3." + n, "1:2/0", "", "p" + n, "K"});
  }
  scripted_console con(keys + "Y");
  EXPECT_EQ(run_to_exit(get_config_data), 1);
  auto table_row = [](const std::string &node, const std::string &pw) {
    return cells({{1, "  " + node},
                  {21, "1:2/0"},
                  {41, "AreaFix"},
                  {56, pw},
                  {71, "K"}});
  };
  // The last row says where the file went.
  EXPECT_EQ(con.row(7), " Your Address      Hub Address         To: Field    "
                        "  Password       Flags");
  EXPECT_EQ(con.row(9), table_row("1:2/3", "p0"));
  for (int j = 10; j <= 12; ++j)
    EXPECT_EQ(con.row(9 + j),
              table_row("1:2/3." + std::to_string(j), "p" + std::to_string(j)));
  EXPECT_EQ(con.row(23), "Are the above values correct? Y");
  EXPECT_EQ(con.row(24), " Written to " + shown_name("./tollivan.cfg"));
  const std::string &out = con.transcript();
  EXPECT_NE(out.find("\n Base Attribute     : Public Only\nPrivate Only\n"
                     "Read-Only\nPublic and Private\n Keys               : "),
            std::string::npos);
  EXPECT_NE(out.find(" Extra Options      : Alias\n"
                     "                      Anonymous\n"
                     "                      High Bit Allowed         \n"
                     "                      MsgBarricade         \n"
                     "                      MsgOverride         \n"
                     "                      No RealName Kludge         \n"
                     "                      Origin         \n"
                     "                      Renum Days         \n"
                     "                      Use RealName         \n"
                     "\n Path               : C:\\MSGS\n"),
            std::string::npos);
  std::string file = scratch_dir::read("tollivan.cfg");
  EXPECT_NE(file.find(native_lines(
                "\nAka09 1:2/3.9 1:2/0 AreaFix p9 K\n"
                "Aka10 1:2/3.10 1:2/0 AreaFix p10 K\n"
                "Aka11 1:2/3.11 1:2/0 AreaFix p11 K\n"
                "Aka12 1:2/3.12 1:2/0 AreaFix p12 K\nType       SQUISH")),
            std::string::npos);
  EXPECT_NE(file.find(native_lines("NetPath    C:\\NET\\\n")),
            std::string::npos);
}

TEST(SetupDialogue, ACountOfNoAKAsWritesThePrimaryAddressAlone) {
  for (const char *count : {"0", "-1", "ab", ""}) {
    SCOPED_TRACE(count);
    reset_state();
    scratch_dir dir;
    scripted_console con(form_keys + count + "\rY");
    EXPECT_EQ(run_to_exit(get_config_data), 1);
    std::string file = scratch_dir::read("tollivan.cfg");
    EXPECT_NE(file.find(native_lines("\nAddress 1:2/3 1:2/0 AreaFix pw HC\n"
                                     "Type       SQUISH\n")),
              std::string::npos);
    EXPECT_EQ(con.transcript().find("AKA Address"), std::string::npos);
  }
}

} // namespace
} // namespace tollivan

namespace tollivan {
namespace {

// A configuration as a sysop keeps it: comments, a line setup has no entry
// for, no Keys line, an AKA with an empty To: name.
const std::string existing = "; my node\r\n"
                             "AreaPath   /var/ftn/msgs/\r\n"
                             "NetPath    /var/ftn/netmail/\r\n"
                             "Address 1:2/3 1:2/0 AreaFix pw H\r\n"
                             "Aka01 1:2/3.1 1:2/1 Raid pw1 C\r\n"
                             "Color      blue\r\n"
                             "Type       SQUISH\r\n"
                             "Access     Normal\r\n"
                             "Messages   500\r\n"
                             "Attribute  13\r\n"
                             "Other      159\r\n";

// Entries of the form section, the primary address, the AKA count and the
// AKA's five: 19 answers.
constexpr std::size_t entries = 8 + 5 + 1 + 5;

TEST(SetupOverAFile, EachEntryOffersItsValueWithTheCursorAfterIt) {
  const checkpoint points[] = {
      {"access, with the hint to keep",
       "",
       {{1, 6, " Message Access        : Normal"},
        {47, 6, "Just press <ENTER> to keep"},
        {47, 7, "the value shown"}},
       {}},
      {"the attribute digits as stored, beside their panel",
       "\r",
       {{1, 6, " Message Access        : Normal "},
        {1, 7, " Attribute for Area    : 13 "},
        {49, 8, "1  Public Only"}},
       {{7, " Attribute for Area    : 13"}}},
      {"the AKA count",
       std::string(13, '\r'),
       {{1, 20, "How many AKA's do you have : 1"}},
       {}},
      {"an AKA's hub",
       std::string(15, '\r'),
       {{50, 22, "1:2/3.1 "}, {50, 23, "1:2/1 "}, {1, 24, "Input ended"}},
       {}},
  };
  for (const checkpoint &p : points) {
    SCOPED_TRACE(p.name);
    reset_state();
    scratch_dir dir;
    scratch_dir::write("tollivan.cfg", existing);
    scripted_console con(p.keys);
    EXPECT_EQ(run_to_exit(get_config_data), 3);
    for (const spot &s : p.spots)
      EXPECT_EQ(con.at(s.col, s.row, static_cast<int>(s.text.size())), s.text)
          << "at " << s.col << "," << s.row;
    for (const auto &[r, text] : p.rows)
      EXPECT_EQ(con.row(r), text) << "row " << r;
    EXPECT_EQ(scratch_dir::read("tollivan.cfg"), existing); // not replaced
  }
}

TEST(SetupOverAFile, EnterThroughTheDialogueKeepsEveryValue) {
  reset_state();
  scratch_dir dir;
  scratch_dir::write("tollivan.cfg", existing);
  scripted_console con(std::string(entries, '\r') + "Y");
  EXPECT_EQ(run_to_exit(get_config_data), 1);
  // The same values; the comment and the line without an entry are gone,
  // and the missing Keys stays missing.
  EXPECT_EQ(scratch_dir::read("tollivan.cfg"),
            "AreaPath   /var/ftn/msgs/\r\n"
            "NetPath    /var/ftn/netmail/\r\n"
            "Address 1:2/3 1:2/0 AreaFix pw H\r\n"
            "Aka01 1:2/3.1 1:2/1 Raid pw1 C\r\n"
            "Type       SQUISH\r\n"
            "Access     Normal\r\n"
            ";Keys       \r\n"
            "Messages   500\r\n"
            "Attribute  13\r\n"
            "Other      159\r\n");
  EXPECT_EQ(con.row(3), " Base Attribute     : Public Only");
  EXPECT_EQ(con.row(4), "Read-Only");
}

TEST(SetupOverAFile, ATypedAnswerReplacesTheValueAndALoneDashEmptiesIt) {
  reset_state();
  scratch_dir dir;
  scratch_dir::write("tollivan.cfg", existing);
  // Access typed anew, Attribute "2", Messages emptied, Format "2", the
  // hub emptied, the AKA count 0; a refused format keeps asking.
  std::string keys = typed(
      {"Sysop", "2", "", "-", "3", "2", "", "", "", "", "-", "", "", "", "0"});
  scripted_console con(keys + "Y");
  EXPECT_EQ(run_to_exit(get_config_data), 1);
  EXPECT_EQ(scratch_dir::read("tollivan.cfg"),
            "AreaPath   /var/ftn/msgs/\r\n"
            "NetPath    /var/ftn/netmail/\r\n"
            "Address 1:2/3 - AreaFix pw H\r\n"
            "Type       *.MSG\r\n"
            "Access     Sysop\r\n"
            ";Keys       \r\n"
            ";Messages   \r\n"
            "Attribute  2\r\n"
            "Other      159\r\n");
}

// On a terminal a value of the file goes at the first key typed over it;
// after "N" the answers just given stand in their fields, the cursor after
// them, and the keys edit them or go on from them.
TEST(SetupOverAFile, AfterNTheAnswersStandToBeEditedOnATerminal) {
  reset_state();
  scratch_dir dir;
  scratch_dir::write("tollivan.cfg", existing);
  const std::string first = "X\r" + std::string(entries - 1, '\r') + "N";
  {
    scripted_console con(first, true);
    EXPECT_EQ(run_to_exit(get_config_data), 3);
    EXPECT_EQ(con.at(1, 6, 27), " Message Access        : X ");
    EXPECT_EQ(con.at(47, 6, 26), "Just press <ENTER> to keep");
    EXPECT_EQ(con.at(1, 7, 12), "Input ended "); // the cursor was on row 6
  }
  reset_state();
  scripted_console con(
      first + "Y\r\x7f\r" + std::string(entries - 2, '\r') + "Y", true);
  EXPECT_EQ(run_to_exit(get_config_data), 1);
  EXPECT_EQ(scratch_dir::read("tollivan.cfg"),
            "AreaPath   /var/ftn/msgs/\r\n"
            "NetPath    /var/ftn/netmail/\r\n"
            "Address 1:2/3 1:2/0 AreaFix pw H\r\n"
            "Aka01 1:2/3.1 1:2/1 Raid pw1 C\r\n"
            "Type       SQUISH\r\n"
            "Access     XY\r\n"
            ";Keys       \r\n"
            "Messages   500\r\n"
            "Attribute  1\r\n"
            "Other      159\r\n");
}

// The format panel covers the end of long keys; once it goes they stand
// whole, and the value kept from the file too.
TEST(SetupOverAFile, WhatAPanelCoveredComesBackWhenItGoes) {
  const std::string keys(34, 'K');
  for (bool kept : {false, true}) {
    SCOPED_TRACE(kept);
    reset_state();
    scratch_dir dir;
    if (kept)
      scratch_dir::write("tollivan.cfg",
                         existing + "Keys       " + keys + "\r\n");
    std::string answers =
        typed({"Normal", "13", kept ? "" : keys, "500", "1", "159"});
    scripted_console con(answers);
    EXPECT_EQ(run_to_exit(get_config_data), 3);
    EXPECT_EQ(con.row(8), " Keys to require       : " + keys);
    EXPECT_EQ(con.row(10), " Format of Base        : Squish");
  }
}

TEST(SetupOverAFile, AFileThatCannotBeReadEndsSetupBeforeItsFirstQuestion) {
  reset_state();
  scratch_dir dir;
  std::filesystem::create_directory("tollivan.cfg");
  scripted_console con(std::string(entries, '\r') + "Y");
  EXPECT_EQ(run_to_exit(get_config_data), 2);
  EXPECT_EQ(con.transcript().find("Message Access"), std::string::npos);
  EXPECT_EQ(con.row(7), "TOLLIVAN.CFG is not a regular file");
  EXPECT_TRUE(std::filesystem::is_directory("tollivan.cfg"));
}

} // namespace
} // namespace tollivan
