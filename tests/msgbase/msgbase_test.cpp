// The *.MSG area: finding the directory, numbering, exclusive creation and
// a write that fails.
#include "msgbase/msgapi.h"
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
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace tollivan {
namespace {

class MsgArea : public ::testing::Test, protected scratch_dir {
protected:
  void SetUp() override {
    _minf mi{1, 0};
    MSGOPENAPI(&mi);
  }
  void TearDown() override { MSGCLOSEAPI(); }

  // Stores one message with the text "hi" in the area at `path`.
  int store(const std::string &path) {
    auto mh = MSGOPENAREA(path, MSGAREA_NORMAL, MSGTYPE_SDM, why);
    if (!mh)
      return -2;
    auto msgh = mh->OpenMsg(MOPEN_CREATE, MSGNUM_NEW);
    if (!msgh)
      return -3;
    XMSG msg{};
    msg.orig.zone = msg.dest.zone = 1; // the node's own zone: no INTL line
    int rc = msgh->WriteMsg(&msg, "hi", 2, 0, nullptr);
    msgh->CloseMsg();
    mh->CloseArea();
    return rc;
  }

  fs::path root = fs::current_path();
  failure why; // why the latest area was not opened
};

TEST_F(MsgArea, NumbersFollowTheHighestMessageInAnyLetterCase) {
  fs::create_directory(root / "empty");
  ASSERT_EQ(store((root / "empty").string()), 0);
  EXPECT_EQ(names("empty"), std::vector<std::string>{"1.msg"});

  // Twelve files tell numeric order from text order: by text "9.msg" sorts last, which would give
  // 10 instead of 13.
  for (int n = 1; n <= 12; ++n)
    write("twelve/" + std::to_string(n) + ".msg", "x");
  ASSERT_EQ(store((root / "twelve").string()), 0);
  ASSERT_EQ(store((root / "twelve").string()), 0);
  EXPECT_EQ(read("twelve/13.msg").substr(190), "hi");
  EXPECT_EQ(read("twelve/14.msg").substr(190), "hi");
  EXPECT_EQ(read("twelve/12.msg"), "x");

  // Upper-case names count; names that are no message number do not.
  for (const char *n : {"3.msg", "20.MSG", "7.Msg", "99.txt", "x50.msg",
                        "60a.msg", "70.msg.bak", ".msg", "99999999999.msg"})
    write(std::string("mixed/") + n, "x");
  ASSERT_EQ(store((root / "mixed").string()), 0);
  EXPECT_EQ(read("mixed/21.msg").substr(190), "hi");
}

TEST_F(MsgArea, AMessageCreatedByAnotherProgramMeanwhileIsNotOverwritten) {
  for (int n = 1; n <= 12; ++n)
    write("net/" + std::to_string(n) + ".msg", "x");
  auto mh =
      MSGOPENAREA((root / "net").string(), MSGAREA_NORMAL, MSGTYPE_SDM, why);
  ASSERT_TRUE(mh);
  write("net/13.msg", "theirs"); // after the area was read
  auto msgh = mh->OpenMsg(MOPEN_CREATE, MSGNUM_NEW);
  ASSERT_TRUE(msgh);
  XMSG msg{};
  msg.orig.zone = msg.dest.zone = 1;
  EXPECT_EQ(msgh->WriteMsg(&msg, "mine", 4, 0, nullptr), 0);
  msgh->CloseMsg();
  mh->CloseArea();
  EXPECT_EQ(read("net/13.msg"), "theirs");
  EXPECT_EQ(read("net/14.msg").substr(190), "mine");
}

TEST_F(MsgArea, TheDirectoryIsFoundRegardlessOfCaseAndNeverCreated) {
  fs::create_directories(root / "ftn" / "netmail");
  std::string r = root.string();
  std::string upper_root = r;
  for (char &c : upper_root)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string &path :
       {r + "/ftn/netmail", r + "/FTN/NETMAIL/", upper_root + "/FTN/NETMAIL",
        r + "/Ftn\\NetMail\\", std::string("FTN/NETMAIL/"),
        std::string("./ftn//NETMAIL")})
    EXPECT_EQ(store(path), 0) << path;
  EXPECT_EQ(names("ftn/netmail"),
            (std::vector<std::string>{"1.msg", "2.msg", "3.msg", "4.msg",
                                      "5.msg", "6.msg"}));

  write("ftn/file", "");
  for (const std::string &path : {r + "/ftn/outbound", r + "/FTN/FILE",
                                  r + "/nothere/netmail", std::string()})
    EXPECT_EQ(store(path), -2) << path;
  EXPECT_TRUE(why.is(sys_error::missing));
  EXPECT_FALSE(fs::exists(root / "ftn" / "outbound"));
  EXPECT_FALSE(fs::exists(root / "nothere"));
}

TEST_F(MsgArea, OnlyAStartedLayerOpensAreasOfItsOwnKind) {
  std::string r = root.string();
  EXPECT_FALSE(MSGOPENAREA(r, MSGAREA_NORMAL, 2, why));
  EXPECT_TRUE(why.is(sys_error::bad_argument));
  EXPECT_FALSE(MSGOPENAREA(r, 1, MSGTYPE_SDM, why));
  MSGCLOSEAPI();
  EXPECT_FALSE(MSGOPENAREA(r, MSGAREA_NORMAL, MSGTYPE_SDM, why));
  _minf mi{1, 0};
  EXPECT_EQ(MSGOPENAPI(&mi), 0);
  EXPECT_TRUE(MSGOPENAREA(r, MSGAREA_NORMAL, MSGTYPE_SDM, why));
}

TEST_F(MsgArea, AMessageThatDoesNotGoOutWholeIsRemoved) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: the fault comes from a file-size limit";
#else
  // By default this signal ends the process; ignored, it lets the write past the limit fail with
  // an error instead.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered, so the old value can be put back without privileges.
  small.rlim_cur = 100; // the 190-byte header does not fit
  ::setrlimit(RLIMIT_FSIZE, &small);
  int rc = store(root.string());
  ::setrlimit(RLIMIT_FSIZE, &old);
  // -1 rather than -2 or -3: area and message opened, and the write itself failed.
  EXPECT_EQ(rc, -1);
  EXPECT_TRUE(names().empty());
#endif
}

} // namespace
} // namespace tollivan

