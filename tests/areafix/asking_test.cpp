// The lines of a request: the commands --ask takes and refuses, the echoes
// a stored request of ours asks for, the requests of ours known by their
// sender and addresses, and the MSGID each one carries.
#include "areafix/asking.h"
#include "areafix/clock.h"
#include "areafix/request.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace tollivan {

void PrintTo(const asked_tag &t, std::ostream *os) { *os << t.sign << t.tag; }

namespace {

TEST(AskCommand, TakesTheRobotsCommandsInUpperCase) {
  const std::pair<const char *, const char *> taken[] = {
      {"%LIST", "%LIST"},
      {"%query", "%QUERY"},
      {"%Linked", "%LINKED"},
      {"%UNLINKED", "%UNLINKED"},
      {"%avail", "%AVAIL"},
      {"%HELP", "%HELP"},
      {"+fido.sysop", "+FIDO.SYSOP"},
      {"-RU.LINUX", "-RU.LINUX"},
      {"+RU.*", "+RU.*"},
      {"-su.gen?ral", "-SU.GEN?RAL"},
      {"+A.B-C_D$E!", "+A.B-C_D$E!"},
  };
  for (auto [word, line] : taken) {
    ask_line l = ask_command(word);
    EXPECT_EQ(l.line, line) << word;
    EXPECT_EQ(l.refusal, "") << word;
  }
}

TEST(AskCommand, RefusesAnythingElseAndSaysWhy) {
  const std::string commands = "%LIST, %QUERY, %LINKED, %UNLINKED, %AVAIL, "
                               "%HELP, +TAG or -TAG";
  const std::string no_command =
      "no command the robots take (" + commands + ")";
  const std::string neither =
      "neither a command nor +TAG or -TAG (" + commands + ")";
  const std::string no_tag =
      "not an echo tag: 1 to 30 letters, digits and punctuation (* and ? as "
      "masks), without blanks, slashes or ; % \" ` [ ]";
  const std::pair<std::string, std::string> refused[] = {
      {"%FOO", no_command},     {"%LIST RU.*", no_command},
      {"%RESCAN", no_command},  {"%", no_command},
      {"FIDO.SYSOP", neither},  {"+", neither},
      {"-", neither},           {"", neither},
      {"~FIDO.SYSOP", neither}, {"+BAD;TAG", no_tag},
      {"+TWO WORDS", no_tag},   {"+A/B", no_tag},
      {"+--X", no_tag},         {"+" + std::string(31, 'A'), no_tag},
      {"-RU.\x01", no_tag},
  };
  for (const auto &[word, why] : refused) {
    ask_line l = ask_command(word);
    EXPECT_EQ(l.line, "") << word;
    EXPECT_EQ(l.refusal, why) << word;
  }
  EXPECT_EQ(ask_command("+" + std::string(30, 'A')).refusal, "");
}

TEST(AskedTags, PlusMinusAndBareTagsUpToTheTearLine) {
  std::string text = "FIDO_SYSOP\r+ru.linux\r-SU.GENERAL\r%LIST\r+RU.*\r"
                     "+two words\r\r  -padded  \r--- Tollivan .010\r"
                     "+AFTER.TEAR\r";
  EXPECT_EQ(asked_tags(text), (std::vector<asked_tag>{{'+', "FIDO_SYSOP"},
                                                      {'+', "RU.LINUX"},
                                                      {'-', "SU.GENERAL"},
                                                      {'-', "PADDED"}}));
  EXPECT_EQ(asked_tags("A\nB\r\nC"),
            (std::vector<asked_tag>{{'+', "A"}, {'+', "B"}, {'+', "C"}}));
  EXPECT_TRUE(asked_tags("%QUERY\r\r---\r+A\r").empty());
}

// Our request from 2:5020/9999 (entry 1) to its hub 2:5020/1, as the
// message base reads it back.
stored_text request_of(const std::string &from, NETADDR orig, NETADDR dest,
                       bool intl) {
  stored_text m;
  m.from = from;
  m.to = "AreaFix";
  m.subject = "SECRET";
  m.date = "04 Jan 27  15:48:02";
  m.orig = orig;
  m.dest = dest;
  m.intl = intl;
  m.kludges = {"INTL 2:5020/1 2:5020/9999", "MSGID: 2:5020/9999 2cc8f719",
               "PID: Tollivan"};
  m.text = "+FIDO.SYSOP\r-RU.LINUX\r\r--- Tollivan .010\r";
  return m;
}

TEST(OwnRequests, KnownByTheirSenderAndAddressesWhateverTheirFlags) {
  std::vector<uplink> uplinks{{0, {1, 234, 56, 0, {}}, {1, 234, 1, 0, {}}},
                              {1, {2, 5020, 9999, 0, {}}, {2, 5020, 1, 0, {}}}};
  NETADDR us{2, 5020, 9999, 0}, hub{2, 5020, 1, 0};
  stored_text m = request_of("Tollivan", us, hub, true);
  m.attr = 0x0008 | 0x0080; // Sent, Kill/Sent
  std::optional<own_request> r = own_request_of(m, uplinks, "tollivan");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->entry, 1);
  EXPECT_EQ(r->msgid, "2:5020/9999 2cc8f719");
  EXPECT_EQ(r->date, (reply_date{2027, 1, 4, 15, 48, 2}));
  EXPECT_EQ(r->tags,
            (std::vector<asked_tag>{{'+', "FIDO.SYSOP"}, {'-', "RU.LINUX"}}));

