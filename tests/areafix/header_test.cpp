// Address texts to header addresses, and the stamp and attribute bits.
#include "areafix/clock.h"
#include "areafix/request.h"
#include "console/script.h"
#include "model/model.h"

#include <gtest/gtest.h>

#include <string>

namespace tollivan {
namespace {

struct address_case {
  std::string text;
  NETADDR want;
  std::string text_after;
};

// The header's addresses follow the one address grammar; a text that is
// none (which no request is stored from) gives no address at all.
TEST(SplitAddress, ReadsEachPieceAndCompletesATextWithoutPoint) {
  const address_case cases[] = {
      {"1:234/56", {1, 234, 56, 0}, "1:234/56.0"},
      {"2:250/10.5", {2, 250, 10, 5}, "2:250/10.5"},
      {"1:234/56.0", {1, 234, 56, 0}, "1:234/56.0"},
      {"65535:65535/65535.65535",
       {65535, 65535, 65535, 65535},
       "65535:65535/65535.65535"},
      {"2:5020/1@fidonet", {2, 5020, 1, 0}, "2:5020/1.0@fidonet"},
      {"2:5020/1@fido.net", {2, 5020, 1, 0}, "2:5020/1.0@fido.net"},
      // No room for ".0" in the field: left as it is, point 0.
      {"1:00000000002345/0000056",
       {1, 2345, 56, 0},
       "1:00000000002345/0000056"},
      {":234/56", {}, ":234/56.0"},
      {"1:234/56.", {}, "1:234/56."},
      {"3:x/7b.9z", {}, "3:x/7b.9z"},
      {"1:65536/1", {}, "1:65536/1.0"},
      {"1:234/-1", {}, "1:234/-1.0"},
      {"1.5:2/3", {}, "1.5:2/3"},
  };
  for (const address_case &c : cases) {
    reset_state();
    text<node_s> own(c.text);
    text<hub_s> hub("1:234/1");
    XMSG msg{};
    split_address(&msg, own, hub);
    EXPECT_EQ(msg.orig.zone, c.want.zone) << c.text;
    EXPECT_EQ(msg.orig.net, c.want.net) << c.text;
    EXPECT_EQ(msg.orig.node, c.want.node) << c.text;
    EXPECT_EQ(msg.orig.point, c.want.point) << c.text;
    EXPECT_EQ(own, c.text_after) << c.text;
    EXPECT_EQ(msg.dest.net, 234) << c.text;
    EXPECT_EQ(msg.dest.node, 1) << c.text;
    EXPECT_EQ(hub, "1:234/1.0") << c.text;
  }
}

TEST(SplitAddress, ASecondRequestFindsTheEntryCompletedAndReadsTheSame) {
  reset_state();
  fido[0].node = "1:234/56";
  fido[0].hub = "2:250/10.5";
  XMSG first{}, second{};
  split_address(&first, fido[0].node, fido[0].hub);
  split_address(&second, fido[0].node, fido[0].hub);
  EXPECT_EQ(fido[0].node, "1:234/56.0");
  EXPECT_EQ(fido[0].hub, "2:250/10.5");
  EXPECT_EQ(second.orig.node, first.orig.node);
  EXPECT_EQ(second.orig.point, 0);
  EXPECT_EQ(second.dest.zone, 2);
  EXPECT_EQ(second.dest.point, 5);
}

TEST(SetMessageTime, StampsTheLocalTimeInDosForm) {
  reset_state();
  message_clock = october_25_1993;
  XMSG msg{};
  set_message_time(&msg, fido[0]);
  message_clock = local_now;
  EXPECT_EQ(msg.date_written.date.da, 25);
  EXPECT_EQ(msg.date_written.date.mo, 10);
  EXPECT_EQ(msg.date_written.date.yr, 13);
  EXPECT_EQ(msg.date_written.time.hh, 14);
  EXPECT_EQ(msg.date_written.time.mm, 3);
  EXPECT_EQ(msg.date_written.time.ss, 18);
  EXPECT_EQ(msg.date_arrived.date.da, 0);
}

TEST(SetMessageTime, SetsLocalPrivateAndTheEntrysFlagsInEitherCase) {
  const std::pair<const char *, std::uint32_t> cases[] = {
      {"", 0x0101},    {"C", 0x0103},   {"HK", 0x0381},  {"hck", 0x0383},
      {"KKC", 0x0183}, {"x H", 0x0301}, {"CHK", 0x0383},
  };
  for (const auto &[flags, want] : cases) {
    reset_state();
    fido[0].flags = "CHK"; // another entry's flags do not count
    fido[2].flags = flags;
    XMSG msg{};
    set_message_time(&msg, fido[2]);
    EXPECT_EQ(msg.attr, want) << flags;
  }
}

} // namespace
} // namespace tollivan
