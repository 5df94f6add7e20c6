// The terminal renderer: what goes down the wire for a change on screen.
#include "console/backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace tollivan {
namespace {

// A renderer writing into a pipe; sent() gives what one show() wrote.
class wire {
public:
  wire() {
    EXPECT_EQ(::pipe(fd_), 0);
    ::fcntl(fd_[0], F_SETFL, O_NONBLOCK);
    out_ = terminal_display(fd_[1]);
  }
  ~wire() {
    ::close(fd_[0]);
    ::close(fd_[1]);
  }
  std::string sent(const screen &s) {
    out_->show(s);
    return drain();
  }
  std::string left(const screen &s) {
    out_->leave(s);
    return drain();
  }
  std::string drain() {
    std::string got;
    char b[4096];
    for (ssize_t n; (n = ::read(fd_[0], b, sizeof b)) > 0;)
      got.append(b, static_cast<std::size_t>(n));
    return got;
  }

  void reset() { out_->reset(); }

private:
  int fd_[2];
  std::unique_ptr<display> out_;
};

TEST(Renderer, FirstFrameClearsTheTerminalAndDrawsTheText) {
  screen s;
  wire w;
  s.move(25, 7);
  s.write("EchoMail");
  EXPECT_EQ(w.sent(s), "\x1b[0m\x1b[H\x1b[2J\x1b[7;25HEchoMail\x1b[?25h");
}

TEST(Renderer, TypingOneCharacterSendsThatCharacterOnly) {
  screen s;
  wire w;
  s.write(" Echo Tag             : ");
  w.sent(s);
  for (char c : std::string("TESTECHO")) {
    s.write(std::string(1, c));
    EXPECT_EQ(w.sent(s), std::string(1, c));
  }
  EXPECT_EQ(w.sent(s), ""); // nothing changed, nothing sent
}

TEST(Renderer, SendsOnlyChangedCellsAndErasesTailsWithOneSequence) {
  screen s;
  wire w;
  s.move(1, 3); // enough on screen that a fresh redraw would cost more
  s.write("Enter the values for the following fields:");
  s.move(48, 7);
  s.write("Your choices are:");
  s.move(48, 9);
  s.write("1 EchoMail");
  s.move(25, 7);
  w.sent(s);
  s.write("1\n"); // the answer, then the next row
  EXPECT_EQ(w.sent(s), "1\r\n");
  s.move(48, 7);
  s.clear_eol();
  s.move(48, 9);
  s.clear_eol();
  s.move(1, 8);
  EXPECT_EQ(w.sent(s), "\x1b[7;48H\x1b[K\x1b[2B\x1b[K\x1b[8H");
}

TEST(Renderer, TheLastFrameEndsOnALineOfItsOwn) {
  screen s;
  wire w;
  s.write("Press and key to continue...");
  w.sent(s);
  EXPECT_EQ(w.left(s), "\r\n");
  s.write("\n");
  EXPECT_EQ(w.left(s), "\r\n"); // moved to column 1: nothing more
}

TEST(Renderer, CursorShapeChangesAreSentOnce) {
  screen s;
  wire w;
  w.sent(s);
  s.set_cursor_visible(false);
  EXPECT_EQ(w.sent(s), "\x1b[?25l");
  s.set_cursor_visible(false);
  EXPECT_EQ(w.sent(s), "");
}

TEST(Renderer, AResetDrawsEverythingAgain) {
  screen s;
  wire w;
  s.write("x");
  std::string first = w.sent(s);
  EXPECT_EQ(first, "\x1b[0m\x1b[H\x1b[2Jx\x1b[?25h");
  w.reset(); // as after a resize
  EXPECT_EQ(w.sent(s), first);
}

} // namespace
} // namespace tollivan
