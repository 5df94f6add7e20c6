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
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 100; // the 190-byte header does not fit
  ::setrlimit(RLIMIT_FSIZE, &small);
  int rc = store(root.string());
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(rc, -1);
  EXPECT_TRUE(names().empty());
#endif
}

} // namespace
} // namespace tollivan
