// The replies of the three robots, read from what they wrote: each into its
// kind, its echoes and their states, and the lines not understood counted
// at their places.
#include "areafix/replies.h"
#include "msgbase/msgapi.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tollivan {

// Dates as failures show them.
void PrintTo(const reply_date &d, std::ostream *os) {
  *os << d.year << '-' << d.month << '-' << d.day << ' ' << d.hour << ':'
      << d.minute << ':' << d.second;
}
void PrintTo(const line_at &l, std::ostream *os) {
  *os << "message " << l.message << " line " << l.line;
}

namespace {

const std::string fixtures = TOLLIVAN_REPLIES;

// The header of a stored reply, from the hub 2:5020/1 to us at 2:5020/9999
// unless a test says otherwise; the zones come from INTL, when the body
// has it.
struct header {
  std::string subject;
  std::string from = "AreaFix";
  std::string date = "04 Jan 27  15:48:02";
  std::uint16_t orig_node = 1, dest_node = 9999;
};

void put_text(std::string &out, const std::string &s, std::size_t width) {
  std::string field = s;
  field.resize(width, '\0');
  out += field;
}

void put_word(std::string &out, unsigned w) {
  out += static_cast<char>(w & 0xff);
  out += static_cast<char>(w >> 8 & 0xff);
}

// The 190 bytes of the header; the stamp of 4 Jan 2027 15:48:02.
std::string header_bytes(const header &h) {
  std::string out;
  put_text(out, h.from, 36);
  put_text(out, "John Doe", 36);
  put_text(out, h.subject, 72);
  put_text(out, h.date, 20);
  for (unsigned w : {0u, unsigned{h.dest_node}, unsigned{h.orig_node}, 0u,
                     5020u, 5020u, 0x5e24u, 0x7e01u, 0u, 0u, 0u, 0x0181u, 0u})
    put_word(out, w);
  return out;
}

// A robot's text from a fixture file, in which each CR is a line end and
// 0x01 is written "^A".
std::string body_of(const std::string &name) {
  std::string in = scratch_dir::read(fixtures + "/" + name), out;
  for (std::size_t i = 0; i < in.size(); ++i)
    if (in.compare(i, 2, "^A") == 0) {
      out += '\x01';
      ++i;
    } else {
      out += in[i] == '\n' ? '\r' : in[i];
    }
  return out;
}

const char *name_of(outcome o) {
  switch (o) {
  case outcome::added:
    return "added";
  case outcome::already_linked:
    return "already linked";
  case outcome::forwarded:
    return "forwarded";
  case outcome::not_found:
    return "not found";
  case outcome::no_access:
    return "no access";
  case outcome::unlinked:
    return "unlinked";
  case outcome::not_linked:
    return "not linked";
  case outcome::mandatory:
    return "mandatory";
  case outcome::failed:
    return "failed";
  case outcome::other:
    return "other";
  }
  return "?";
}

// A list as "*TAG description" ('*' linked, else a blank).
std::vector<std::string> shown(const std::vector<listed_area> &list) {
  std::vector<std::string> out;
  for (const listed_area &a : list)
    out.push_back((a.linked ? "*" : " ") + a.tag + " " + a.description);
  return out;
}

// Results as "TAG: state (the robot's words)".
std::vector<std::string> shown(const std::vector<tag_result> &results) {
  std::vector<std::string> out;
  for (const tag_result &t : results)
    out.push_back(t.tag + ": " + name_of(t.status) + " (" + t.words + ")");
  return out;
}

std::vector<std::size_t> lines_of(const reply &r) {
  std::vector<std::size_t> out;
  for (const line_at &l : r.first_not_understood)
    out.push_back(l.line);
  return out;
}

using strings = std::vector<std::string>;
using numbers = std::vector<std::size_t>;

class Replies : public ::testing::Test, protected scratch_dir {
protected:
  // The message stored with `h` and `body`, read back from its file.
  stored_text stored(const header &h, const std::string &body) {
    write("reply.msg", header_bytes(h) + body + std::string(1, '\0'));
    result<stored_text> m = read_stored_message("reply.msg");
    EXPECT_TRUE(m) << m.error().text();
    return m ? *m : stored_text{};
  }
  stored_text fixture(const std::string &name, const std::string &subject,
                      const std::string &from = "AreaFix") {
    return stored({subject, from}, body_of(name));
  }
  reply read(const stored_text &m) { return read_reply(m, uplinks); }

