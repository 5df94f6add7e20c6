// The stored request, byte for byte, and every way it is refused.
#include "areafix/clock.h"
#include "areafix/request.h"
#include "console/script.h"
#include "model/model.h"
#include "run/run.h"
#include "scratch.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <tuple>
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

// The header's names and date text for the request of the tests.
const std::string header_names = pad("Tollivan", 36) + pad("AreaFix", 36) +
                                 pad("SECRET", 72) +
                                 pad("25 Oct 93  14:03:36", 20);
// The two stamps: 25 Oct 1993 is 0x1b59, 14:03:36 is 0x7072; none arrived.
const std::string stamps = bytes({0x59, 0x1b, 0x72, 0x70, 0, 0, 0, 0});
// The MSGID of a request from `address` with a serial in hex, and the PID.
// The clock's time, 25 Oct 1993 14:03:37, is the serial 2ccbdcb9; each
// further request of a run takes the next.
std::string ids(const std::string &address, const std::string &serial) {
  return "\x01MSGID: " + address + " " + serial + "\r\x01PID: Tollivan\r";
}
const std::string pid = ids("1:234/56", "2ccbdcb9");
const std::string body = "FIDO_SYSOP\r\r--- Tollivan .010\r";

// The request for the area in `base`, as the closing menu stores it.
bool write_netmail_message() {
  return write_request({std::string(trim(base.msgname.view()))});
}

// A scratch current directory with an empty netmail folder, the clock on
// 25 October 1993 14:03:37, and an area FIDO_SYSOP for 1:234/56.
class Request : public ::testing::Test, protected scratch_dir {
protected:
  void SetUp() override {
    fs::create_directory("netmail");
    reset_state();
    message_clock = october_25_1993;
    base.msgname = "FIDO_SYSOP";
    base.netpath = "NETMAIL/"; // as the loader gives it back
    tempp.origin = "0";
    fido[0].node = "1:234/56";
    fido[0].hub = "1:234/1";
    fido[0].name = "AreaFix";
    fido[0].password = "SECRET";
  }
  void TearDown() override { message_clock = local_now; }

  static std::vector<std::string> stored() { return names("netmail"); }
};

TEST_F(Request, WithinZoneOneWithoutFlagsHoldsHeaderPidAndText) {
  scripted_console con("");
  write_netmail_message();
  EXPECT_EQ(stored(), std::vector<std::string>{"1.msg"});
  EXPECT_EQ(read("netmail/1.msg"),
            header_names + bytes({0, 0, 1, 0, 56, 0, 0, 0, 234, 0, 234, 0}) +
                stamps + bytes({0, 0, 0x01, 0x01, 0, 0}) + pid + body);
  EXPECT_EQ(con.transcript(), "\n Stored as NETMAIL/1.msg\n");
  EXPECT_EQ(fido[0].node, "1:234/56.0");
  EXPECT_EQ(fido[0].hub, "1:234/1.0");
}

TEST_F(Request, FromAPointInZoneTwoNamesTheZonesAndThePoint) {
  scripted_console con("");
  fido[0].node = "2:250/10.5";
  fido[0].hub = "2:250/1";
  write_netmail_message();
  // Times read holds the point, cost its complement.
  EXPECT_EQ(read("netmail/1.msg"),
            header_names +
                bytes({5, 0, 1, 0, 10, 0, 0xfa, 0xff, 250, 0, 250, 0}) +
                stamps + bytes({0, 0, 0x01, 0x01, 0, 0}) +
                "\x01INTL 2:250/1 2:250/10\r\x01"
                "FMPT 5\r" +
                ids("2:250/10.5", "2ccbdcb9") + body);
}

TEST_F(Request, BetweenZonesEitherWayTheIntlLineNamesBoth) {
  struct {
    const char *node, *hub, *control, *serial;
  } cases[] = {
      {"2:250/10", "1:234/1", "\x01INTL 1:234/1 2:250/10\r", "2ccbdcb9"},
      {"1:234/56", "2:250/1", "\x01INTL 2:250/1 1:234/56\r", "2ccbdcba"},
  };
  for (const auto &c : cases) {
    fs::remove_all("netmail");
    fs::create_directory("netmail");
    fido[0].node = c.node;
    fido[0].hub = c.hub;
    scripted_console con("");
    write_netmail_message();
    // The control lines follow the header of 190 bytes.
    EXPECT_EQ(read("netmail/1.msg").substr(190),
              std::string(c.control) + ids(c.node, c.serial) + body)
        << c.node << " to " << c.hub;
  }
}

