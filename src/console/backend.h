// The two sides of the console behind the screen model: where keys come from
// and where the model is shown. Each backend is one small class; the console
// operations talk to whichever pair is installed.
#pragma once

#include "console/screen.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tollivan {

// Results of key_source::next besides a byte 0..255.
inline constexpr int key_end = -1;         // input has ended
inline constexpr int key_timeout = -2;     // nothing came within the wait
inline constexpr int key_interrupted = -3; // a signal came first

class key_source {
public:
  virtual ~key_source() = default;
  // The next byte; waits at most timeout_ms (-1: no limit).
  virtual int next(int timeout_ms) = 0;
  // True when the next byte is at hand without waiting.
  virtual bool ready() const = 0;
  // True for a terminal: Backspace edits and escape sequences are keys.
  virtual bool terminal() const = 0;
};

// Where the cursor stands: its cell, and the rows the screen had scrolled
// by then, so that rows written at different times can be told apart.
struct place {
  int col, row;
  std::uint64_t scrolls;
  std::uint64_t line() const {
    return scrolls + static_cast<std::uint64_t>(row);
  }
};

class display {
public:
  virtual ~display() = default;
  // Text just written or echoed, in order: written from `from`, it left the
  // cursor at `to`. Text only a screen shows (panels, hints) and erasures
  // never come here.
  virtual void wrote(std::string_view, place /*from*/, place /*to*/) {}
  // The program's own control bytes that the model does not hold (the
  // Backspace echo of a line edit), leaving the cursor at `to`.
  virtual void control(std::string_view, place /*to*/) {}
  // Brings what is shown up to date with the model.
  virtual void show(const screen &) {}
  // Forgets what is shown, so the next show() draws everything afresh.
  virtual void reset() {}
  // Rings the terminal's bell; an output that is no terminal has none.
  virtual void bell() {}
  // A line that only a transcript gets, on a line of its own before what
  // comes next (a question's choices, which a screen shows in a panel).
  virtual void aside(std::string_view) {}
  // True when the model is drawn on a screen; false for a transcript.
  virtual bool draws() const { return false; }
  // The size a screen may take: the terminal's, at least the form's 80 x
  // 25; the form's where nothing is drawn.
  virtual terminal_size room() const {
    return {screen::form_cols, screen::form_rows};
  }
  // The last show(), as the program ends.
  virtual void leave(const screen &s) { show(s); }
};

// A character set of one byte a character: each byte's character, as
// UTF-8 (empty for none), and each character's byte.
struct code_page {
  std::string name; // as configured, for the refusal "Not in CP866"
  std::array<std::string, 256> chars{};
  std::unordered_map<std::string, char> bytes{};
};

// What the console operations work on.
struct console_state {
  std::unique_ptr<screen> scr;
  std::unique_ptr<key_source> keys;
  std::unique_ptr<display> out;
  std::function<void(int)> on_exit;    // must not return
  std::function<void()> before_exit{}; // writes the run's last words, if any
  bool after_cr = false;         // an LF right after a CR is the same Enter
  bool owed_line_end = false;    // a single key was answered: one line
                                 // end that comes next is its own
  int pushed_back = key_timeout; // a byte read ahead after an Escape
  // What the rows of the panels now shown held from the panel's column on,
  // for when the panel goes.
  std::map<int, std::string> under_panels{};
  // The code page of the files' text and of the answers, once the
  // configuration names one; and the terminal's character set when that is
  // a code page too (it is UTF-8 otherwise). Both stay empty without one.
  std::optional<code_page> page{};
  std::optional<code_page> terminal_set{};
  // What the screen showed before a page was shown over it.
  std::optional<screen> kept{};
  std::map<int, std::string> kept_panels{};
};

console_state &console_now();

std::unique_ptr<key_source> stream_keys(int fd);
// The same bytes, read as typed on a terminal (raw mode is set elsewhere).
std::unique_ptr<key_source> terminal_keys(int fd);
// A transcript of the text written, for a pipe, a log or a dumb terminal.
std::unique_ptr<display> plain_display(int fd);
// Text as the plain output sends it: every control byte but tab, line feed
// and carriage return, DEL, every C1 control (U+0080 to U+009F) and every
// byte 0x80 to 0x9F outside a valid UTF-8 character become '?', so nothing
// written reaches a terminal that shows the log as an escape sequence.
std::string plain_text(std::string_view s);
// What the screen model's UTF-8 becomes on the way to the terminal or the
// transcript: the same bytes, or, on a terminal whose character set is a
// code page, that code page's bytes ('?' for each cell of a character it
// lacks).
std::string for_terminal(std::string_view s);

// A terminal as the renderer draws on it.
using term_size = terminal_size;

// The least a terminal must be to show the form, and what it is told when it
// is smaller.
inline constexpr int least_rows = 24;
inline constexpr const char *too_small =
    "Tollivan needs a terminal of at least 80 columns and 24 rows";
inline bool big_enough(term_size size) {
  return size.cols >= screen::form_cols && size.rows >= least_rows;
}

class terminal_out {
public:
  virtual ~terminal_out() = default;
  // Sends all of data; false when the terminal takes no more.
  virtual bool write(std::string_view data) = 0;
  // Its size, 80 x 25 when it does not say.
  virtual term_size size() = 0;
  // True when a line feed moves down only, with no carriage return added on
  // the way.
  virtual bool bare_line_feed() = 0;
  // The row below which the terminal's last words go when a signal ends
  // the program: the last row the form shows.
  virtual void farewell_below(int) {}
};
// The terminal on fd (terminal.cpp on POSIX).
std::unique_ptr<terminal_out> terminal_on(int fd);
// Renders the model on a VT100 terminal, sending only what changed.
std::unique_ptr<display> terminal_display(std::unique_ptr<terminal_out> out);

} // namespace tollivan
