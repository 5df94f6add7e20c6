// The area form driven through the scripted console: what stands where on
// the screen, and what the records hold when it returns.
#include "console/console.h"
#include "console/script.h"
#include "dialogue/form.h"
#include "maximus/area_file.h"
#include "model/model.h"
#include "platform/platform.h"
#include "run/run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tollivan {
namespace {

// The answers of one area, field by field; each ends with its Enter.
struct answers {
  std::string type = "1\r", tag = "testecho\r", name = "\r",
              access = "NORMAL\r", keys = "AB\r", info = "Test area\r",
              attrib = "4\r", keep = "500\r", format = "1\r", other = "\r",
              followups = "", path = "C:\\MSGS\r", confirm = "y";
  std::string keys_until_path() const {
    return type + tag + name + access + keys + info + attrib + keep + format +
           other + followups;
  }
  std::string all() const { return keys_until_path() + path + confirm; }
};

// The console of the latest dialogue, kept for the assertions that follow
// and dropped at the end of each test, before the console layer goes.
std::unique_ptr<scripted_console> live;

class AreaForm : public ::testing::Test {
protected:
  void TearDown() override { live.reset(); }
};

// Runs the form on the keys; gives the exit status (-1 when it returned,
// 3 when the keys ran out while a question waited).
int form(const std::string &keys, scripted_console *&con,
         bool terminal = false) {
  live.reset();
  live = std::make_unique<scripted_console>(keys, terminal);
  con = live.get();
  return run_to_exit([] { get_info(one_area_checks()); });
}

void fresh() {
  reset_state();
  base.tip = "SQUISH";
}

const std::string hint =
    " Press RETURN to use the default value given TOLLIVAN.CFG";

TEST_F(AreaForm, OneWordAnswersFallOnTheirRowsAndThePanelsAreGone) {
  fresh();
  tempp.origin = "2"; // an earlier area's AKA does not stick
  scripted_console *con;
  ASSERT_EQ(form(answers{}.all(), con), -1);
  EXPECT_EQ(con->row(3), "Enter the values for the following fields:");
  EXPECT_EQ(con->row(5), "");
  EXPECT_EQ(con->row(7), " Type of Base         : EchoMail");
  EXPECT_EQ(con->row(8), " Echo Tag             : testecho");
  EXPECT_EQ(con->row(9), " Message Base Name    : testecho");
  EXPECT_EQ(con->row(10), " Message Access       : NORMAL");
  EXPECT_EQ(con->row(11), " Keys to require      : AB");
  EXPECT_EQ(con->row(12), " Description of Area  : Test area");
  EXPECT_EQ(con->row(13), " Attribute for Area   : Public and Private");
  EXPECT_EQ(con->row(14), " Messages to Keep     : 500");
  EXPECT_EQ(con->row(15), " Format of Base       : Squish");
  EXPECT_EQ(con->row(16), " Extra Options        :");
  EXPECT_EQ(con->row(17), " Path                 : C:\\MSGS");
  EXPECT_EQ(con->row(18), "");
  EXPECT_EQ(con->row(19), "Are the above values correct? y");
  for (int r = 1; r <= 25; ++r)
    EXPECT_LT(con->row(r).size(), 47u) << "row " << r;

  // The tag and base name are upper-cased; the screen keeps what was typed.
  EXPECT_EQ(base.msgname, "TESTECHO");
  EXPECT_EQ(base.areaname, "TESTECHO");
  EXPECT_EQ(base.bast, "1");
  EXPECT_EQ(base.msgaccess, "NORMAL");
  EXPECT_EQ(base.key, "AB");
  EXPECT_EQ(base.msginfo, "Test area");
  EXPECT_EQ(base.attrib, "4");
  EXPECT_EQ(base.renum_max, "500");
  EXPECT_EQ(base.tip, "SQUISH");
  EXPECT_EQ(base.other, "");
  EXPECT_EQ(base.path, "C:\\MSGS");
  EXPECT_EQ(tempp.attrib, "4");
  EXPECT_EQ(tempp.path, "C:\\MSGS");
  EXPECT_EQ(tempp.origin, "0");
}

TEST_F(AreaForm, PanelsAndTheHintStandWhileTheirFieldWaits) {
  scripted_console *con;
  fresh();
  // Waiting at Type of Base: its panel, no hint.
  EXPECT_EQ(form("", con), 3);
  EXPECT_EQ(con->at(48, 7, 17), "Your choices are:");
  EXPECT_EQ(con->at(48, 9, 10), "1 EchoMail");
  EXPECT_EQ(con->at(48, 10, 7), "2 Local");
  EXPECT_EQ(con->at(48, 12, 21), "Enter the number only");
  EXPECT_EQ(con->row(5), "");

  // Waiting at Message Base Name: the tag hint on the Type of Base row.
  fresh();
  EXPECT_EQ(form("1\rtag\r", con), 3);
  EXPECT_EQ(con->row(7), " Type of Base         : EchoMail     "
                         "Pressing ENTER will use the Echo Tag value");
  EXPECT_EQ(con->at(1, 9, 24), " Message Base Name    : ");
  EXPECT_EQ(con->row(5), "");

  // Waiting at Message Access: the default hint; the tag hint is gone.
  fresh();
  EXPECT_EQ(form("1\rtag\r\r", con), 3);
  EXPECT_EQ(con->row(5), hint);
  EXPECT_EQ(con->row(7), " Type of Base         : EchoMail");
  EXPECT_EQ(con->row(9), " Message Base Name    : tag");

  // Waiting at Attribute: its panel above and below the row.
  fresh();
  answers a;
  EXPECT_EQ(form(a.type + a.tag + a.name + a.access + a.keys + a.info, con), 3);
  EXPECT_EQ(con->row(5), hint);
  EXPECT_EQ(con->at(48, 7, 17), "Your choices are:");
  EXPECT_EQ(con->at(48, 9, 14), "1  Public Only");
  EXPECT_EQ(con->at(48, 10, 15), "2  Private Only");
  EXPECT_EQ(con->at(48, 11, 12), "3  Read-Only");
  EXPECT_EQ(con->at(48, 12, 21), "4  Public and Private");
  EXPECT_EQ(con->at(48, 14, 21), "Enter the number only");

  // Waiting at Extra Options: its panel, row 7 to row 19.
  fresh();
  a.format = "1\r";
  EXPECT_EQ(form(a.type + a.tag + a.name + a.access + a.keys + a.info +
                     a.attrib + a.keep + a.format,
                 con),
            3);
  EXPECT_EQ(con->row(5), hint);
  EXPECT_EQ(con->at(48, 7, 18), "Your choices are: ");
  EXPECT_EQ(con->at(48, 9, 8), "1  Alias");
  EXPECT_EQ(con->at(48, 15, 9), "7  Origin");
  EXPECT_EQ(con->row(16), " Extra Options        : " + std::string(23, ' ') +
                              "8  Renum Days");
  EXPECT_EQ(con->at(48, 17, 15), "9  Use RealName");
  EXPECT_EQ(con->at(48, 19, 32), "Enter any combination of numbers");
}

TEST_F(AreaForm, TypeOfBaseIsAskedUntilItHoldsOneOrTwo) {
  scripted_console *con;
  fresh();
  EXPECT_EQ(form("\r", con), 3);
  EXPECT_EQ(con->row(10), " Illegal choice, please select again" +
                              std::string(11, ' ') + "2 Local");

  struct {
    const char *typed, *shown;
  } cases[] = {{"2", "Local"}, {"12", "EchoMailLocal"}, {"x1", "EchoMail"}};
  for (auto &c : cases) {
    fresh();
    answers a;
    a.type = std::string("\r9\r") + c.typed + "\r";
    ASSERT_EQ(form(a.all(), con), -1) << c.typed;
    EXPECT_EQ(con->row(7), std::string(" Type of Base         : ") + c.shown);
    EXPECT_EQ(con->row(10), " Message Access       : NORMAL"); // refusal gone
    EXPECT_EQ(base.bast, c.typed);
  }
}

TEST_F(AreaForm, AnEmptyTagIsAskedAgainInPlace) {
  scripted_console *con;
  fresh();
  answers a;
  a.tag = "\r";
  // After an empty tag the row is cleared back to its prompt, and the next
  // read waits there: the end of input comes out on the row below.
  EXPECT_EQ(form(a.type + a.tag, con), 3);
  EXPECT_EQ(con->row(8), " Echo Tag             :");
  EXPECT_EQ(con->row(9), "Input ended");

  for (std::string empty : {"\r", "   \r", " \t \r\r"}) {
    fresh();
    a.tag = empty + "mytag\r";
    ASSERT_EQ(form(a.all(), con), -1);
    EXPECT_EQ(con->row(8), " Echo Tag             : mytag");
    EXPECT_EQ(con->row(9), " Message Base Name    : mytag");
    EXPECT_EQ(con->row(17), " Path                 : C:\\MSGS");
    EXPECT_EQ(base.msgname, "MYTAG");
  }
}

TEST_F(AreaForm, AnEmptyBaseNameTakesTheTagCutToSixteen) {
  scripted_console *con;
  fresh();
  answers a;
  a.tag = "general.chat.and.more\r";
  ASSERT_EQ(form(a.all(), con), -1);
  EXPECT_EQ(con->row(9), " Message Base Name    : general.chat.and.more");
  EXPECT_EQ(base.areaname, "GENERAL.CHAT.AND");
  EXPECT_EQ(base.msgname, "GENERAL.CHAT.AND.MORE");

  fresh();
  a.name = "mybase\r";
  ASSERT_EQ(form(a.all(), con), -1);
  EXPECT_EQ(con->row(9), " Message Base Name    : mybase");
  EXPECT_EQ(con->row(10), " Message Access       : NORMAL");
  EXPECT_EQ(base.areaname, "MYBASE");
}

TEST_F(AreaForm, AttributeWordsTakeARowEachAndPushTheFormDown) {
  scripted_console *con;
  fresh();
  answers a;
  a.attrib = "13\r";
  ASSERT_EQ(form(a.all(), con), -1);
  EXPECT_EQ(con->row(13), " Attribute for Area   : Public Only");
  EXPECT_EQ(con->row(14), "Read-Only");
  EXPECT_EQ(con->row(15), " Messages to Keep     : 500");
  EXPECT_EQ(con->row(16), " Format of Base       : Squish");
  EXPECT_EQ(con->row(17), " Extra Options        :");
  EXPECT_EQ(con->row(18), " Path                 : C:\\MSGS");
  EXPECT_EQ(con->row(20), "Are the above values correct? y");

  // The default shows its word; a text without digits shows nothing.
  struct {
    const char *typed, *row13;
    const char *stored;
  } cases[] = {{"\r", " Attribute for Area   : Public and Private", "4"},
               {"x\r", " Attribute for Area   : x", "x"}};
  for (auto &c : cases) {
    fresh();
    base.attrib = "4";
    a.attrib = c.typed;
    ASSERT_EQ(form(a.all(), con), -1) << c.typed;
    EXPECT_EQ(con->row(13), c.row13);
    EXPECT_EQ(con->row(14), " Messages to Keep     : 500");
    EXPECT_EQ(base.attrib, c.stored);
  }
  EXPECT_EQ(tempp.attrib, "x");
}

TEST_F(AreaForm, FormatOfBaseShowsTheWordOrTheDefaultAndRefusesOtherDigits) {
  struct {
    const char *typed, *shown, *stored;
  } cases[] = {{"\r", "SQUISH", "SQUISH"},
               {"1\r", "Squish", "SQUISH"},
               {"2\r", "*.MSG", "*.MSG"},
               {"9\r12\r", "*.MSG", "*.MSG"}};
  for (auto &c : cases) {
    scripted_console *con;
    fresh();
    answers a;
    a.format = c.typed;
    ASSERT_EQ(form(a.all(), con), -1) << c.typed;
    EXPECT_EQ(con->row(15), std::string(" Format of Base       : ") + c.shown);
    EXPECT_EQ(con->row(18), "");
    EXPECT_EQ(base.tip, c.stored);
  }

  scripted_console *con;
  fresh();
  answers a;
  a.format = "9\r";
  EXPECT_EQ(form(a.type + a.tag + a.name + a.access + a.keys + a.info +
                     a.attrib + a.keep + a.format,
                 con),
            3);
  EXPECT_EQ(con->at(1, 18, 36), " Illegal choice, please select again");
}

TEST_F(AreaForm, FollowUpsComeInTheOrderBarricadeOverridesOriginDays) {
  scripted_console *con;
  fresh();
  total_aka = 1;
  answers a;
  a.other = "8754\r";
  a.followups = "QUILB3.BAR\r1\rKill Normal/34\r1\rThe Example BBS\r14\r";
  ASSERT_EQ(form(a.all(), con), -1);
  const std::string &t = con->transcript();
  auto bar = t.find("Enter FileName for Area Barricade: ");
  auto count = t.find("How many MsgOverrides would you like to enter? ");
  auto aka = t.find("Enter Aka Number  : ");
  auto days = t.find("Enter Number of Days for Renum: ");
  EXPECT_LT(bar, count);
  EXPECT_LT(count, aka);
  EXPECT_LT(aka, days);
  EXPECT_NE(days, std::string::npos);
  EXPECT_EQ(tempp.bar, "QUILB3.BAR");
  EXPECT_EQ(z1, 1);
  EXPECT_EQ(tempp.over[0], "Kill Normal/34");
  EXPECT_EQ(tempp.origin, "1");
  EXPECT_EQ(tempp.origin1, "The Example BBS");
  EXPECT_EQ(tempp.days, "14");
  // The follow-ups are wiped; the Path comes right below Extra Options.
  EXPECT_EQ(con->row(16), " Extra Options        : 8754");
  EXPECT_EQ(con->row(17), " Path                 : C:\\MSGS");
  for (int r = 20; r <= 25; ++r)
    EXPECT_EQ(con->row(r), "") << "row " << r;
}

TEST_F(AreaForm, FollowUpsStandAtColumnTwoBelowTheExtraOptions) {
  scripted_console *con;
  fresh();
  answers a;
  a.other = "4\r";
  EXPECT_EQ(form(a.keys_until_path(), con), 3);
  EXPECT_EQ(con->at(1, 18, 36), " Enter FileName for Area Barricade: ");
  EXPECT_EQ(con->row(20), " Example: QUILB3.BAR");

  fresh();
  a.other = "8\r";
  EXPECT_EQ(form(a.keys_until_path(), con), 3);
  EXPECT_EQ(con->at(1, 18, 33), " Enter Number of Days for Renum: ");
  EXPECT_EQ(con->row(20), " Example: 2");

  fresh();
  a.other = "7\r";
  EXPECT_EQ(form(a.keys_until_path(), con), 3);
  EXPECT_EQ(con->at(1, 18, 21), " Enter Aka Number  : ");
  EXPECT_EQ(con->row(21), " Example : 1");
  EXPECT_EQ(con->row(22), "         : The Example BBS");

  fresh();
  a.other = "5\r";
  a.followups = "2\r";
  EXPECT_EQ(form(a.keys_until_path(), con), 3);
  EXPECT_EQ(con->at(1, 18, 45),
            " Enter Option and Access Level for Override: ");
  EXPECT_EQ(con->row(20), " Example: Kill Normal/34");
}

TEST_F(AreaForm, OverrideCountAboveSixteenIsAskedAgain) {
  scripted_console *con;
  fresh();
  answers a;
  a.other = "5\r";
  a.followups = "17\r";
  EXPECT_EQ(form(a.keys_until_path(), con), 3);
  EXPECT_EQ(con->row(21), " Can't have that many, please enter a lower number");
  EXPECT_EQ(con->at(1, 18, 48),
            " How many MsgOverrides would you like to enter? ");

  // Sixteen, the most there is room for, are taken without a question.
  std::vector<std::string> sixteen;
  std::string sixteen_keys;
  for (int i = 1; i <= 16; ++i) {
    sixteen.push_back("Kill Normal/" + std::to_string(i));
    sixteen_keys += sixteen.back() + "\r";
  }
  struct {
    std::string followups;
    int count;
    std::vector<std::string> entries;
  } cases[] = {
      {"17\r3\rKill Normal/34\rRead Twit\rHide  Sysop\r",
       3,
       {"Kill Normal/34", "Read Twit", "Hide  Sysop"}},
      {"0\r", 0, {}},
      {"16\r" + sixteen_keys, 16, sixteen},
      {"17\r0\r", 0, {}},
      {"17\r\r0\r", 0, {}},
      {"\r\r-4\r", -4, {}},
      {"many\r", 0, {}}, // no number: none, and Path waits for its own line
  };
  for (auto &c : cases) {
    fresh();
    a.followups = c.followups;
    ASSERT_EQ(form(a.all(), con), -1) << c.followups;
    EXPECT_EQ(z1, c.count);
    EXPECT_EQ(con->transcript().find("Can't have") != std::string::npos,
              c.followups.starts_with("17"))
        << c.followups;
    for (std::size_t i = 0; i < c.entries.size(); ++i)
      EXPECT_EQ(tempp.over[i], c.entries[i]);
    if (c.entries.size() < tempp.over.size()) {
      EXPECT_EQ(tempp.over[c.entries.size()], "");
    }
    EXPECT_EQ(base.path, "C:\\MSGS");
    for (int r = 20; r <= 25; ++r)
      EXPECT_EQ(con->row(r), "") << c.followups << " row " << r;
  }
}

// Panels and hints overwrite long answers and their erasing cut them; at
// the confirmation every answer stands whole where it was typed, on the
// lowest layout too (four attribute words, a description of two rows and a
// refused override count), and the refusal has gone.
TEST_F(AreaForm, AtTheConfirmationEveryAnswerStandsWhole) {
  std::string tag(30, 'T'), keys(34, 'K'), info(70, 'D');
  for (bool low : {false, true}) {
    scripted_console *con;
    fresh();
    answers a;
    a.tag = tag + "\r";
    a.name = "\r";
    a.keys = keys + "\r";
    a.info = info + "\r";
    if (low) {
      a.attrib = "1234\r";
      a.other = "5\r";
      a.followups = "17\r0\r";
    }
    ASSERT_EQ(form(a.all(), con), -1);
    EXPECT_EQ(con->row(8), " Echo Tag             : " + tag) << low;
    EXPECT_EQ(con->row(9), " Message Base Name    : " + tag) << low;
    EXPECT_EQ(con->row(11), " Keys to require      : " + keys) << low;
    EXPECT_EQ(con->row(12), " Description of Area  : " + info.substr(0, 56))
        << low;
    EXPECT_EQ(con->row(13), info.substr(56)) << low;
    EXPECT_EQ(con->row(14).substr(0, 24), " Attribute for Area   : ") << low;
    EXPECT_EQ(con->screen().find("Can't have"), std::string::npos) << low;
    // A plain output is not sent the answers a second time.
    const std::string &sent = con->transcript();
    EXPECT_EQ(sent.find(info, sent.find(info) + 1), std::string::npos) << low;
  }
}

TEST_F(AreaForm, AkaNumbersAreCheckedAgainstTheAkasInUse) {
  struct {
    const char *typed;
    bool accepted;
  } cases[] = {{"3", false}, {"-1", false}, {"0", true}, {"1", true},
               {"2", true},  {"", true},    {"x", true}};
  for (auto &c : cases) {
    scripted_console *con;
    fresh();
    total_aka = 2;
    answers a;
    a.other = "7\r";
    a.followups = std::string(c.typed) + "\r";
    if (!c.accepted) {
      EXPECT_EQ(form(a.keys_until_path(), con), 3) << c.typed;
      EXPECT_EQ(con->at(35, 18, 30), "You don't have that Aka listed");
      EXPECT_EQ(con->at(35, 19, 16), "Please Try Again");
      continue;
    }
    a.followups += "My BBS\r";
    ASSERT_EQ(form(a.all(), con), -1) << c.typed;
    EXPECT_EQ(tempp.origin, c.typed);
    EXPECT_EQ(tempp.origin1, "My BBS");
    EXPECT_EQ(con->transcript().find("You don't have"), std::string::npos);
  }

  // A refused number is wiped and asked again at the same place.
  scripted_console *con;
  fresh();
  total_aka = 2;
  answers a;
  a.other = "7\r";
  a.followups = "3\r2\rMy BBS\r";
  ASSERT_EQ(form(a.all(), con), -1);
  EXPECT_EQ(tempp.origin, "2");
  EXPECT_EQ(con->row(17), " Path                 : C:\\MSGS");
  for (int r = 20; r <= 25; ++r)
    EXPECT_EQ(con->row(r), "") << "row " << r;
}

// The next area (closing menu 2 or 4) offers the address entry and origin
// line of option 7 with the default hint, as it offers every defaulted
// answer; an area that does not choose option 7 uses the primary address,
// and the area after it is offered none.
TEST_F(AreaForm, TheAkaAndOriginOfOption7AreTheNextAreasDefaults) {
  scripted_console *con;
  fresh();
  total_aka = 2;
  answers first;
  first.other = "7\r";
  first.followups = "2\rMy BBS\r";
  ASSERT_EQ(form(first.all(), con), -1);

  answers next;
  next.other = "\r"; // option 7 again, by default
  next.followups = "\r\r";
  // While the number waits, the hint stands and the field is blank.
  EXPECT_EQ(
      form(next.keys_until_path().substr(0, next.keys_until_path().size() - 2),
           con),
      3);
  EXPECT_EQ(con->row(5), hint);
  EXPECT_EQ(con->at(2, 18, 24), "Enter Aka Number  :     ");
  ASSERT_EQ(form(next.all(), con), -1);
  EXPECT_EQ(tempp.origin, "2");
  EXPECT_EQ(tempp.origin1, "My BBS");
  EXPECT_EQ(origin_entry(), &fido[2]);
  EXPECT_NE(con->transcript().find("Enter Aka Number  : \n2\n"),
            std::string::npos);

  answers without;
  without.other = "1\r";
  ASSERT_EQ(form(without.all(), con), -1);
  EXPECT_EQ(tempp.origin, "0");
  EXPECT_EQ(origin_entry(), &fido[0]);

  answers after;
  after.other = "7\r";
  after.followups = "\r\r";
  ASSERT_EQ(form(after.all(), con), -1);
  EXPECT_EQ(tempp.origin, "");
  EXPECT_EQ(tempp.origin1, "");
}

TEST_F(AreaForm, NAsksAgainWithTheValuesJustTypedAsDefaults) {
  scripted_console *con;
  fresh();
  answers first;
  first.attrib = "2\r";
  first.other = "1\r";
  first.confirm = "xn";
  answers second;
  second.type = "2\r";
  second.tag = "other\r";
  second.access = second.keys = second.attrib = second.keep = second.format =
      second.other = second.path = "\r";
  ASSERT_EQ(form(first.all() + second.all(), con), -1);
  EXPECT_NE(con->transcript().find("x\n Invalid Selection, please try Again\n"
                                   "\nAre the above values correct? n"),
            std::string::npos);
  EXPECT_EQ(con->row(3), "Enter the values for the following fields:");
  EXPECT_EQ(con->row(7), " Type of Base         : Local");
  EXPECT_EQ(con->row(10), " Message Access       : NORMAL");
  EXPECT_EQ(con->row(11), " Keys to require      : AB");
  EXPECT_EQ(con->row(12), " Description of Area  : Test area");
  EXPECT_EQ(con->row(13), " Attribute for Area   : Private Only");
  EXPECT_EQ(con->row(14), " Messages to Keep     : 500");
  EXPECT_EQ(con->row(15), " Format of Base       : SQUISH");
  EXPECT_EQ(con->row(16), " Extra Options        : 1");
  EXPECT_EQ(con->row(17), " Path                 : C:\\MSGS");
  EXPECT_EQ(con->row(19), "Are the above values correct? y");
  EXPECT_EQ(base.msgname, "OTHER");
  EXPECT_EQ(base.other, "1");
  EXPECT_EQ(tempp.msgaccess, "");
  EXPECT_EQ(tempp.attrib, "");
  EXPECT_EQ(base.attrib, "2");
}

// A panel covers the ends of long answers while its field waits; when it
// goes, the rows it covered show their answers whole again.
TEST_F(AreaForm, WhatAPanelCoveredComesBackWhenItGoes) {
  const std::string info(50, 'D'), tag(30, 'T'), keys(34, 'K');
  answers a;
  a.tag = tag + "\r";
  a.keys = keys + "\r";
  a.info = info + "\r";
  scripted_console *con;
  fresh();
  // The attribute waits: its panel stands over the description's end.
  EXPECT_EQ(form(a.type + a.tag + a.name + a.access + a.keys + a.info, con), 3);
  EXPECT_EQ(con->row(12), " Description of Area  : " + info.substr(0, 23) +
                              "4  Public and Private" + info.substr(44));
  // The messages to keep wait: the attribute panel has gone.
  fresh();
  EXPECT_EQ(
      form(a.type + a.tag + a.name + a.access + a.keys + a.info + a.attrib,
           con),
      3);
  EXPECT_EQ(con->row(8), " Echo Tag             : " + tag);
  EXPECT_EQ(con->row(9), " Message Base Name    : " + tag);
  EXPECT_EQ(con->row(11), " Keys to require      : " + keys);
  EXPECT_EQ(con->row(12), " Description of Area  : " + info);
  // The options wait, then have gone: so have the format's and theirs.
  fresh();
  EXPECT_EQ(form(a.keys_until_path(), con), 3);
  for (int r : {8, 9, 11, 12})
    EXPECT_EQ(con->row(r).size(), r == 12   ? 74u
                                  : r == 11 ? 58u
                                            : 54u)
        << "row " << r;
}

// On the lowest layout (four attribute words, a description of two rows)
// the origin's example scrolls the screen; what the form clears is what is
// on screen, wherever it scrolled to, and the Path follows the options.
TEST_F(AreaForm, TheOriginHintLeavesNothingBehindWhenItScrolls) {
  answers a;
  a.info = std::string(70, 'D') + "\r";
  a.attrib = "1234\r";
  a.other = "7\r";
  a.followups = "1\rMy BBS\r";
  scripted_console *con;
  fresh();
  total_aka = 1;
  ASSERT_EQ(form(a.all(), con), -1);
  std::string screen = con->screen();
  EXPECT_EQ(screen.find("Example"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("The Example BBS"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Enter"), screen.find("Enter the values")) << screen;
  EXPECT_EQ(con->row(19), " Extra Options        : 7");
  EXPECT_EQ(con->row(20), " Path                 : C:\\MSGS");
  EXPECT_EQ(con->row(22), "Are the above values correct? y");
  EXPECT_EQ(tempp.origin1, "My BBS");
}

// After "N" every line answer of the pass, the follow-ups' too, is offered
// as its default with the hint: Enter takes it and shows it in its place.
TEST_F(AreaForm, NKeepsEveryAnswerOfThePassAsItsDefault) {
  answers first;
  first.tag = "typo\r";
  first.name = "MYNAME\r";
  first.info = "Desc\r";
  first.other = "4578\r";
  first.followups = "B.BAR\r2\rKill Normal/34\rRead Sysop/10\r1\rMy Origin\r"
                    "30\r";
  first.confirm = "n\r"; // the Enter after n is n's own
  answers second;
  second.type = second.name = second.access = second.keys = second.info =
      second.attrib = second.keep = second.format = second.other = second.path =
          "\r";
  second.tag = "fixed\r";
  second.followups = std::string(7, '\r');

  scripted_console *con;
  fresh();
  total_aka = 1;
  // While the second pass waits for its type, the hint stands.
  EXPECT_EQ(form(first.all(), con), 3);
  EXPECT_EQ(con->row(5), hint);
  EXPECT_EQ(con->at(1, 7, 24), " Type of Base         : ");

  fresh();
  total_aka = 1;
  ASSERT_EQ(form(first.all() + second.all(), con), -1);
  EXPECT_EQ(base.bast, "1");
  EXPECT_EQ(base.msgname, "FIXED");
  EXPECT_EQ(base.areaname, "MYNAME");
  EXPECT_EQ(base.msginfo, "Desc");
  EXPECT_EQ(tempp.bar, "B.BAR");
  EXPECT_EQ(z1, 2);
  EXPECT_EQ(tempp.over[0], "Kill Normal/34");
  EXPECT_EQ(tempp.over[1], "Read Sysop/10");
  EXPECT_EQ(tempp.origin, "1");
  EXPECT_EQ(tempp.origin1, "My Origin");
  EXPECT_EQ(tempp.days, "30");
  EXPECT_EQ(con->row(7), " Type of Base         : EchoMail");
  EXPECT_EQ(con->row(8), " Echo Tag             : fixed");
  EXPECT_EQ(con->row(9), " Message Base Name    : MYNAME");
  EXPECT_EQ(con->row(12), " Description of Area  : Desc");
  // Each offered answer shown where it is taken, in the transcript too.
  const std::string &t = con->transcript();
  std::size_t again = t.find("correct? n");
  ASSERT_NE(again, std::string::npos);
  for (const char *shown : {"B.BAR", "Kill Normal/34", "Read Sysop/10",
                            "My Origin", "30", "MYNAME", "Desc"})
    EXPECT_NE(t.find(shown, again), std::string::npos) << shown;
}

// On a terminal, after "N" each answer stands in its field with the cursor
// after it and the hint that Enter keeps it: one letter is mended without
// typing the line again.
TEST_F(AreaForm, OnATerminalACorrectionEditsEachAnswerInPlace) {
  answers first;
  first.info = "FidoNet in Rusia\r";
  first.confirm = "n\r"; // the Enter after n is n's own
  scripted_console *con;
  fresh();
  EXPECT_EQ(form(first.all(), con, true), 3);
  EXPECT_EQ(con->row(5), " Press RETURN to keep the value shown");
  EXPECT_EQ(con->at(1, 7, 26), " Type of Base         : 1 ");
  EXPECT_EQ(con->at(1, 8, 11), "Input ended");

  answers second;
  second.type = second.tag = second.name = second.access = second.keys =
      second.attrib = second.keep = second.format = second.other = second.path =
          "\r";
  second.info = "\x7f\x7f\x7fssia\r";
  // Waiting at the description: the value stands, the hint says so.
  fresh();
  EXPECT_EQ(form(first.all() + second.type + second.tag + second.name +
                     second.access + second.keys,
                 con, true),
            3);
  EXPECT_EQ(con->row(5), " Press RETURN to keep the value shown");
  EXPECT_EQ(con->row(12), " Description of Area  : FidoNet in Rusia");
  EXPECT_EQ(con->at(1, 13, 11), "Input ended");

  fresh();
  ASSERT_EQ(form(first.all() + second.all(), con, true), -1);
  EXPECT_EQ(base.msginfo, "FidoNet in Russia");
  EXPECT_EQ(base.msgname, "TESTECHO");
  EXPECT_EQ(base.areaname, "TESTECHO"); // the name follows the tag still
  EXPECT_EQ(base.msgaccess, "NORMAL");
  EXPECT_EQ(base.key, "AB");
  EXPECT_EQ(base.attrib, "4");
  EXPECT_EQ(base.renum_max, "500");
  EXPECT_EQ(base.tip, "SQUISH");
  EXPECT_EQ(base.path, "C:\\MSGS");
  EXPECT_EQ(con->row(5), "");
  EXPECT_EQ(con->row(7), " Type of Base         : EchoMail");
  EXPECT_EQ(con->row(8), " Echo Tag             : testecho");
  EXPECT_EQ(con->row(9), " Message Base Name    : testecho");
  EXPECT_EQ(con->row(10), " Message Access       : NORMAL");
  EXPECT_EQ(con->row(12), " Description of Area  : FidoNet in Russia");
  EXPECT_EQ(con->row(13), " Attribute for Area   : Public and Private");
  EXPECT_EQ(con->row(15), " Format of Base       : Squish");
  EXPECT_EQ(con->row(17), " Path                 : C:\\MSGS");
  EXPECT_EQ(con->row(19), "Are the above values correct? y");
}

// A key typed after the value goes on from it; a refused answer stands
// again, to be mended; the follow-ups are edited alike.
TEST_F(AreaForm, ACorrectionGoesOnFromTheValueAndARefusalStandsToBeMended) {
  answers first;
  first.other = "47\r";
  first.followups = "B.BAR\r1\rMy Origin\r";
  first.confirm = "n\r";
  answers second;
  second.type = second.name = second.access = second.keys = second.info =
      second.attrib = second.keep = second.format = second.other = second.path =
          "\r";
  second.tag = " x\r\x7f\x7f"
               "2\r";
  second.followups = "\x15"
                     "C.BAR\r\r, Moscow\r";
  scripted_console *con;
  fresh();
  total_aka = 1;
  ASSERT_EQ(form(first.all() + second.all(), con, true), -1);
  EXPECT_EQ(base.msgname, "TESTECHO2");
  EXPECT_EQ(base.other, "47");
  EXPECT_EQ(tempp.bar, "C.BAR");
  EXPECT_EQ(tempp.origin, "1");
  EXPECT_EQ(tempp.origin1, "My Origin, Moscow");
  EXPECT_EQ(con->row(8), " Echo Tag             : testecho2");
  EXPECT_EQ(con->row(9), " Message Base Name    : testecho2");
}

TEST_F(AreaForm, ANameLeftEmptyFollowsTheCorrectedTagAndANewAreaStartsEmpty) {
  answers first;
  first.tag = "typo\r";
  first.confirm = "n\r";
  answers second;
  second.type = second.access = second.keys = second.info = second.attrib =
      second.keep = second.format = second.other = second.path = "\r";
  second.tag = "right\r";
  scripted_console *con;
  fresh();
  ASSERT_EQ(form(first.all() + second.all(), con), -1);
  EXPECT_EQ(base.msgname, "RIGHT");
  EXPECT_EQ(base.areaname, "RIGHT");
  // While the name waits again, its own hint stands, not the default's.
  fresh();
  EXPECT_EQ(form(first.all() + second.type + second.tag, con), 3);
  EXPECT_EQ(con->at(38, 7, 42), "Pressing ENTER will use the Echo Tag value");
  EXPECT_EQ(con->row(5), "");

  // The next area (closing menu 2 or 4) offers none of them.
  EXPECT_EQ(form("\r", con), 3);
  EXPECT_EQ(con->at(2, 10, 35), "Illegal choice, please select again");
  EXPECT_EQ(con->row(5), "");
}

// What the run knows of a file, as read or appended before the form: the
// echo tag, or the name of a block.
void knows(const std::string &file, file_kind kind, const std::string &tag,
           bool block_name = false) {
  known_file &f = known.emplace_back();
  f.name = file;
  f.kind = kind;
  (block_name ? f.names : f.tags).added.insert(tag);
}

// A refused answer: its refusal on the row below from column 2, the answer
// asked again in place; once an answer is taken the refusal is gone and the
// form goes on where it would have.
struct refused_case {
  std::string what, bad, good;
  std::string refusal;
};

const std::string tag_refusal =
    " Echo tags are letters, digits and punctuation, without blanks or slashes";
const std::string name_refusal =
    " Base names are letters, digits and punctuation, without blanks or "
    "slashes";
const std::string word_refusal =
    " Blanks and ; % [ ] and quotes are not allowed here";

// The row below an answer still waiting when the keys ran out: the end of
// input comes out there, over the start of what the row held.
std::string ended_over(const std::string &row) {
  return "Input ended" + row.substr(std::string("Input ended").size());
}

TEST_F(AreaForm, ATagThatBreaksTheRuleIsRefusedBelowAndAskedAgainInPlace) {
  const std::vector<std::string> bad = {"FOO -$M1 -p9:9/9",
                                        "MY ECHO",
                                        "../../x",
                                        "caf\xc3\xa9",
                                        "a/b",
                                        "a\\b",
                                        "a;b",
                                        "a%b",
                                        "a\"b",
                                        "a`b",
                                        "a[b",
                                        "a]b",
                                        "-x",
                                        ".",
                                        ".."};
  for (const std::string &tag : bad) {
    SCOPED_TRACE(tag);
    fresh();
    answers a;
    scripted_console *con;
    // Waiting for the next try: the refusal below, the answer's place empty.
    a.tag = tag + "\r";
    EXPECT_EQ(form(a.type + a.tag, con), 3);
    EXPECT_EQ(con->row(8), " Echo Tag             :");
    EXPECT_EQ(con->row(9), ended_over(tag_refusal));

    fresh();
    a.tag = tag + "\rgood.tag\r";
    ASSERT_EQ(form(a.all(), con), -1);
    EXPECT_EQ(con->row(8), " Echo Tag             : good.tag");
    EXPECT_EQ(con->row(9), " Message Base Name    : good.tag");
    EXPECT_EQ(con->row(17), " Path                 : C:\\MSGS");
    EXPECT_EQ(base.msgname, "GOOD.TAG");
    // From a byte stream the refusal follows the answer, the next try it.
    EXPECT_NE(con->transcript().find(tag + "\n" + tag_refusal + "good.tag\n"),
              std::string::npos);
  }
}

TEST_F(AreaForm, ATagIsTrimmedAndMayHoldAnyOtherPunctuation) {
  struct {
    std::string typed, shown, kept;
  } cases[] = {
      {"  foo\t ", "foo", "FOO"},
      {"...", "...", "..."},
      {"a!#$&'()*+,.:<=>?@^_{|}~z", "a!#$&'()*+,.:<=>?@^_{|}~z",
       "A!#$&'()*+,.:<=>?@^_{|}~Z"},
      {std::string(30, 't'), std::string(30, 't'), std::string(30, 'T')},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.typed);
    fresh();
    answers a;
    a.tag = c.typed + "\r";
    scripted_console *con;
    ASSERT_EQ(form(a.all(), con), -1);
    EXPECT_EQ(base.msgname, c.kept);
    EXPECT_EQ(base.areaname, c.kept.substr(0, 16));
    EXPECT_EQ(con->row(8), " Echo Tag             : " + c.shown);
  }
}

// From a byte stream a tag or a path longer than its field is refused; on a
// terminal each key past the field rings the bell and the answer is what
// fits.
TEST_F(AreaForm, ATagOrPathLongerThanItsFieldIsRefusedFromAByteStream) {
  scripted_console *con;
  fresh();
  answers a;
  a.tag = std::string(31, 't') + "\r" + std::string(30, 't') + "\r";
  a.path = std::string(52, 'p') + "\r" + std::string(51, 'p') + "\r";
  ASSERT_EQ(form(a.all(), con), -1);
  EXPECT_EQ(base.msgname, std::string(30, 'T'));
  EXPECT_EQ(base.path, std::string(51, 'p'));
  const std::string &t = con->transcript();
  EXPECT_NE(t.find(std::string(30, 't') + "\n Too long: at most 30 characters" +
                   std::string(30, 't') + "\n"),
            std::string::npos);
  EXPECT_NE(t.find(std::string(51, 'p') + "\n Too long: at most 51 characters" +
                   std::string(51, 'p') + "\n"),
            std::string::npos);
  EXPECT_EQ(con->bells(), 0);

  fresh();
  a.tag = std::string(32, 't') + "\r";
  a.path = std::string(53, 'p') + "\r";
  ASSERT_EQ(form(a.all(), con, true), -1);
  EXPECT_EQ(base.msgname, std::string(30, 'T'));
  EXPECT_EQ(base.path, std::string(51, 'p'));
  EXPECT_EQ(con->bells(), 4);
  EXPECT_EQ(con->row(8), " Echo Tag             : " + std::string(30, 't'));
}

TEST_F(AreaForm, ABaseNamePathOrAccessThatBreaksItsRuleIsRefused) {
  struct {
    std::string what;
    std::string answers::*field;
    std::string bad, good;
    int row; // of the answer
    std::string refusal;
  } cases[] = {
      {"base name with a blank", &answers::name, "my base", "mybase", 9,
       name_refusal},
      {"base name with a slash", &answers::name, "a/b", "ab", 9, name_refusal},
      {"base name ..", &answers::name, "..", "x..", 9, name_refusal},
      {"access with a blank", &answers::access, "Normal x", "Normal", 10,
       word_refusal},
      {"access with ;", &answers::access, "Normal;x", "Normal", 10,
       word_refusal},
      {"path with a blank", &answers::path, "C:\\MY MSGS", "C:\\MSGS", 17,
       word_refusal},
      {"path with a quote", &answers::path, "/srv/\"msgs", "/srv/msgs", 17,
       word_refusal},
      {"path with %", &answers::path, "/srv/%m", "/srv/m", 17, word_refusal},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    answers a;
    a.*c.field = c.bad + "\r";
    scripted_console *con;
    std::string keys = a.all();
    keys.pop_back(); // no confirmation: the form waits at the next try
    if (c.field != &answers::path)
      keys = keys.substr(0, keys.find(c.bad) + c.bad.size() + 1);
    EXPECT_EQ(form(keys, con), 3);
    EXPECT_EQ(con->row(c.row + 1), ended_over(c.refusal));
    EXPECT_EQ(con->row(c.row).substr(0, 24), con->row(c.row));

    fresh();
    a.*c.field = c.bad + "\r" + c.good + "\r";
    ASSERT_EQ(form(a.all(), con), -1);
    EXPECT_EQ(con->at(25, c.row, c.good.size() + 1), c.good + " ");
    EXPECT_NE(con->row(c.row + 1), c.refusal);
    EXPECT_EQ(con->row(17).substr(0, 24), " Path                 : ");
  }
}

// SQUISH.CFG holds each word in 64 bytes: the base file name of the EchoArea
// line (closed path, tag, and for *.MSG the closing separator) is at most
// 63. The test runs only when the run extends SQUISH.CFG.
TEST_F(AreaForm, PathAndTagMustFitSquishsWordWhenTheRunExtendsSquishCfg) {
  const std::string refusal = " Path and echo tag together are too long for "
                              "SQUISH.CFG (63 characters at most)";
  const std::string tag(30, 't');
  struct {
    std::string what, format, path;
    bool squish_cfg, taken;
  } cases[] = {
      {"Squish, 63", "1\r", std::string(32, 'p'), true, true},
      {"Squish, 64", "1\r", std::string(33, 'p'), true, false},
      {"Squish, closed already, 63", "1\r", std::string(31, 'p') + "/", true,
       true},
      {"*.MSG, 63", "2\r", std::string(31, 'p'), true, true},
      {"*.MSG, 64", "2\r", std::string(32, 'p'), true, false},
      {"no SQUISH.CFG", "1\r", std::string(51, 'p'), false, true},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    if (c.squish_cfg)
      knows("squish.cfg", file_kind::squish_cfg, "OTHER");
    knows("areas.bbs", file_kind::areas_bbs, "OTHER");
    answers a;
    a.tag = tag + "\r";
    a.format = c.format;
    a.path = c.path + "\r" + "short\r";
    scripted_console *con;
    ASSERT_EQ(form(a.all(), con), -1);
    EXPECT_EQ(base.path, c.taken ? c.path : "short");
    EXPECT_EQ(con->transcript().find(refusal) == std::string::npos, c.taken);
  }

  // The default path is judged before the Path question is left: shown,
  // refused, and asked again.
  fresh();
  knows("squish.cfg", file_kind::squish_cfg, "OTHER");
  base.path = std::string(40, 'd');
  answers a;
  a.tag = tag + "\r";
  a.path = "\r";
  scripted_console *con;
  std::string keys = a.all();
  keys.pop_back();
  EXPECT_EQ(form(keys, con), 3);
  EXPECT_EQ(con->row(17), " Path                 :");
  EXPECT_EQ(con->row(18), ended_over(refusal));
  EXPECT_NE(con->transcript().find(std::string(40, 'd') + "\n" + refusal),
            std::string::npos);
}

TEST_F(AreaForm, ABarricadeNeedsANameAndAnOverrideTwoWords) {
  scripted_console *con;
  fresh();
  answers a;
  a.other = "45\r";
  a.followups =
      "\r  \rQUILB3.BAR\r2\rKill\r Kill \rKill Normal/34\rRead Twit\r";
  ASSERT_EQ(form(a.all(), con), -1);
  EXPECT_EQ(tempp.bar, "QUILB3.BAR");
  EXPECT_EQ(z1, 2);
  EXPECT_EQ(tempp.over[0], "Kill Normal/34");
  EXPECT_EQ(tempp.over[1], "Read Twit");
  const std::string &t = con->transcript();
  EXPECT_NE(t.find("\n A barricade needs a file name  \n A barricade needs a "
                   "file nameQUILB3.BAR\n"),
            std::string::npos);
  EXPECT_NE(t.find("Kill\n An override needs a type and an access level Kill "
                   "\n An override needs a type and an access levelKill "
                   "Normal/34\n"),
            std::string::npos);

  // Waiting after a refusal: the refusal on the row between the question
  // and its example.
  fresh();
  a.other = "4\r";
  a.followups = "\r";
  EXPECT_EQ(form(a.keys_until_path(), con), 3);
  EXPECT_EQ(con->row(18), " Enter FileName for Area Barricade:");
  EXPECT_EQ(con->row(19), ended_over(" A barricade needs a file name"));
  EXPECT_EQ(con->row(20), " Example: QUILB3.BAR");

  fresh();
  a.other = "5\r";
  a.followups = "1\rKill\r";
  EXPECT_EQ(form(a.keys_until_path(), con), 3);
  EXPECT_EQ(con->row(18), " Enter Option and Access Level for Override:");
  EXPECT_EQ(con->row(19),
            ended_over(" An override needs a type and an access level"));
}

TEST_F(AreaForm, MessagesToKeepAndTheDaysTakeDigitsOnly) {
  const std::string refusal = " Enter a number";
  scripted_console *con;
  fresh();
  answers a;
  a.keep = "abc\r5x\r 5\r200\r";
  a.other = "8\r";
  a.followups = "\rtwo\r14\r";
  ASSERT_EQ(form(a.all(), con), -1);
  EXPECT_EQ(base.renum_max, "200");
  EXPECT_EQ(tempp.days, "14");
  const std::string &t = con->transcript();
  EXPECT_NE(
      t.find("abc\n" + refusal + "5x\n" + refusal + " 5\n" + refusal + "200\n"),
      std::string::npos);
  // An empty number of days is refused as a word is.
  EXPECT_NE(t.find("Renum: \n" + refusal + "two\n" + refusal + "14\n"),
            std::string::npos)
      << t;
  EXPECT_EQ(con->row(14), " Messages to Keep     : 200");
  EXPECT_EQ(con->row(15).substr(0, 24), " Format of Base       : ");

  // A default that is not a number is shown and, taken, refused.
  fresh();
  base.renum_max = "lots";
  a = answers{};
  a.keep = "\r";
  EXPECT_EQ(form(a.type + a.tag + a.name + a.access + a.keys + a.info +
                     a.attrib + a.keep,
                 con),
            3);
  EXPECT_NE(con->transcript().find(": \nlots\n" + refusal), std::string::npos);
  EXPECT_EQ(con->row(14), " Messages to Keep     :");
  EXPECT_EQ(con->row(15), ended_over(refusal));

  // A number default is taken as before.
  fresh();
  base.renum_max = "300";
  a.keep = "\r";
  ASSERT_EQ(form(a.all(), con), -1);
  EXPECT_EQ(base.renum_max, "300");
}

TEST_F(AreaForm, ATagDefinedAlreadyIsNotedRightAboveTheQuestion) {
  fresh();
  knows("areas.ctl", file_kind::area_control, "TESTECHO", true);
  knows("other.ctl", file_kind::area_control, "OTHER");
  knows("fido/squish.cfg", file_kind::squish_cfg, "TESTECHO");
  scripted_console *con;
  ASSERT_EQ(form(answers{}.all(), con), -1);
  EXPECT_EQ(con->row(17), " Path                 : C:\\MSGS");
  EXPECT_EQ(con->row(18), "");
  EXPECT_EQ(con->row(19), " Note: TESTECHO is already defined in " +
                              shown_name("fido/squish.cfg"));
  EXPECT_EQ(con->row(20), " Note: the area name TESTECHO is already used in " +
                              shown_name("areas.ctl"));
  EXPECT_EQ(con->row(21), "Are the above values correct? y");

  // N asks the form again; a tag defined nowhere gets no note.
  fresh();
  knows("areas.ctl", file_kind::area_control, "TESTECHO");
  answers first, second;
  first.confirm = "n";
  second.tag = "elsewhere\r";
  ASSERT_EQ(form(first.all() + second.all(), con), -1);
  EXPECT_EQ(con->row(8), " Echo Tag             : elsewhere");
  EXPECT_EQ(con->row(18), "");
  EXPECT_EQ(con->row(19), "Are the above values correct? y");
  EXPECT_EQ(con->row(20), "");
}

TEST(DefaultHint, ShowsAtTheHintPositionAndClearsWithoutMovingTheCursor) {
  reset_state();
  scripted_console con("");
  x1 = 1;
  y1 = 5;
  console_move(25, 10);
  show_default_hint();
  EXPECT_EQ(con.row(5),
            " Press RETURN to use the default value given TOLLIVAN.CFG");
  EXPECT_EQ(con.col(), 25);
  EXPECT_EQ(con.row(), 10);
  console_move(30, 12);
  clear_default_hint();
  EXPECT_EQ(con.row(5), "");
  EXPECT_EQ(con.col(), 30);
  EXPECT_EQ(con.row(), 12);
}

TEST(DefaultHint, OnTheLastTwoRowsItsLineFeedsScrollTheScreen) {
  reset_state();
  scripted_console con("");
  console_write("top");
  x1 = 1;
  y1 = 24;
  console_move(3, 20);
  show_default_hint();
  EXPECT_EQ(con.row(23), // row 24 moved up by one
            " Press RETURN to use the default value given TOLLIVAN.CFG");
  EXPECT_EQ(con.row(1), "");
  EXPECT_EQ(con.col(), 3);
  EXPECT_EQ(con.row(), 20);
}

} // namespace
} // namespace tollivan
