// The status view's rules: the newest word wins, by the replies' dates and
// then their numbers; a full list speaks of what it leaves out; a request
// waits until a later reply, or one whose REPLY names it, speaks of its
// echo; a link at any uplink shows.
#include "run/netmail.h"
#include "run/status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tollivan {
namespace {

reply_date day(int d) { return {2027, 1, d, 12, 0, 0}; }

// A reply of entry `entry` from hpt, as the folder gives it.
found_reply heard(std::uint32_t number, int d, reply_kind kind,
                  std::vector<std::string> listed = {},
                  std::vector<std::pair<std::string, outcome>> results = {},
                  int entry = 0) {
  found_reply f;
  f.number = number;
  f.files = {"netmail/" + std::to_string(number) + ".msg"};
  f.said.entry = entry;
  f.said.from = robot::hpt;
  f.said.kind = kind;
  f.said.date = day(d);
  for (std::string &t : listed) {
    bool linked = kind != reply_kind::available || t.starts_with('*');
    if (t.starts_with('*'))
      t.erase(0, 1);
    f.said.list.push_back({t, "", linked});
  }
  for (auto &[t, o] : results)
    f.said.results.push_back({t, o, ""});
  return f;
}

own_request asking(std::uint32_t number, int d, std::vector<asked_tag> tags,
                   std::string msgid = {}) {
  own_request r;
  r.number = number;
  r.date = day(d);
  r.tags = std::move(tags);
  r.msgid = std::move(msgid);
  return r;
}

// Each row as "TAG word day", "asked day" added for a waiting request.
std::vector<std::string> rows_of(const std::vector<found_reply> &replies,
                                 const std::vector<own_request> &requests = {},
                                 const known_file *bbs = nullptr) {
  netmail_read n;
  n.replies = replies;
  status_sides s;
  s.bbs = bbs;
  s.netmail = &n;
  s.requests = requests;
  s.today = day(31);
  std::vector<std::string> out;
  static const char *words[] = {"none",      "linked",  "available",
                                "unlinked",  "added",   "forwarded",
                                "not found", "refused", "failed"};
  for (const status_row &r : status_of(s).rows) {
    std::string row = r.tag + " " + words[static_cast<int>(r.uplink.said)];
    if (r.uplink.said != word::none)
      row += " " + std::to_string(r.uplink.date.day);
    if (r.asked)
      row += std::string(" asked") + r.asked->sign +
             std::to_string(r.asked->date.day);
    out.push_back(row);
  }
  return out;
}

using rows = std::vector<std::string>;

TEST(Status, TheNewestWordWinsByDateThenNumber) {
  EXPECT_EQ(rows_of({heard(1, 1, reply_kind::linked, {"X", "Y"}),
                     heard(2, 2, reply_kind::results, {},
                           {{"X", outcome::unlinked}})}),
            (rows{"X unlinked 2", "Y linked 1"}));
  // Stored in another order: the dates decide, then the numbers.
  EXPECT_EQ(
      rows_of(
          {heard(9, 2, reply_kind::results, {}, {{"X", outcome::unlinked}}),
           heard(3, 1, reply_kind::linked, {"X"}),
           heard(5, 2, reply_kind::results, {}, {{"X", outcome::added}}),
           heard(4, 2, reply_kind::results, {}, {{"X", outcome::forwarded}})}),
      (rows{"X unlinked 2"}));
  // Each robot's word: a mandatory echo stays linked, a rescan says
  // nothing of the link.
  EXPECT_EQ(rows_of({heard(1, 1, reply_kind::results, {},
                           {{"A", outcome::already_linked},
                            {"B", outcome::mandatory},
                            {"C", outcome::not_found},
                            {"D", outcome::no_access},
                            {"E", outcome::not_linked},
                            {"F", outcome::failed},
                            {"G", outcome::forwarded},
                            {"A", outcome::other}})}),
            (rows{"A linked 1", "B linked 1", "C not found 1", "D refused 1",
                  "E unlinked 1", "F failed 1", "G forwarded 1"}));
}

TEST(Status, AFullListSpeaksOfWhatItLeavesOut) {
  std::vector<found_reply> before{heard(1, 1, reply_kind::linked, {"X", "Y"}),
                                  heard(2, 1, reply_kind::unlinked, {"Z"})};
  // A later full list of linked echoes: Y is linked no more; what it never
  // named as linked stays.
  found_reply query = heard(3, 2, reply_kind::linked, {"X"});
  std::vector<found_reply> replies = before;
  replies.push_back(query);
  EXPECT_EQ(rows_of(replies),
            (rows{"X linked 2", "Y unlinked 2", "Z unlinked 1"}));
  // One asked with a mask, or with a part missing, is not full.
  query.said.list_masked = true;
  replies.back() = query;
  EXPECT_EQ(rows_of(replies),
            (rows{"X linked 2", "Y linked 1", "Z unlinked 1"}));
  query.said.list_masked = false;
  query.said.complete = false;
  replies.back() = query;
  EXPECT_EQ(rows_of(replies),
            (rows{"X linked 2", "Y linked 1", "Z unlinked 1"}));
  // A later full list of what the uplink offers: what it leaves out, linked
  // or offered, it offers no more.
  replies = before;
  replies.push_back(heard(3, 2, reply_kind::available, {"*X", "W"}));
  EXPECT_EQ(rows_of(replies), (rows{"W available 2", "X linked 2",
                                    "Y not found 2", "Z not found 2"}));
  // An echo the list does not mark is not linked; but SBBSecho marks no
  // link in its list: there a link stays a link.
  replies.back().said.list[0].linked = false;
  EXPECT_EQ(rows_of(replies), (rows{"W available 2", "X available 2",
                                    "Y not found 2", "Z not found 2"}));
  replies.back().said.from = robot::sbbsecho;
  EXPECT_EQ(rows_of(replies), (rows{"W available 2", "X linked 2",
                                    "Y not found 2", "Z not found 2"}));
}

TEST(Status, AnEchoDefinedHereTakesTheWordOfTheLastFullList) {
  known_file bbs;
  bbs.tags.hold("HERE");
  bbs.tags.hold("LOCAL.ONE");
  bbs.local.hold("LOCAL.ONE");
  EXPECT_EQ(rows_of({}, {}, &bbs), (rows{"HERE none", "LOCAL.ONE none"}));
  EXPECT_EQ(rows_of({heard(1, 3, reply_kind::linked, {"X"})}, {}, &bbs),
            (rows{"HERE unlinked 3", "LOCAL.ONE none", "X linked 3"}));
  EXPECT_EQ(rows_of({heard(1, 3, reply_kind::linked, {"X"}),
                     heard(2, 4, reply_kind::available, {"X"})},
                    {}, &bbs),
            (rows{"HERE not found 4", "LOCAL.ONE none", "X available 4"}));
}

TEST(Status, ARequestWaitsUntilALaterReplySpeaksOfItsEcho) {
  std::vector<own_request> asks{asking(1, 1, {{'+', "A"}, {'-', "B"}}),
                                asking(5, 3, {{'+', "C"}})};
  // Replies before a request, or silent on its echo, leave it waiting.
  EXPECT_EQ(
      rows_of({heard(2, 1, reply_kind::results, {}, {{"A", outcome::added}}),
               heard(4, 2, reply_kind::notice)},
              asks),
      (rows{"A added 1", "B none asked-1", "C none asked+3"}));
  // A full list of linked echoes answers what it leaves out of the
  // requests to unlink, not of those to link: a forwarded echo may come.
  EXPECT_EQ(rows_of({heard(6, 4, reply_kind::linked, {"A"})}, asks),
            (rows{"A linked 4", "B unlinked 4", "C unlinked 4 asked+3"}));
  // A full list of what the uplink offers answers both.
  EXPECT_EQ(rows_of({heard(6, 4, reply_kind::available, {"*A"})}, asks),
            (rows{"A linked 4", "B not found 4", "C not found 4"}));
  // A security violation answers nothing: nothing was done.
  EXPECT_EQ(rows_of({heard(6, 4, reply_kind::security)}, asks),
            (rows{"A none asked+1", "B none asked-1", "C none asked+3"}));
}

TEST(Status, AReplyWhoseReplyLineNamesTheRequestAnswersItWhateverItsDate) {
  found_reply answer =
      heard(6, 2, reply_kind::results, {}, {{"C", outcome::forwarded}});
  answer.said.replied = "1:234/56 2cc8f719";
  std::vector<own_request> asks{
      asking(5, 3, {{'+', "C"}}, "1:234/56 2cc8f719")};
  EXPECT_EQ(rows_of({answer}, asks), (rows{"C forwarded 2"}));
  answer.said.replied = "1:234/56 00000001";
  EXPECT_EQ(rows_of({answer}, asks), (rows{"C forwarded 2 asked+3"}));
}

TEST(Status, ALinkAtAnyUplinkShowsElseTheNewestWord) {
  EXPECT_EQ(
      rows_of({heard(1, 1, reply_kind::linked, {"X"}, {}, 1),
               heard(2, 5, reply_kind::results, {},
                     {{"X", outcome::not_found}, {"Y", outcome::no_access}}, 0),
               heard(3, 4, reply_kind::results, {}, {{"Y", outcome::not_found}},
                     1)}),
      (rows{"X linked 1", "Y refused 5"}));
}

TEST(Status, TheNewestReplyOfAnUplinkThatRefusedAllIsShownFirst) {
  netmail_read n;
  n.replies = {heard(1, 1, reply_kind::security),
               heard(2, 2, reply_kind::linked, {"X"}, {}, 1),
               heard(3, 1, reply_kind::security, {}, {}, 1)};
  status_sides s;
  s.netmail = &n;
  status_view v = status_of(s);
  ASSERT_EQ(v.violations.size(), 1u);
  EXPECT_EQ(v.violations[0]->number, 1u);
  EXPECT_TRUE(disagrees(v));
  n.replies.push_back(heard(4, 3, reply_kind::notice));
  EXPECT_TRUE(status_of(s).violations.empty());
}

} // namespace
} // namespace tollivan
