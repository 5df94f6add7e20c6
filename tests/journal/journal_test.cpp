// The journal's records, to bytes and back, and what an interrupted append
// left in its file: told apart by the sums of its pieces.
#include "journal/journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tollivan {
namespace {

// A record as it is written: header, data, trailer.
std::string record(const journal_header &h, const std::string &data) {
  record_sum sum;
  std::string head = header_bytes(h);
  sum.add(head);
  sum.add(data);
  return head + data + trailer_bytes(data.size(), sum.value());
}

TEST(Records, ComeBackAsTheyWereWrittenAndATornOneIsNone) {
  journal_header append;
  append.files = {{"/srv/bbs/odd name%\n.ctl", 2049, 1234567}};
  append.before = 81920;
  append.length = 260890;
  journal_header run;
  run.kind = record_kind::run;
  run.files = {{"/srv/bbs/AREAS.CTL", 1, 2}, {"/etc/ftn/config", 1, 3}};
  journal_header request;
  request.kind = record_kind::request;
  request.sign = '-';
  request.node = "1:234/56.0";
  request.hub = "1:234/1.0";
  journal_header remove;
  remove.kind = record_kind::remove;
  remove.files = {{"/etc/ftn/SQUISH.CFG", 1, 4}, {"/srv/bbs/AREAS.CTL", 1, 2}};
  for (const journal_header &h : {append, run, request, remove}) {
    std::string bytes = record(h, "FSX_GEN\nAMIGA\n");
    std::optional<read_header_result> head = read_header(bytes);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->header, h);
    EXPECT_EQ(bytes.substr(head->data_at, 14), "FSX_GEN\nAMIGA\n");
    std::optional<read_trailer_result> tail = read_trailer(bytes);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->length, 14u);
    EXPECT_EQ(head->data_at + tail->length + tail->size, bytes.size());
    EXPECT_EQ(data_tags(bytes.substr(head->data_at, 14)),
              (std::vector<std::string>{"FSX_GEN", "AMIGA"}));
    // Cut anywhere, a record has no trailer; a header cut short is none.
    for (std::size_t cut :
         {bytes.size() - 1, bytes.size() - 10, head->data_at + 3})
      EXPECT_FALSE(read_trailer(bytes.substr(0, cut))) << cut;
    EXPECT_FALSE(read_header(bytes.substr(0, head->data_at - 1)));
  }
  EXPECT_EQ(header_bytes(append),
            "tollivan journal 1\nkind append\n"
            "file /srv/bbs/odd name%25%0A.ctl\nid 0000000000000801 000000000012d687\n"
            "before 81920\nlength 260890\n\n");
  EXPECT_FALSE(read_header("tollivan journal 1\nkind other\n\n"));
  EXPECT_FALSE(read_header("tollivan journal 2\nkind run\n\n"));
}

// The file's pieces lie between its 4 KiB boundaries; the sum of a piece
// tells whether the file holds it.
class Tails : public ::testing::Test {
protected:
  static constexpr std::int64_t before = 4000;

  void SetUp() override {
    for (int i = 0; i < 10000; ++i)
      append += static_cast<char>('a' + i % 26);
    piece_sums s(before);
    s.add(append.substr(0, 50)); // given in any slices
    s.add(append.substr(50));
    sums = s.finish();
    length = s.length();
  }

  tail_verdict judge(const std::string &file) const {
    return judge_tail(before, length, sums,
                      static_cast<std::int64_t>(file.size()),
                      [&](std::int64_t at, std::size_t n) {
                        return file.substr(static_cast<std::size_t>(at), n);
                      });
  }

  std::string old = std::string(before, 'o');
  std::string append;
  std::vector<std::uint64_t> sums;
  std::int64_t length = 0;
};

TEST_F(Tails, AreToldApartByThePiecesTheFileHolds) {
  // 96 bytes to the first boundary, two whole pages, the rest.
  EXPECT_EQ(sums.size(), 4u);
  EXPECT_EQ(length, 10000);
  std::string other = append;
  other[5000] = '!';
  struct {
    std::string file;
    tail_kind kind;
    std::int64_t at;
  } cases[] = {
      {old, tail_kind::none, 0},
      {old + append, tail_kind::whole, 0},
      {old + append + "; another program's", tail_kind::whole, 0},
      // Cut at a boundary, as a signal or a power loss cuts it.
      {old + append.substr(0, 96), tail_kind::torn, 0},
      {old + append.substr(0, 96 + 4096), tail_kind::torn, 0},
      // The rest zero-filled, as a power loss leaves it.
      {old + append.substr(0, 96) + std::string(4096, '\0'), tail_kind::torn,
       0},
      {old + std::string(10000, '\0'), tail_kind::torn, 0},
      {old.substr(0, 3000), tail_kind::shorter, 3000},
      // Inside a piece, or other bytes: not this append's.
      {old + append.substr(0, 100), tail_kind::changed, 4096},
      {old + other, tail_kind::changed, 8192},
      {old + append.substr(0, 96) + "; another program's\n", tail_kind::changed,
       4096},
      {old + std::string(10001, '\0'), tail_kind::changed, 4000},
  };
  for (auto &c : cases) {
    tail_verdict v = judge(c.file);
    EXPECT_EQ(v.kind, c.kind) << c.file.size();
    EXPECT_EQ(v.at, c.at) << c.file.size();
  }
  EXPECT_EQ(read_sums(sums_bytes(sums)), sums);
  EXPECT_FALSE(read_sums("not a sum\n"));
}

} // namespace
} // namespace tollivan
