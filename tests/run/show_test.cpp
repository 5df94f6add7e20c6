// A stored message as --show and a dry run print it, and which messages
// count as requests of ours, whose subject is the uplink's password.
#include "areafix/request.h"
#include "model/model.h"
#include "msgbase/msgapi.h"
#include "run/show.h"

#include <gtest/gtest.h>

#include <string>

namespace tollivan {
namespace {

std::tm october_25_1993() {
  std::tm t{};
  t.tm_year = 93;
  t.tm_mon = 9;
  t.tm_mday = 25;
  t.tm_hour = 14;
  t.tm_min = 3;
  t.tm_sec = 37;
  return t;
}

template <std::size_t N>
void put(std::array<char, N> &field, std::string_view s) {
  field = {};
  std::copy(s.begin(), s.end(), field.begin());
}

// A message as a robot writes one, read back from its bytes.
stored_text message(std::string_view from, std::string_view to, NETADDR orig,
                    NETADDR dest, std::string_view text,
                    std::string_view ctrl = "") {
  XMSG m{};
  put(m.from, from);
  put(m.to, to);
  put(m.subj, "Areafix reply: node change request");
  put(m.ftsc_date, "04 Jan 26  18:13:04");
  m.orig = orig;
  m.dest = dest;
  m.attr = MSGPRIVATE | MSGKILL | MSGLOCAL;
  result<stored_text> r = parse_stored_message(message_bytes(m, text, ctrl, 1));
  EXPECT_TRUE(r.ok());
  return r.ok() ? *r : stored_text{};
}

TEST(ShowMessage, AReplyWithItsAddressesKludgesAndText) {
  stored_text m = message(
      "AreaFix", "Tollivan", {2, 5020, 1, 0}, {2, 5020, 9999, 1},
      "FIDO.TEST added\r\x1b[2Jx\r\nBAD.ECHO not found\n\r--- hpt areafix\r",
      "\x01MSGID: 2:5020/1 0000abcd\x01PID: hpt/lnx 1.9");
  EXPECT_EQ(message_text(m, false),
            "From    : AreaFix, 2:5020/1\n"
            "To      : Tollivan, 2:5020/9999.1\n"
            "Date    : 04 Jan 26  18:13:04\n"
            "Subject : Areafix reply: node change request\n"
            "Flags   : Private Kill/Sent Local\n"
            "^AINTL 2:5020/9999 2:5020/1\n"
            "^ATOPT 1\n"
            "^AMSGID: 2:5020/1 0000abcd\n"
            "^APID: hpt/lnx 1.9\n"
            "\n"
            "FIDO.TEST added\n"
            "?[2Jx\n"
            "BAD.ECHO not found\n"
            "\n"
            "--- hpt areafix\n");
}

TEST(ShowMessage, OurRequestWithItsPasswordMasked) {
  reset_state();
  message_clock = october_25_1993;
  fidonet e{};
  e.node = "1:234/56";
  e.hub = "1:234/1";
  e.name = "AreaFix";
  e.password = "SECRET";
  e.flags = "c";
  std::string tags[] = {"TESTECHO", "OTHER"};
  result<stored_text> m =
      parse_stored_message(request_messages(e, tags, "John Doe", 42)[0]);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(message_text(*m, true), "From    : John Doe, 234/56\n"
                                    "To      : AreaFix, 234/1\n"
                                    "Date    : 25 Oct 93  14:03:36\n"
                                    "Subject : ********\n"
                                    "Flags   : Private Crash Local\n"
                                    "^AMSGID: 1:234/56 0000002a\n"
                                    "^APID: Tollivan\n"
                                    "\n"
                                    "TESTECHO\n"
                                    "OTHER\n"
                                    "\n"
                                    "--- Tollivan .010\n");
  message_clock = local_now;
}

TEST(ShowMessage, ARequestOfOursIsToldByItsRobotOrItsHub) {
  struct {
    const char *what, *from_name; // the configuration's From; "" for none
    bool entries;
    std::string from, to;
    NETADDR dest;
    bool ours;
  } cases[] = {
      {"to the robot", "", true, "Tollivan", "AreaFix", {2, 5020, 1, 0}, true},
      {"to the robot, any letter case",
       "",
       true,
       "Someone",
       "areafix",
       {1, 1, 1, 0},
       true},
      {"from us to a hub",
       "",
       true,
       "Tollivan",
       "Robot",
       {2, 5020, 1, 0},
       true},
      {"from us to a hub in another zone",
       "",
       true,
       "Tollivan",
       "Robot",
       {3, 5020, 1, 0},
       false},
      {"the robot's reply",
       "",
       true,
       "AreaFix",
       "Tollivan",
       {2, 5020, 9999, 0},
       false},
      {"from someone else to the hub",
       "",
       true,
       "Sysop",
       "Robot",
       {2, 5020, 1, 0},
       false},
      {"from our own From name to the hub",
       "John Doe",
       true,
       "John Doe",
       "Robot",
       {2, 5020, 1, 0},
       true},
      {"from Tollivan, another From configured",
       "John Doe",
       true,
       "Tollivan",
       "Robot",
       {2, 5020, 1, 0},
       false},
      {"no configuration: from us",
       "",
       false,
       "Tollivan",
       "Robot",
       {9, 9, 9, 0},
       true},
      {"no configuration: to AreaFix",
       "",
       false,
       "Sysop",
       "AreaFix",
       {9, 9, 9, 0},
       true},
      {"no configuration: a reply",
       "",
       false,
       "AreaFix",
       "Tollivan",
       {9, 9, 9, 0},
       false},
  };
  for (auto &c : cases) {
    reset_state();
    settings.from = c.from_name;
    if (c.entries) {
      fido[0].node = "2:5020/9999";
      fido[0].hub = "2:5020/1";
      fido[0].name = "AreaFix";
    }
    EXPECT_EQ(
        our_request(message(c.from, c.to, {2, 5020, 9999, 0}, c.dest, "x\r")),
        c.ours)
        << c.what;
  }
}

} // namespace
} // namespace tollivan