TEST_F(Request, AHubInAnotherNetGetsItsOwnNetAndOursStaysOurs) {
  scripted_console con("");
  fido[0].hub = "1:5020/1";
  write_netmail_message();
  // Origin net 234, destination net 5020 (0x139c).
  EXPECT_EQ(read("netmail/1.msg").substr(164, 12),
            bytes({0, 0, 1, 0, 56, 0, 0, 0, 234, 0, 0x9c, 0x13}));
}

TEST_F(Request, ToAHubWithAPointAndWithFlags) {
  const std::tuple<const char *, std::uint16_t, const char *> cases[] = {
      {"", 0x0101, "2ccbdcb9"},
      {"C", 0x0103, "2ccbdcba"},
      {"HK", 0x0381, "2ccbdcbb"},
      {"hck", 0x0383, "2ccbdcbc"}};
  for (const auto &[flags, attr, serial] : cases) {
    fs::remove_all("netmail");
    fs::create_directory("netmail");
    fido[0].hub = "1:234/1.3";
    fido[0].flags = flags;
    scripted_console con("");
    write_netmail_message();
    EXPECT_EQ(read("netmail/1.msg"),
              header_names + bytes({0, 0, 1, 0, 56, 0, 0, 0, 234, 0, 234, 0}) +
                  stamps +
                  bytes({0, 0, static_cast<unsigned char>(attr & 0xff),
                         static_cast<unsigned char>(attr >> 8), 0, 0}) +
                  "\x01TOPT 3\r" + ids("1:234/56", serial) + body)
        << flags;
  }
}

TEST_F(Request, TheEntryOfTheAreasOriginIsUsed) {
  total_aka = 1;
  fido[1].node = "1:234/56.7";
  fido[1].hub = "1:234/2";
  fido[1].name = "Raid";
  fido[1].password = "OTHER";
  tempp.origin = "1";
  base.msgname = "  ASIAN_LINK  ";
  scripted_console con("");
  write_netmail_message();
  std::string file = read("netmail/1.msg");
  EXPECT_EQ(file.substr(36, 36), pad("Raid", 36));
  EXPECT_EQ(file.substr(72, 72), pad("OTHER", 72));
  EXPECT_EQ(file.substr(164, 12),
            bytes({7, 0, 2, 0, 56, 0, 0xf8, 0xff, 234, 0, 234, 0}));
  EXPECT_EQ(file.substr(190), "\x01"
                              "FMPT 7\r" +
                                  ids("1:234/56.7", "2ccbdcb9") +
                                  "ASIAN_LINK\r\r--- Tollivan .010\r");
  EXPECT_EQ(fido[0].node, "1:234/56"); // the primary entry stays as it was
}

TEST_F(Request, NumbersFollowTheDirectoryAndASecondRequestTakesTheNext) {
  for (int n = 1; n <= 12; ++n)
    std::ofstream("netmail/" + std::to_string(n) + ".MSG") << "old";
  scripted_console con("");
  write_netmail_message();
  base.msgname = "SECOND";
  write_netmail_message();
  EXPECT_EQ(read("netmail/13.msg").substr(190), pid + body);
  EXPECT_EQ(read("netmail/14.msg").substr(164, 12),
            bytes({0, 0, 1, 0, 56, 0, 0, 0, 234, 0, 234, 0}));
  EXPECT_EQ(read("netmail/14.msg").substr(190),
            ids("1:234/56", "2ccbdcba") + "SECOND\r\r--- Tollivan .010\r");
  EXPECT_EQ(read("netmail/12.MSG"), "old");
}

TEST_F(Request, NamesBeyondTheNumbersAreNoMessagesAndTheLastNumberEndsIt) {
  std::ofstream("netmail/99999999999.msg") << "not ours";
  std::ofstream("netmail/4294967296.msg") << "not ours";
  scripted_console con("");
  EXPECT_TRUE(write_netmail_message());
  EXPECT_EQ(read("netmail/1.msg").substr(190), pid + body);

  std::ofstream("netmail/4294967295.msg") << "the last";
  EXPECT_FALSE(write_netmail_message());
  EXPECT_EQ(run_status(), 5);
  EXPECT_EQ(con.transcript(),
            "\n Stored as NETMAIL/1.msg\n"
            "\n\nCan't Write NetMail Message, message not written\n"
            "No message number left in NETMAIL/\n");
  EXPECT_EQ(stored(),
            (std::vector<std::string>{"1.msg", "4294967295.msg",
                                      "4294967296.msg", "99999999999.msg"}));
  EXPECT_EQ(read("netmail/4294967295.msg"), "the last");
}