  // Us at 2:5020/9999 with the hub 2:5020/1, as address entry 3.
  std::vector<uplink> uplinks{{3, {2, 5020, 9999, 0, {}}, {2, 5020, 1, 0, {}}}};
};

// hpt's lists: the four flag columns, '*' linked, descriptions wrapped to
// the next line, group lines, the legend and the count; the line whose
// description overwrote its tag is not understood.
TEST_F(Replies, HptListsGiveTheirEchoesAndLinks) {
  const std::string wrapped = "A very long description that will not fit on "
                              "one line together with the tag";
  struct {
    const char *file, *subject;
    reply_kind kind;
    strings list;
    std::size_t stated;
    numbers not_understood;
  } cases[] = {
      {"hpt-list.txt",
       "Areafix reply: list request",
       reply_kind::available,
       {"*FIDO.SYSOP Fido sysops", " LOCAL.RESCAN Squish base",
        " LONG.DESC " + wrapped, "*MAND.AREA Mandatory area",
        "*RU.LINUX Linux discussions in Russian", " SU.GENERAL ",
        "*WO.AREA Write only"},
       8,
       {8}},
      {"hpt-query.txt",
       "Areafix reply: linked request",
       reply_kind::linked,
       {"*FIDO.SYSOP Fido sysops", "*MAND.AREA Mandatory area",
        "*RU.LINUX Linux discussions in Russian", "*WO.AREA Write only"},
       4,
       {}},
      {"hpt-unlinked.txt",
       "Areafix reply: unlinked request",
       reply_kind::unlinked,
       {" LOCAL.RESCAN Squish base", " LONG.DESC " + wrapped, " SU.GENERAL "},
       4,
       {6}},
      {"hpt-list-grouped.txt",
       "Areafix reply: list request",
       reply_kind::available,
       {" NOGRP No group at all", "*A.ONE Area one", " A.THREE Area three",
        " B.TWO Area two", " B.AAA ", " C.FOUR No group desc"},
       6,
       {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    reply r = read(fixture(c.file, c.subject));
    EXPECT_EQ(r.from, robot::hpt);
    EXPECT_EQ(r.entry, 3);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(shown(r.list), c.list);
    EXPECT_EQ(r.stated, c.stated);
    EXPECT_EQ(lines_of(r), c.not_understood);
    EXPECT_EQ(r.not_understood, c.not_understood.size());
    EXPECT_TRUE(r.results.empty());
    EXPECT_FALSE(r.list_masked);
    EXPECT_TRUE(r.complete);
  }
}

TEST_F(Replies, HptListKeepsItsKludgesAndDate) {
  reply r = read(fixture("hpt-list.txt", "Areafix reply: list request"));
  EXPECT_EQ(r.msgid, "2:5020/1 6b3bbde0");
  EXPECT_EQ(r.replied, "2:5020/9999 12345678");
  EXPECT_EQ(r.date, (reply_date{2027, 1, 4, 15, 48, 2}));
  EXPECT_EQ(r.parts, std::vector<std::size_t>{0});
  EXPECT_EQ(r.first_not_understood, (std::vector<line_at>{{0, 8}}));
}

// A description whose first word is too long goes whole to the next line;
// %AVAIL wraps its shorter lines in the same way.
TEST_F(Replies, HptDescriptionsGoOnRightAlignedToColumn78) {
  const std::string word = "\"" + std::string(65, 'X');
  std::string body = "Available areas for 2:5020/9999\r\r"
                     "     WIDE.WORD\r" +
                     std::string(6, ' ') + word +
                     " tail\"\r"
                     "\r 1 area(s) available, 0 area(s) linked\r"
                     "\rAvailable Area List from 2:5020/2:\r\r"
                     " AV.WRAP " +
                     std::string(60, '.') + " \"Alpha\r" +
                     std::string(61, ' ') + "beta gamma delta\"\r" +
                     std::string(77, '-') + "\r";
  reply r = read(stored({"Areafix reply: list request"}, body));
  EXPECT_EQ(shown(r.list), (strings{" WIDE.WORD " + word.substr(1) + " tail",
                                    " AV.WRAP Alpha beta gamma delta"}));
  EXPECT_EQ(r.not_understood, 0u);
}

// %AVAIL: one block per uplink, the tag in column 2.
TEST_F(Replies, HptAvailableListOfTheUplinksUplinks) {
  reply r = read(fixture("hpt-avail.txt", "Areafix reply: available areas"));
  EXPECT_EQ(r.kind, reply_kind::available);
  EXPECT_EQ(shown(r.list),
            (strings{" SHARED.AREA Shared at up1", " UP.AREA Uplink area one",
                     " SHARED.AREA Shared at up2", " UP2.AREA ",
                     " ZZ.AREA a description with  two spaces"}));
  EXPECT_EQ(r.not_understood, 0u);
}

// Node change replies: every status word hpt was seen to write, masks
// apart, and the lines it could not read; the quoted request is not read.
TEST_F(Replies, HptNodeChangesGiveEachTagsState) {
  struct {
    const char *file;
    strings results, masks, refused;
  } cases[] = {
      {"hpt-add.txt",
       {"SU.GENERAL: added (added)",
        "FIDO.SYSOP: already linked (already linked)",
        "NO.SUCH: not found (no uplinks to forward)",
        "PRIV.AREA: no access (no access)",
        "HIDDEN.AREA: not found (not found)", "LOCAL.RESCAN: added (added)",
        "LONG.DESC: added (added)", "NOSPACE.DESC: added (added)"},
       {"RU.*: already linked (already linked)"},
       {}},
      {"hpt-remove.txt",
       {"SU.GENERAL: unlinked (unlinked)", "LONG.DESC: unlinked (unlinked)",
        "NO.SUCH: not found (not found)",
        "MAND.AREA: mandatory (unlink is not possible)"},
       {"XX.*: not found (not found)", "SU.*: not linked (no areas to unlink)"},
       {"%FOO", "+", "- X"}},
      {"hpt-forward.txt",
       {"up.area: forwarded (request forwarded)",
        "NOT.THERE: not found (no uplinks to forward)"},
       {"UP.*: already linked (already linked)"},
       {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    reply r = read(fixture(c.file, "Areafix reply: node change request"));
    EXPECT_EQ(r.kind, reply_kind::results);
    EXPECT_EQ(shown(r.results), c.results);
    EXPECT_EQ(shown(r.mask_results), c.masks);
    EXPECT_EQ(r.refused, c.refused);
    EXPECT_TRUE(r.list.empty());
    EXPECT_EQ(r.not_understood, 0u);
  }
}

// The status words hpt's source has besides those seen, each in the
// layout of the table: the tag, dots to column 51, the words from 54.
TEST_F(Replies, HptStatusWordsOfTheSourceMapToTheirStates) {
  struct {
    const char *words, *state;
  } cases[] = {
      {"forwarding refused", "no access"},
      {"no access (full limit)", "no access"},
      {"error. report to sysop!", "failed"},
      {"not subscribed", "other"},
      {"request canceled", "unlinked"},
      {"deleted", "unlinked"},
      {"delete not allowed", "no access"},
      {"no rescan possible", "other"},
      {"no access to export", "other"},
      {"rescanned 12 mails", "other"},
      {"is not linked for rescan", "other"},
      {"not linked", "not linked"},
  };
  std::string body = " Area" + std::string(48, ' ') + "Status\r " +
                     std::string(50, '-') + "  " + std::string(25, '-') + "\r";
  strings want;
  for (const auto &c : cases) {
    body += " AN.ECHO " + std::string(42, '.') + "  " + c.words + "\r";
    want.push_back(std::string("AN.ECHO: ") + c.state + " (" + c.words + ")");
  }
  reply r = read(
      stored({"Areafix reply: node change request"}, body + "\r--- hpt\r"));
  EXPECT_EQ(shown(r.results), want);
  EXPECT_EQ(r.not_understood, 0u);
}

TEST_F(Replies, HptSecurityViolationGivesItsReason) {
  reply r =
      read(fixture("hpt-security.txt", "Areafix reply: security violation"));
  EXPECT_EQ(r.kind, reply_kind::security);
  EXPECT_EQ(r.violation, "password error");
  EXPECT_EQ(r.not_understood, 0u);
}

TEST_F(Replies, HptHelpIsANoticeNamingNoEcho) {
  reply r = read(fixture("hpt-help.txt", "Areafix reply: help request"));
  EXPECT_EQ(r.kind, reply_kind::notice);
  EXPECT_TRUE(r.list.empty());
  EXPECT_TRUE(r.results.empty());
  EXPECT_EQ(r.not_understood, 0u);
}

// A request's quote holds +TAG lines and anything else: none is read, but a
// list asked with a mask is noted.
TEST_F(Replies, HptQuoteOfTheRequestIsNotRead) {
  std::string body = body_of("hpt-query.txt");
  std::size_t quote = body.find("%QUERY\r");
  ASSERT_NE(quote, std::string::npos);
  body.replace(quote, 7, "%QUERY RU.*\r+NEW.ECHO\r-OLD.ECHO\rjunk line\r");
  reply r = read(stored({"Areafix reply: linked request"}, body));
  EXPECT_EQ(r.list.size(), 4u);
  EXPECT_TRUE(r.results.empty());
  EXPECT_TRUE(r.list_masked);
  EXPECT_EQ(r.not_understood, 0u);
}

// A reply split by MsgSize: the subject's " (N)"; each part has its own
// kludges and tear line; REPLY only in the first.
TEST_F(Replies, HptSplitListIsReadAsOne) {
  std::vector<stored_text> parts;
  for (int n = 1; n <= 3; ++n)
    parts.push_back(
        fixture("hpt-list-split-" + std::to_string(n) + ".txt",
                "Areafix reply: list request (" + std::to_string(n) + ")"));
  std::vector<reply> joined = join_parts(parts, uplinks);
  ASSERT_EQ(joined.size(), 1u);
  const reply &r = joined[0];
  EXPECT_EQ(r.parts, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.kind, reply_kind::available);
  ASSERT_EQ(r.list.size(), 30u);
  EXPECT_EQ(r.list.front().tag, "TEST.AREA01");
  EXPECT_EQ(r.list.back().tag, "TEST.AREA30");
  EXPECT_EQ(r.list.back().description, "Test area number 30");
  EXPECT_EQ(r.stated, 30u);
  EXPECT_EQ(r.msgid, "2:5020/1 6b3bbe24");
  EXPECT_EQ(r.replied, "2:5020/9999 0badf00d");
  EXPECT_EQ(r.not_understood, 0u);

  // A part read alone is not the whole reply.
  reply second = read(parts[1]);
  EXPECT_EQ(second.list.size(), 12u);
  EXPECT_FALSE(second.complete);
}

// QueryReports: the results, then the linked list, split across two parts
// that end with an origin line.
TEST_F(Replies, HptResultsFollowedByTheLinkedList) {
  std::vector<stored_text> parts{
      fixture("hpt-change-queryreports-1.txt",
              "Areafix reply: node change request (1)", "Uplink AreaFix"),
      fixture("hpt-change-queryreports-2.txt",
              "Areafix reply: node change request (2)", "Uplink AreaFix")};
  std::vector<reply> joined = join_parts(parts, uplinks);
  ASSERT_EQ(joined.size(), 1u);
  const reply &r = joined[0];
  EXPECT_EQ(r.kind, reply_kind::results_and_list);
  EXPECT_EQ(shown(r.results), (strings{"TEST.AREA02: added (added)",
                                       "TEST.AREA03: unlinked (unlinked)"}));
  ASSERT_EQ(r.list.size(), 10u);
  EXPECT_EQ(shown(r.list)[9], "*TEST.AREA30 Test area number 30");
  EXPECT_EQ(r.stated, 10u);
  EXPECT_EQ(r.not_understood, 0u);
}

// Real replies as hpt's robot stored them, read from their files.
TEST_F(Replies, HptRepliesReadFromTheirStoredFiles) {
  struct {
    const char *file;
    reply_kind kind;
    strings results, refused;
    reply_date date;
  } cases[] = {
      {"hpt-change.msg",
       reply_kind::results,
       {"SU.GENERAL: added (added)", "NO.SUCH: not found (not found)",
        "RU.LINUX: not linked (not linked)"},
       {},
       {2027, 1, 4, 17, 53, 30}},
      {"hpt-commands.msg",
       reply_kind::results,
       {"SU.GENERAL: added (added)", "RU.LINUX: not linked (not linked)",
        "FIDO.SYSOP: added (added)", "SU.GENERAL: other (no rescan possible)",
        "SU.GENERAL: no access (delete not allowed)",
        "FIDO.SYSOP: already linked (already linked)",
        "FIDO.SYSOP: other (no rescan possible)"},
       {"+ X", "-", "%FOO BAR"},
       {2027, 1, 4, 18, 18, 30}},
      // The link's details, then its linked echoes: none.
      {"hpt-info.msg", reply_kind::linked, {}, {}, {2027, 1, 4, 18, 18, 26}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    result<stored_text> m = read_stored_message(fixtures + "/" + c.file);
    ASSERT_TRUE(m) << m.error().text();
    reply r = read(*m);
    EXPECT_EQ(r.entry, 3);
    EXPECT_EQ(r.from, robot::hpt);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(shown(r.results), c.results);
    EXPECT_EQ(r.refused, c.refused);
    EXPECT_TRUE(r.list.empty());
    EXPECT_EQ(r.replied.substr(0, 12), "2:5020/9999 ");
    EXPECT_EQ(r.date, c.date);
    EXPECT_EQ(r.not_understood, 0u);
  }
}

// htick's FileFix uses hpt's subjects; what it names are file areas.
TEST_F(Replies, FileAreaRobotNamesNoEcho) {
  std::string body = body_of("hpt-list.txt");
  std::size_t pid = body.find("PID: hpt/");
  body.replace(pid, 9, "PID: htick/");
  reply r = read(stored({"Areafix reply: list request"}, body));
  EXPECT_EQ(r.from, robot::htick);
  EXPECT_EQ(r.kind, reply_kind::file_areas);
  EXPECT_TRUE(r.list.empty());
}

// CrashMail's lists share one subject; the first line tells them apart.
TEST_F(Replies, CrashMailListsGiveTheirEchoesAndLinks) {
  struct {
    const char *file;
    reply_kind kind;
    strings list;
    std::size_t stated;
    numbers not_understood;
  } cases[] = {
      // The 33-character tag breaks the tag rule.
      {"cm-list.txt",
       reply_kind::available,
       {"*FIDO.SYSOP Fido sysops", "*MAND.AREA ",
        " RU.LINUX Linux discussions in Russian, a l", " SU.GENERAL "},
       5,
       {7}},
      {"cm-query.txt",
       reply_kind::linked,
       {"*FIDO.SYSOP Fido sysops", "*MAND.AREA "},
       2,
       {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    reply r = read(fixture(c.file, "AreaFix list of areas", "Hub Sysop"));
    EXPECT_EQ(r.from, robot::crashmail);
    EXPECT_EQ(r.entry, 3);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(shown(r.list), c.list);
    EXPECT_EQ(r.stated, c.stated);
    EXPECT_EQ(lines_of(r), c.not_understood);
    EXPECT_TRUE(r.msgid.empty());
  }
}

TEST_F(Replies, CrashMailUnlinkedListAndTheFeedMark) {
  std::string area = "%FEED.ME" + std::string(23, ' ') + "Fed by us" +
                     std::string(24, ' ') + "  " + std::string(7, ' ') + "3";
  ASSERT_EQ(area.size(), 74u);
  reply r = read(stored({"AreaFix list of areas", "Hub Sysop"},
                        "This is a list of all unlinked areas at 2:5020/1.0:\r"
                        "\r" +
                            area + "\r\r1 unlinked areas.\r"));
  EXPECT_EQ(r.kind, reply_kind::unlinked);
  EXPECT_EQ(shown(r.list), strings{"*FEED.ME Fed by us"});
  EXPECT_EQ(r.stated, 1u);
  EXPECT_EQ(r.not_understood, 0u);
}

// CrashMail echoes each request line: the texts, a mask with its matches,
// options after a comma, a line too long for its column; the answer to the
// request's tear line is passed over.
TEST_F(Replies, CrashMailResponseGivesEachTagsState) {
  reply r = read(fixture("cm-response.txt", "AreaFix response", "Hub Sysop"));
  EXPECT_EQ(r.kind, reply_kind::results);
  EXPECT_EQ(
      shown(r.results),
      (strings{"SU.GENERAL: added (Attached)",
               "FIDO.SYSOP: already linked (You are already attached to "
               "that area)",
               "NO.SUCH: not found (Unknown area)",
               "PRIV.AREA: no access (You don't have access to that area)",
               "RU.LINUX: not linked (You are not attached to that area)",
               "MAND.AREA: mandatory (You are not allowed to detach from "
               "that area)",
               "NO.SUCH2: not found (Unknown area)",
               "FIDO.SYSOP: unlinked (Detached)",
               "RU.LINUX: added (Attached to)",
               "RU.LINUX: already linked (You are already attached to that "
               "area)",
               "SU.GENERAL: other (Will rescan area)",
               "SU.GENERAL: other (Nothing to do)"}));
  EXPECT_EQ(r.refused, strings{"%FOO"});
  // The 35-character tag breaks the tag rule.
  EXPECT_EQ(lines_of(r), numbers{17});
}

// The answer to our tear line is no echo; a request forwarded names the
// uplink it went to.
TEST_F(Replies, CrashMailPassesOverItsAnswerToOurTearLine) {
  std::string body =
      "+FIDO.SYSOP                    Attached\r"
      "+UP.AREA                       Request sent to 2:5020/2.0\r"
      "--- Tollivan .010              Unknown area\r";
  reply r = read(stored({"AreaFix response", "Hub Sysop"}, body));
  EXPECT_EQ(shown(r.results),
            (strings{"FIDO.SYSOP: added (Attached)",
                     "UP.AREA: forwarded (Request sent to 2:5020/2.0)"}));
  EXPECT_EQ(r.not_understood, 0u);
}

TEST_F(Replies, CrashMailSecurityAndNotices) {
  reply bad = read(fixture("cm-security.txt", "AreaFix response", "Hub Sysop"));
  EXPECT_EQ(bad.kind, reply_kind::security);
  EXPECT_EQ(bad.violation, "Sorry, wrong password.");
  reply help = read(
      stored({"AreaFix help", "Hub Sysop"}, "Send +TAG to link\rOTHER.TAG\r"));
  EXPECT_EQ(help.kind, reply_kind::notice);
  EXPECT_TRUE(help.results.empty());
  EXPECT_EQ(help.not_understood, 0u);
  reply nothing =
      read(stored({"AreaFix response", "Hub Sysop"}, "Nothing to do.\r"));
  EXPECT_EQ(nothing.kind, reply_kind::notice);
  EXPECT_EQ(nothing.not_understood, 0u);
}

// AREAFIXMAXLINES: each cut marked on both sides; the parts after the first
// say " (part N)".
TEST_F(Replies, CrashMailSplitListIsReadAsOne) {
  std::vector<stored_text> parts{
      fixture("cm-list-split-1.txt", "AreaFix list of areas", "Hub Sysop"),
      fixture("cm-list-split-2.txt", "AreaFix list of areas (part 2)",
              "Hub Sysop"),
      fixture("cm-list-split-3.txt", "AreaFix list of areas (part 3)",
              "Hub Sysop")};
  EXPECT_EQ(marks_of(parts[0]).number, 1u);
  EXPECT_TRUE(marks_of(parts[0]).continues);
  EXPECT_TRUE(marks_of(parts[2]).continued);
  std::vector<reply> joined = join_parts(parts, uplinks);
  ASSERT_EQ(joined.size(), 1u);
  const reply &r = joined[0];
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.kind, reply_kind::available);
  EXPECT_EQ(
      shown(r.list),
      (strings{"*FIDO.SYSOP Fido sysops", "*MAND.AREA ",
               " RU.LINUX Linux discussions in Russian, a l", "*SU.GENERAL "}));
  EXPECT_EQ(r.stated, 5u);
  EXPECT_EQ(r.first_not_understood, (std::vector<line_at>{{0, 7}}));
}

// SBBSecho, built from its format strings: lines end in CR LF, the tear
// line in CR.
const std::string sbbsecho_kludges = "\x01INTL 2:5020/9999 2:5020/1\r"
                                     "\x01TZUTC: 0100\r"
                                     "\x01MSGID: 2:5020/1 66323a10\r"
                                     "\x01PID: SBBSecho 3.37-Linux master/1 "
                                     "Jan 01 2024 GCC 12\r";
const std::string sbbsecho_tear = "--- SBBSecho 3.37-Linux\r";

TEST_F(Replies, SbbsechoResultsAndLists) {
  reply changes = read(stored({"Area Management Request", "SBBSecho"},
                              sbbsecho_kludges +
                                  "FIDO.SYSOP already connected.\r\n"
                                  "SU.GENERAL added.\r\n"
                                  "RU.LINUX removed.\r\n"
                                  "OLD.ECHO not connected.\r\n"
                                  "NO.SUCH not found.\r\n"
                                  "SU.GENERAL rescanned and 12 messages "
                                  "exported.\r\n" +
                                  sbbsecho_tear));
  EXPECT_EQ(changes.from, robot::sbbsecho);
  EXPECT_EQ(changes.kind, reply_kind::results);
  EXPECT_EQ(
      shown(changes.results),
      (strings{"FIDO.SYSOP: already linked (already connected.)",
               "SU.GENERAL: added (added.)", "RU.LINUX: unlinked (removed.)",
               "OLD.ECHO: not linked (not connected.)",
               "NO.SUCH: not found (not found.)",
               "SU.GENERAL: other (rescanned and 12 messages exported.)"}));
  EXPECT_EQ(changes.msgid, "2:5020/1 66323a10");
  EXPECT_EQ(changes.not_understood, 0u);

  reply linked = read(stored({"List of Connected Areas", "SBBSecho"},
                             sbbsecho_kludges +
                                 "FIDO.SYSOP Fido sysops\r\n"
                                 "RU.LINUX   Linux discussions\r\n"
                                 "SU.GENERAL \r\n" +
                                 sbbsecho_tear));
  EXPECT_EQ(linked.kind, reply_kind::linked);
  EXPECT_EQ(shown(linked.list),
            (strings{"*FIDO.SYSOP Fido sysops", "*RU.LINUX Linux discussions",
                     "*SU.GENERAL "}));
  EXPECT_EQ(linked.not_understood, 0u);

  reply none = read(stored({"List of Available Areas", "SBBSecho"},
                           sbbsecho_kludges + "None.\r\n" + sbbsecho_tear));
  EXPECT_EQ(none.kind, reply_kind::available);
  EXPECT_TRUE(none.list.empty());
  EXPECT_EQ(none.not_understood, 0u);

  reply bad =
      read(stored({"Area Management Request", "SBBSecho"},
                  sbbsecho_kludges + "Invalid Password.\r\n" + sbbsecho_tear));
  EXPECT_EQ(bad.kind, reply_kind::security);
  EXPECT_EQ(bad.violation, "Invalid Password.");
}

// A line out of its list's columns, or no result, is not understood.
TEST_F(Replies, SbbsechoLinesOutOfTheirLayoutAreNotUnderstood) {
  reply list = read(stored({"List of Unlinked Areas", "SBBSecho"},
                           sbbsecho_kludges +
                               "FIDO.SYSOP Fido sysops\r\n"
                               "RU.LINUX Linux discussions\r\n"
                               " indented line\r\n" +
                               sbbsecho_tear));
  EXPECT_EQ(shown(list.list), strings{" FIDO.SYSOP Fido sysops"});
  EXPECT_EQ(lines_of(list), (numbers{2, 3}));
  reply changes = read(stored({"Area Management Request", "SBBSecho"},
                              sbbsecho_kludges +
                                  "SU.GENERAL added.\r\n"
                                  "SU.GENERAL linked\r\n"
                                  "BAD\"TAG added.\r\n" +
                                  sbbsecho_tear));
  EXPECT_EQ(changes.results.size(), 1u);
  EXPECT_EQ(lines_of(changes), (numbers{2, 3}));
}

TEST_F(Replies, SbbsechoSplitListIsReadAsOne) {
  const std::string more = "\r\nContinued in next message...\r\n";
  std::vector<stored_text> parts{
      stored({"List of Available Areas", "SBBSecho"},
             sbbsecho_kludges + "FIDO.SYSOP Fido sysops\r\n" + more +
                 sbbsecho_tear),
      stored({"List of Available Areas", "SBBSecho"},
             sbbsecho_kludges + "RU.LINUX   Linux discussions\r\n" + more +
                 sbbsecho_tear),
      stored({"List of Available Areas", "SBBSecho"},
             sbbsecho_kludges + "SU.GENERAL \r\n" + sbbsecho_tear)};
  EXPECT_TRUE(marks_of(parts[0]).continues);
  EXPECT_FALSE(marks_of(parts[2]).continues);
  std::vector<reply> joined = join_parts(parts, uplinks);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_TRUE(joined[0].complete);
  EXPECT_EQ(shown(joined[0].list),
            (strings{" FIDO.SYSOP Fido sysops", " RU.LINUX Linux discussions",
                     " SU.GENERAL "}));
  EXPECT_EQ(joined[0].not_understood, 0u);
}

// Lines no dialect knows are counted, the first few kept by place; none
// becomes a tag.
TEST_F(Replies, LinesNotUnderstoodAreCountedNeverGuessed) {
  std::string body = "Available areas for 2:5020/9999\r\r";
  for (int i = 0; i < 7; ++i)
    body += "GUESS.ME" + std::to_string(i) + " looks like an echo\r";
  body += "     GOOD.ECHO\r\r 1 area(s) available, 0 area(s) linked\r";
  reply r = read(stored({"Areafix reply: list request"}, body));
  EXPECT_EQ(shown(r.list), strings{" GOOD.ECHO "});
  EXPECT_EQ(r.not_understood, 7u);
  EXPECT_EQ(lines_of(r), (numbers{3, 4, 5, 6, 7}));
}

// By the header and INTL, FMPT and TOPT: from the hub of an entry to our
// address in it. Without INTL the zones are those of an entry within one
// zone.
TEST_F(Replies, AReplyComesFromTheHubToUs) {
  struct {
    const char *what, *kludges;
    std::uint16_t orig, dest;
    std::optional<int> entry;
  } cases[] = {
      {"INTL of the entry", "\x01INTL 2:5020/9999 2:5020/1\r", 1, 9999, 3},
      {"no INTL, one zone", "", 1, 9999, 3},
      {"INTL of another zone", "\x01INTL 1:5020/9999 1:5020/1\r", 1, 9999,
       std::nullopt},
      {"from another node", "", 2, 9999, std::nullopt},
      {"to another node", "", 1, 9998, std::nullopt},
      {"our own request to the hub", "", 9999, 1, std::nullopt},
      {"to a point of ours", "\x01TOPT 7\r", 1, 9999, std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    header h{"Areafix reply: help request"};
    h.orig_node = c.orig;
    h.dest_node = c.dest;
    reply r = read(stored(h, std::string(c.kludges) + "Help\r--- hpt\r"));
    EXPECT_EQ(r.entry, c.entry);
    EXPECT_EQ(r.kind, c.entry ? reply_kind::notice : reply_kind::not_reply);
  }
  // A point and an uplink across zones, which needs INTL.
  std::vector<uplink> far{{1, {2, 5020, 9999, 7, {}}, {1, 5020, 1, 0, {}}}};
  stored_text m = stored({"Areafix reply: help request"},
                         "\x01INTL 2:5020/9999 1:5020/1\r\x01TOPT 7\rHelp\r");
  EXPECT_EQ(read_reply(m, far).entry, 1);
  m.intl = false;
  m.orig.zone = m.dest.zone = 0;
  EXPECT_EQ(read_reply(m, far).entry, std::nullopt);
}

TEST_F(Replies, UplinksComeFromEntriesWithBothAddresses) {
  std::array<fidonet, 3> entries{};
  entries[0].node = "2:5020/9999";
  entries[0].hub = "2:5020/1";
  entries[1].node = "2:5020/9999";
  entries[2].node = "1:234/56.7";
  entries[2].hub = "1:234/1";
  std::vector<uplink> u = uplinks_of(entries);
  ASSERT_EQ(u.size(), 2u);
  EXPECT_EQ(u[0].entry, 0);
  EXPECT_EQ(u[1].entry, 2);
  EXPECT_EQ(u[1].own.point, 7);
  EXPECT_EQ(u[1].hub.node, 1);
}

// A message from the hub that no robot wrote is no reply.
TEST_F(Replies, APersonalMessageFromTheHubIsNoReply) {
  reply r = read(stored({"Hello", "Hub Sysop"}, "+FIDO.SYSOP added\r"));
  EXPECT_EQ(r.entry, 3);
  EXPECT_EQ(r.from, robot::none);
  EXPECT_EQ(r.kind, reply_kind::not_reply);
  EXPECT_TRUE(r.results.empty());
}

// The date text comes first; a header without one gives the stamp.
TEST_F(Replies, TheDateComesFromTheDateTextOrTheStamp) {
  struct {
    const char *text;
    reply_date want;
  } cases[] = {
      {"04 Jan 27  15:48:02", {2027, 1, 4, 15, 48, 2}},
      {"Mon  4 Jan 93 09:05", {1993, 1, 4, 9, 5, 0}},
      {"", {2027, 1, 4, 15, 48, 2}},
      {"32 Jan 27  15:48:02", {2027, 1, 4, 15, 48, 2}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    header h{"Areafix reply: help request"};
    h.date = c.text;
    EXPECT_EQ(read(stored(h, "Help\r")).date, c.want);
  }
}

// Parts of two split replies stored between each other, a single reply and
// a message of no uplink: each in one reply; a reply missing a part is
// not complete.
TEST_F(Replies, JoiningKeepsEveryMessageInOneReply) {
  auto part = [&](const char *file, const std::string &subject) {
    return fixture(file, subject);
  };
  header elsewhere{"Areafix reply: help request"};
  elsewhere.orig_node = 2;
  std::vector<stored_text> ms{
      part("hpt-list-split-1.txt", "Areafix reply: list request (1)"),
      part("hpt-change-queryreports-1.txt",
           "Areafix reply: node change request (1)"),
      part("hpt-list-split-2.txt", "Areafix reply: list request (2)"),
      stored(elsewhere, "Help\r"),
      part("hpt-help.txt", "Areafix reply: help request"),
      part("hpt-change-queryreports-2.txt",
           "Areafix reply: node change request (2)"),
      part("hpt-list-split-3.txt", "Areafix reply: list request (3)"),
      // A second list whose first part is lost.
      part("hpt-list-split-2.txt", "Areafix reply: list request (2)"),
  };
  std::vector<reply> joined = join_parts(ms, uplinks);
  std::vector<std::vector<std::size_t>> parts;
  for (const reply &r : joined)
    parts.push_back(r.parts);
  EXPECT_EQ(parts, (std::vector<std::vector<std::size_t>>{
                       {0, 2, 6}, {1, 5}, {3}, {4}, {7}}));
  EXPECT_EQ(joined[0].list.size(), 30u);
  EXPECT_EQ(joined[1].kind, reply_kind::results_and_list);
  EXPECT_EQ(joined[2].kind, reply_kind::not_reply);
  EXPECT_EQ(joined[3].kind, reply_kind::notice);
  EXPECT_TRUE(joined[0].complete);
  EXPECT_FALSE(joined[4].complete);
}

} // namespace
} // namespace tollivan
