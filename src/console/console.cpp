#include "console/console.h"

#include "console/backend.h"
#include "model/model.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace tollivan {

console_state &console_now() {
  static console_state state{std::make_unique<screen>(), stream_keys(0),
                             plain_display(1),
                             [](int status) { std::exit(status); }};
  return state;
}

namespace {

screen &scr() { return *console_now().scr; }

// Writes to the model and tells the output.
void emit(std::string_view s) {
  console_state &c = console_now();
  c.scr->write(s);
  c.out->wrote(s);
}

[[noreturn]] void input_ended() {
  console_write("\nInput ended\n");
  console_exit(3);
}

// The next raw byte; the model is shown first whenever we may have to wait.
int raw_byte(int timeout_ms) {
  console_state &c = console_now();
  if (c.pushed_back != key_timeout) {
    int b = c.pushed_back;
    c.pushed_back = key_timeout;
    return b;
  }
  for (;;) {
    if (!c.keys->ready())
      c.out->show(*c.scr);
    int b = c.keys->next(timeout_ms);
    if (b != key_interrupted)
      return b;
  }
}

// Reads past the rest of an escape sequence: CSI parameters up to the final
// byte, or the one byte after ESC O.
void swallow_sequence(int introducer) {
  if (introducer == 'O') {
    raw_byte(-1);
    return;
  }
  for (;;) {
    int b = raw_byte(-1);
    if (b < 0 || (b >= 0x40 && b <= 0x7E))
      return;
  }
}

// The next key: CR, LF and CR LF are one Enter (13); on a terminal the
// escape sequences of arrow and function keys are dropped.
int next_key() {
  console_state &c = console_now();
  for (;;) {
    int b = raw_byte(-1);
    if (b == key_end)
      input_ended();
    if (b == '\n' && c.after_cr) {
      c.after_cr = false;
      continue;
    }
    c.after_cr = b == '\r';
    if (b == 27 && c.keys->terminal()) {
      int next = raw_byte(c.keys->ready() ? 0 : 40);
      if (next == '[' || next == 'O') {
        swallow_sequence(next);
        continue;
      }
      if (next >= 0)
        c.pushed_back = next;
    }
    return b == '\n' || b == '\r' ? 13 : b;
  }
}

// How a typed byte is echoed: control bytes show as '?' in every output.
char echo_form(int key) {
  return key < 0x20 || key == 0x7F ? '?' : static_cast<char>(key);
}

bool is_backspace(int key) { return key == 8 || key == 127; }

// Takes the last character off the line and off the screen.
void rub_out(std::string &line) {
  std::size_t n = 1;
  while (n < line.size() &&
         (static_cast<unsigned char>(line[line.size() - n]) & 0xC0) == 0x80)
    ++n;
  line.resize(line.size() - n);
  screen &s = scr();
  int col = s.col(), row = s.row();
  if (col > 1)
    --col;
  else if (row > 1) {
    --row;
    col = screen::cols;
  }
  s.move(col, row);
  s.write(" ");
  s.move(col, row);
}

} // namespace

void console_write(std::string_view s) { emit(s); }

void console_put(char c) { emit(std::string_view(&c, 1)); }

void console_write_int(long n) { emit(std::to_string(n)); }

void console_move(int col, int row) { scr().move(col, row); }

void console_write_at(int col, int row, std::string_view s) {
  console_move(col, row);
  console_write(s);
}

void console_clear_from(int col, int row) {
  console_move(col, row);
  console_clear_eol();
}

int console_col() { return scr().col(); }

int console_row() { return scr().row(); }

void console_clear_eol() { scr().clear_eol(); }

void console_clear() { scr().clear(); }

void console_cursor(cursor_shape shape) {
  scr().set_cursor_visible(shape == cursor_shape::normal);
}

int console_key() { return next_key(); }

int console_key_echo() {
  int key = next_key();
  if (key != 13)
    console_put(echo_form(key));
  return key;
}

std::string console_line(std::size_t n) {
  std::size_t keep = n ? n - 1 : 0;
  bool editing = console_now().keys->terminal();
  std::string line;
  for (int key = next_key(); key != 13; key = next_key()) {
    if (editing && is_backspace(key)) {
      if (!line.empty())
        rub_out(line);
    } else if (line.size() < keep) {
      line += static_cast<char>(key);
      console_put(echo_form(key));
    }
  }
  console_write("\n");
  return line;
}

int console_number() {
  for (;;) {
    std::string line = console_line(80);
    if (line.find_first_not_of(" \t") == std::string::npos)
      continue;
    return std::clamp(leading_number(line), SHRT_MIN, SHRT_MAX);
  }
}

bool console_confirm() {
  for (;;) {
    console_write("\nAre the above values correct? ");
    int key = console_key_echo();
    if (key == 'Y' || key == 'y') {
      console_write("\n");
      return true;
    }
    if (key == 'N' || key == 'n') {
      console_clear();
      return false;
    }
    console_write("\n Invalid Selection, please try Again\n");
  }
}

int console_mode() { return scr().rows(); }

void console_select_mode(int) {
  // The screen is one window in one attribute; selecting the mode again
  // brings the output back to that state, keeping what the screen shows.
  console_now().out->reset();
}

void console_exit(int status) {
  console_state &c = console_now();
  c.out->leave(*c.scr);
  c.on_exit(status);
  std::abort(); // on_exit never returns
}

void dd() {
  x2 = console_col();
  y2 = console_row();
  console_move(x1, y1);
  console_write(
      " Press RETURN to use the default value given TOLLIVAN.CFG\n\n");
  console_move(x2, y2);
}

void cd() {
  x2 = console_col();
  y2 = console_row();
  console_move(x1, y1);
  console_clear_eol();
  console_move(x2, y2);
}

void trim(std::string &s) {
  s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n'))
    s.pop_back();
}

} // namespace tollivan