TEST_F(Request, ANameTakenByNoMessageEndsTheNumberingAtOnce) {
  // A NUL cuts every name to the folder itself, which exists: that is no
  // message, so no second number is tried.
  base.netpath = std::string_view("netmail/\0x/", 11);
  scripted_console con("");
  EXPECT_FALSE(write_netmail_message());
  EXPECT_EQ(run_status(), 5);
#ifndef _WIN32 // Windows already refuses the name when the message is made
  EXPECT_TRUE(con.transcript().starts_with(
      "\n\nCan't Write NetMail Message, message not written\n"))
      << con.transcript();
#endif
  EXPECT_TRUE(con.transcript().ends_with(": File exists\n"))
      << con.transcript();
  EXPECT_TRUE(stored().empty());
}

const std::string not_enough =
    "\n\n There is not enough information to create the NetMail message"
    "\n please make sure ALL pertinent fields have been filled in\n\n";

TEST_F(Request, AnIncompleteRequestEndsWithItsTextAndStoresNothing) {
  const std::pair<const char *, std::function<void()>> cases[] = {
      {"no echo tag", [] { base.msgname = ""; }},
      {"no To: name", [] { fido[0].name = ""; }},
      {"no password", [] { fido[0].password = ""; }},
      {"own without :", [] { fido[0].node = "1.234/56"; }},
      {"own without /", [] { fido[0].node = "1:234.56"; }},
      {"hub without :", [] { fido[0].hub = "234/1"; }},
      {"hub without /", [] { fido[0].hub = "1:234"; }},
      {"no netmail path", [] { base.netpath = ""; }},
      {"origin past the AKAs", [] { tempp.origin = "3"; }},
  };
  for (const auto &[what, spoil] : cases) {
    SetUp();
    spoil();
    scripted_console con("");
    EXPECT_FALSE(write_netmail_message()) << what;
    EXPECT_EQ(run_status(), 5) << what;
    EXPECT_EQ(con.transcript(), not_enough) << what;
    EXPECT_TRUE(stored().empty()) << what;
    TearDown();
  }
  SetUp(); // for the fixture's own TearDown
}

TEST_F(Request, AMissingNetmailDirectoryIsNotCreated) {
  base.netpath = "OUTBOUND\\";
  scripted_console con("");
  EXPECT_FALSE(write_netmail_message());
  EXPECT_EQ(run_status(), 5);
  EXPECT_EQ(con.transcript(),
            "\n\nCan't Open NetMail Area, message not written\n"
            "OUTBOUND\\: No such file or directory\n");
  EXPECT_FALSE(fs::exists("outbound"));
  EXPECT_FALSE(fs::exists("OUTBOUND\\"));
}

TEST_F(Request, ADirectoryThatTakesNoNewFileEndsWithItsText) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: /proc, where no file can be created";
#endif
  if (!fs::is_directory("/proc/self"))
    GTEST_SKIP() << "needs /proc, where no file can be created";
  base.netpath = "/PROC/";
  scripted_console con("");
  EXPECT_FALSE(write_netmail_message());
  EXPECT_EQ(run_status(), 5);
  EXPECT_TRUE(con.transcript().starts_with(
      "\n\nCan't Open NetMail Message, message not written\n/PROC/: "))
      << con.transcript();
}

TEST_F(Request, AWriteThatFailsLeavesNoHalfMessage) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: the fault comes from a file-size limit";
#else
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = 100;
  scripted_console con("");
  ::setrlimit(RLIMIT_FSIZE, &small);
  bool stored_it = write_netmail_message();
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  EXPECT_FALSE(stored_it);
  EXPECT_EQ(run_status(), 5);
  // The journal's record of the request could not be written either.
  EXPECT_EQ(con.transcript(),
            "\n Note: the run journal does not keep this request: File too "
            "large\n\nCan't Write NetMail Message, message not written\n"
            "NETMAIL/: File too large\n");
  EXPECT_TRUE(stored().empty());
#endif
}

} // namespace
} // namespace tollivan
