// tollivan --ask: the request stored byte for byte under the test clock,
// the entry --aka picks, and every refusal before anything is written.
#include "areafix/clock.h"
#include "areafix/request.h"
#include "model/model.h"
#include "run/run.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace tollivan {
namespace {

std::string pad(const std::string &s, std::size_t width) {
  std::string out = s;
  out.resize(width, '\0');
  return out;
}

std::string bytes(std::initializer_list<unsigned char> b) {
  return std::string(b.begin(), b.end());
}

const std::string config = "NetPath netmail/\r\n"
                           "Address 1:234/56 1:234/1 AreaFix SECRET\r\n"
                           "Aka01 2:5020/9999.3 2:5020/1 areamgr OTHER H\r\n";

// What a run printed and the status it ended with.
struct asked {
  int status;
  std::string out, err;
};

class Ask : public ::testing::Test, protected scratch_dir {
protected:
  void SetUp() override {
    reset_state();
    message_clock = october_25_1993;
    write("tollivan.cfg", config);
    fs::create_directory("netmail");
  }
  void TearDown() override { message_clock = local_now; }

  static asked ask(const std::vector<std::string> &commands, int entry = 0) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = ask_run(commands, entry);
    std::string out = testing::internal::GetCapturedStdout();
    return {status, out, testing::internal::GetCapturedStderr()};
  }
};

TEST_F(Ask, EachCommandALineOfOneRequestStoredAsTheAreaRequestsAre) {
  asked a = ask({"%list", "%QUERY", "%linked", "%UNLINKED", "%AVAIL", "%Help",
                 "+fido.sysop", "-RU.*", "+SU.GEN?RAL"});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, " Stored as netmail/1.msg\n");
  EXPECT_EQ(a.err, "");
  EXPECT_EQ(names("netmail"), std::vector<std::string>{"1.msg"});
  // From Tollivan at 1:234/56 to AreaFix at 1:234/1, the password as the
  // subject; 25 Oct 1993 14:03:36 (0x1b59, 0x7072); Private and Local.
  EXPECT_EQ(
      read("netmail/1.msg"),
      pad("Tollivan", 36) + pad("AreaFix", 36) + pad("SECRET", 72) +
          pad("25 Oct 93  14:03:36", 20) +
          bytes({0,    0,    1,    0, 56, 0, 0, 0, 234, 0,    234,  0, 0x59,
                 0x1b, 0x72, 0x70, 0, 0,  0, 0, 0, 0,   0x01, 0x01, 0, 0}) +
          "\x01MSGID: 1:234/56 2ccbdcb9\r\x01PID: Tollivan\r"
          "%LIST\r%QUERY\r%LINKED\r%UNLINKED\r%AVAIL\r%HELP\r"
          "+FIDO.SYSOP\r-RU.*\r+SU.GEN?RAL\r\r--- Tollivan .010\r");
}

TEST_F(Ask, AkaPicksTheEntryItsNameItsPasswordAndItsFlags) {
  asked a = ask({"-FIDO.SYSOP"}, 1);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, " Stored as netmail/1.msg\n");
  // From the point 2:5020/9999.3 to 2:5020/1: INTL and FMPT; Hold.
  EXPECT_EQ(read("netmail/1.msg"),
            pad("Tollivan", 36) + pad("areamgr", 36) + pad("OTHER", 72) +
                pad("25 Oct 93  14:03:36", 20) +
                bytes({3,    0,    1,    0,    0x0f, 0x27, 0xfc, 0xff, 0x9c,
                       0x13, 0x9c, 0x13, 0x59, 0x1b, 0x72, 0x70, 0,    0,
                       0,    0,    0,    0,    0x01, 0x03, 0,    0}) +
                "\x01INTL 2:5020/1 2:5020/9999\r\x01"
                "FMPT 3\r\x01MSGID: 2:5020/9999.3 2ccbdcb9\r\x01PID: Tollivan\r"
                "-FIDO.SYSOP\r\r--- Tollivan .010\r");
}

TEST_F(Ask, ASecondRequestWithinTheSecondTakesTheNextSerial) {
  ask({"%QUERY"});
  ask({"%LIST"});
  EXPECT_EQ(read("netmail/2.msg").substr(190, 25),
            "\x01MSGID: 1:234/56 2ccbdcba");
}