  struct {
    const char *what;
    stored_text m;
  } others[] = {
      {"another sender", request_of("Sysop", us, hub, true)},
      {"the reply's way", request_of("Tollivan", hub, us, true)},
      {"another hub", request_of("Tollivan", us, {2, 5020, 2, 0}, true)},
  };
  for (const auto &o : others)
    EXPECT_FALSE(own_request_of(o.m, uplinks, "Tollivan")) << o.what;
  // Without INTL the message stays within one zone, as a reply does.
  stored_text zoneless =
      request_of("Tollivan", {0, 5020, 9999, 0}, {0, 5020, 1, 0}, false);
  EXPECT_TRUE(own_request_of(zoneless, uplinks, "Tollivan"));
  uplinks[1].hub.zone = 3;
  EXPECT_FALSE(own_request_of(zoneless, uplinks, "Tollivan"));
}

TEST(RequestRecords, ARecordReadsBackAsTheRequestOfItsEntry) {
  own_request r;
  r.entry = 1;
  r.date = {2027, 1, 4, 15, 48, 2};
  r.msgid = "2:5020/9999 6b3bbe5e";
  r.number = 8;
  r.tags = {{'+', "FIDO.SYSOP"}, {'-', "RU.LINUX"}};
  const std::string text = record_text(r, "2:5020/9999", "2:5020/1");
  EXPECT_EQ(text, "tollivan request 1\n"
                  "node 2:5020/9999\n"
                  "hub 2:5020/1\n"
                  "date 2027-01-04 15:48:02\n"
                  "msgid 2:5020/9999 6b3bbe5e\n"
                  "number 8\n"
                  "+FIDO.SYSOP\n"
                  "-RU.LINUX\n"
                  "end\n");
  // The entry is found by its addresses, wherever it stands now.
  std::vector<uplink> uplinks{{0, {1, 234, 56, 0, {}}, {1, 234, 1, 0, {}}},
                              {4, {2, 5020, 9999, 0, {}}, {2, 5020, 1, 0, {}}}};
  std::optional<own_request> back = request_of_record(text, uplinks);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->entry, 4);
  EXPECT_EQ(back->date, r.date);
  EXPECT_EQ(back->msgid, r.msgid);
  EXPECT_EQ(back->number, 8u);
  EXPECT_EQ(back->tags, r.tags);
  EXPECT_EQ(back->file, "");

  std::string crlf;
  for (char c : text)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(request_of_record(crlf, uplinks));
  const std::pair<const char *, std::string> others[] = {
      {"cut short", text.substr(0, text.size() - 4)},
      {"another form", "tollivan request 2" + text.substr(18)},
      {"an entry no longer there", record_text(r, "2:5020/9999", "2:5020/2")},
      {"an unknown line", text.substr(0, text.size() - 4) + "what\nend\n"},
      {"an empty line", text.substr(0, text.size() - 4) + "\nend\n"},
      {"a date that is none",
       record_text({1, {2027, 13, 4, 15, 48, 2}, "x", {}, "", 1}, "2:5020/9999",
                   "2:5020/1")},
      {"nothing", ""},
  };
  for (const auto &[what, bad] : others)
    EXPECT_FALSE(request_of_record(bad, uplinks)) << what;
}

TEST(MsgId, OurAddressAndTheSecondsOfTheClockInEightHexDigits) {
  EXPECT_EQ(msgid_serial(october_25_1993()), 0x2ccbdcb9u);
  std::tm epoch{};
  epoch.tm_year = 70;
  epoch.tm_mday = 1;
  EXPECT_EQ(msgid_serial(epoch), 0u);
  std::tm leap{};
  leap.tm_year = 100; // 29 February 2000, 23:59:59
  leap.tm_mon = 1;
  leap.tm_mday = 29;
  leap.tm_hour = 23;
  leap.tm_min = 59;
  leap.tm_sec = 59;
  EXPECT_EQ(msgid_serial(leap), 951868799u);
  const std::pair<const char *, const char *> cases[] = {
      {"1:234/56", "1:234/56 0000002a"},
      {"1:234/56.0", "1:234/56 0000002a"},
      {"2:250/10.5", "2:250/10.5 0000002a"},
      {"2:5020/9999.1@fidonet", "2:5020/9999.1@fidonet 0000002a"},
  };
  for (auto [address, id] : cases)
    EXPECT_EQ(msgid_text(address, 42), id) << address;
  EXPECT_EQ(msgid_text("1:234/56", 0xfedcba98u), "1:234/56 fedcba98");
}

} // namespace
} // namespace tollivan