namespace tollivan {
namespace {

// A stored message read back as written: its header's texts and addresses,
// the control lines apart from the text, the zones and points of INTL,
// FMPT and TOPT.
TEST_F(MsgArea, AStoredMessageReadsBackAsItWasWritten) {
  fs::create_directory("net");
  _minf mi{1, 0};
  MSGOPENAPI(&mi);
  auto mh = MSGOPENAREA("net", MSGAREA_NORMAL, MSGTYPE_SDM, why);
  ASSERT_TRUE(mh);
  auto msgh = mh->OpenMsg(MOPEN_CREATE, MSGNUM_NEW);
  ASSERT_TRUE(msgh);
  XMSG msg{};
  msg.orig = {2, 5020, 9999, 3};
  msg.dest = {2, 5020, 1, 0};
  msg.attr = 0x0181;
  msg.date_written.date.da = 4;
  msg.date_written.date.mo = 1;
  msg.date_written.date.yr = 47;
  msg.date_written.time.hh = 17;
  std::copy_n("John Doe", 8, msg.from.begin());
  std::copy_n("AreaFix", 7, msg.to.begin());
  std::copy_n("Areafix reply: list request", 27, msg.subj.begin());
  const char ctrl[] = "\x01MSGID: 2:5020/1 6b3bbde0\x01PID: hpt";
  const std::string text = "Available areas\r\r--- hpt\r";
  ASSERT_EQ(
      msgh->WriteMsg(&msg, text.data(), text.size(), sizeof ctrl - 1, ctrl), 0);
  msgh->CloseMsg();
  mh->CloseArea();
  // A control line the tosser added at the end is taken out too.
  std::ofstream("net/1.msg", std::ios::app | std::ios::binary)
      << "\x01Via 2:5020/1 @20270104.154802\r" << std::string(1, '\0')
      << "after the NUL";

  result<stored_text> m = read_stored_message("net/1.MSG");
  ASSERT_TRUE(m) << m.error().text();
  EXPECT_EQ(m->from, "John Doe");
  EXPECT_EQ(m->to, "AreaFix");
  EXPECT_EQ(m->subject, "Areafix reply: list request");
  EXPECT_EQ(m->date, "04 Jan 27  17:00:00");
  EXPECT_TRUE(m->intl);
  EXPECT_EQ(m->orig.zone, 2);
  EXPECT_EQ(m->orig.net, 5020);
  EXPECT_EQ(m->orig.node, 9999);
  EXPECT_EQ(m->orig.point, 3);
  EXPECT_EQ(m->dest.node, 1);
  EXPECT_EQ(m->dest.point, 0);
  EXPECT_EQ(m->attr, 0x0181);
  EXPECT_EQ(m->written.date.yr, 47);
  EXPECT_EQ(m->written.time.hh, 17);
  EXPECT_EQ(m->kludges,
            (std::vector<std::string>{"INTL 2:5020/1 2:5020/9999", "FMPT 3",
                                      "MSGID: 2:5020/1 6b3bbde0", "PID: hpt",
                                      "Via 2:5020/1 @20270104.154802"}));
  EXPECT_EQ(m->text, text);
}

TEST_F(MsgArea, AFileThatIsNoStoredMessageIsRefused) {
  write("short.msg", std::string(189, '\0'));
  write("unended.msg", std::string(200, 'x'));
  for (const char *name : {"short.msg", "unended.msg"})
    EXPECT_EQ(read_stored_message(name).error().text(), "not a stored message")
        << name;
  EXPECT_TRUE(read_stored_message("none.msg").error().is(sys_error::missing));
}

} // namespace
} // namespace tollivan