// Each message stored is recorded in the state folder, as the status view
// reads it once the tosser has sent the message.
TEST_F(Ask, EachRequestIsRecordedInTheStateFolder) {
  ask({"%LIST", "+fido.sysop", "-RU.*", "-SU.GENERAL"});
  EXPECT_EQ(names(state_folder_path()),
            std::vector<std::string>{"request-2ccbdcb9-1"});
  const std::string record = state_folder_path() + "/request-2ccbdcb9-1";
  EXPECT_EQ(read(record), "tollivan request 1\n"
                          "node 1:234/56.0\n"
                          "hub 1:234/1.0\n"
                          "date 1993-10-25 14:03:37\n"
                          "msgid 1:234/56 2ccbdcb9\n"
                          "number 1\n"
                          "+FIDO.SYSOP\n"
                          "-SU.GENERAL\n"
                          "end\n");
#ifndef _WIN32
  EXPECT_EQ(fs::status(record).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
#endif
}

// A serial no record has: one more than the highest of any address. A
// record older than 90 days goes when a new one comes; a younger one stays.
TEST_F(Ask, TheRecordsGiveTheNextSerialAndTheOldOnesGo) {
  fs::create_directories(state_folder_path());
  constexpr std::uint32_t now = 0x2ccbdcb9, day = 86400;
  auto name = [](std::uint32_t serial, int number) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", serial);
    return "request-" + std::string(hex) + "-" + std::to_string(number);
  };
  for (auto [serial, number] :
       {std::pair{now + 100, 7}, std::pair{now - 91 * day, 3},
        std::pair{now - 89 * day, 4}}) {
    write(state_folder_path() + "/" + name(serial, number), "a record");
    fs::permissions(state_folder_path() + "/" + name(serial, number),
                    fs::perms::owner_read | fs::perms::owner_write);
  }
  ask({"%QUERY"});
  EXPECT_EQ(read("netmail/1.msg").substr(190, 25),
            "\x01MSGID: 1:234/56 2ccbdd1e");
  EXPECT_EQ(names(state_folder_path()),
            (std::vector<std::string>{name(now - 89 * day, 4),
                                      name(now + 100, 7), name(now + 101, 1)}));
}

TEST_F(Ask, RefusalsComeFirstAndNothingIsWritten) {
  fs::remove("tollivan.cfg");
  asked a = ask({"%LIST", "%FOO", "FIDO.SYSOP", "+BAD;TAG"});
  EXPECT_EQ(a.status, 64);
  EXPECT_EQ(a.out, "");
  EXPECT_EQ(a.err,
            "tollivan: --ask %FOO: no command the robots take (%LIST, %QUERY, "
            "%LINKED, %UNLINKED, %AVAIL, %HELP, +TAG or -TAG)\n"
            "tollivan: --ask FIDO.SYSOP: neither a command nor +TAG or -TAG "
            "(%LIST, %QUERY, %LINKED, %UNLINKED, %AVAIL, %HELP, +TAG or "
            "-TAG)\n"
            "tollivan: --ask +BAD;TAG: not an echo tag: 1 to 30 letters, "
            "digits and punctuation (* and ? as masks), without blanks, "
            "slashes or ; % \" ` [ ]\n"
            "Try 'tollivan --help'.\n");
  a = ask({});
  EXPECT_EQ(a.status, 64);
  EXPECT_EQ(a.err, "tollivan: --ask needs a command: %LIST, %QUERY, %LINKED, "
                   "%UNLINKED, %AVAIL, %HELP, +TAG or -TAG\n"
                   "Try 'tollivan --help'.\n");
  EXPECT_TRUE(names("netmail").empty());
  EXPECT_EQ(names(), std::vector<std::string>{"netmail"});
}

TEST_F(Ask, WithoutConfigurationOrEntryNothingIsStored) {
  asked a = ask({"%LIST"}, 2);
  EXPECT_EQ(a.status, 5);
  EXPECT_EQ(a.err, "tollivan: There is not enough information to create the "
                   "NetMail message: address entry 2 of TOLLIVAN.CFG needs "
                   "its own and its hub's address, a To: name and a password, "
                   "and TOLLIVAN.CFG a NetPath\n");
  fs::remove("tollivan.cfg");
  a = ask({"%LIST"});
  EXPECT_EQ(a.status, 2);
  EXPECT_EQ(a.out, "");
  const std::string missing = "tollivan: there is no TOLLIVAN.CFG (tollivan "
                              "SETUP makes one).\nLooked for TOLLIVAN.CFG, in "
                              "any letter case, in ";
  EXPECT_EQ(a.err.substr(0, missing.size()), missing);
  EXPECT_TRUE(names("netmail").empty());
}

TEST_F(Ask, AFolderThatIsNotThereIsReportedWithStatus5) {
  fs::remove("netmail");
  asked a = ask({"%LIST"});
  EXPECT_EQ(a.status, 5);
  EXPECT_EQ(a.out, "");
  const std::string said = "tollivan: Can't Open NetMail Area, message not "
                           "written\nnetmail/: ";
  EXPECT_EQ(a.err.substr(0, said.size()), said);
  EXPECT_EQ(a.err.back(), '\n');
}

} // namespace
} // namespace tollivan
