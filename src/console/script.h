// A scripted console for tests and fuzzers: keys come from a string, nothing
// goes to a terminal, and the screen model is open to assertions.
//
//   scripted_console con("1\rTESTECHO\r...");
//   int status = run_to_exit([] { get_info(2); });
//   EXPECT_EQ(con.at(25, 7, 8), "EchoMail");
//
// While one is alive, console_exit() throws program_exit instead of ending
// the process, so a dialogue that ends the program can be driven in a test.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace tollivan {

struct program_exit {
  int status;
};

class scripted_console {
public:
  // `terminal` makes the keys behave as typed on a terminal (Backspace edits
  // the line); otherwise they behave as a byte stream. A terminal is drawn
  // on as a screen, a byte stream's output is a transcript, unless `drawn`
  // says otherwise (a dumb terminal: keys typed, a transcript written; the
  // transcript then also holds the lines only a transcript gets).
  explicit scripted_console(std::string keys, bool terminal = false);
  scripted_console(std::string keys, bool terminal, bool drawn);
  ~scripted_console();
  scripted_console(const scripted_console &) = delete;
  scripted_console &operator=(const scripted_console &) = delete;

  // Row r of the screen, trailing blanks removed.
  std::string row(int r) const;
  // len cells from (col, r), as shown.
  std::string at(int col, int r, int len) const;
  // The whole screen, one row a line, trailing blanks removed.
  std::string screen() const;
  int col() const;
  int row() const;
  bool cursor_hidden() const;
  // Everything written and echoed so far, in order, as written: the text a
  // plain output makes its transcript of, without the screen-only panels.
  const std::string &transcript() const;
  // Keys not read yet.
  std::size_t keys_left() const;
  // The terminal is cols x rows (80 x 25 at first), from now on, or once
  // only `left` keys are left to read: what a screen may fill.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  void terminal_size_is(int cols, int rows, std::size_t left = npos);
  // Times the bell has rung.
  int bells() const;

private:
  struct impl;
  std::unique_ptr<impl> p_;
};

// Runs f; gives the status of console_exit() if it was called, else -1.
int run_to_exit(const std::function<void()> &f);

} // namespace tollivan
