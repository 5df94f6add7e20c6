#include "console/console.h"

#include "console/backend.h"
#include "console/width.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tollivan {

static_assert(form_size.cols == screen::form_cols &&
              form_size.rows == screen::form_rows);

console_state &console_now() {
  static console_state state{std::make_unique<screen>(), stream_keys(0),
                             plain_display(1), exit_program};
  return state;
}

namespace {

screen &scr() { return *console_now().scr; }

constexpr int ctrl(char letter) { return letter & 0x1F; }
// Bytes 0 to 31 and 127, which a field never keeps.
constexpr bool control_byte(int key) { return key < 0x20 || key == 0x7F; }

// Where the model's cursor stands now.
place here() {
  const screen &s = scr();
  return {s.col(), s.row(), s.scrolls()};
}

// Writes to the model and tells the output; a closing line feed is told on
// its own, from where the text before it ended.
void emit(std::string_view s) {
  if (s.size() > 1 && s.back() == '\n') {
    emit(s.substr(0, s.size() - 1));
    s = s.substr(s.size() - 1);
  }
  console_state &c = console_now();
  place from = here();
  c.scr->write(s);
  c.out->wrote(s, from, here());
}

[[noreturn]] void input_ended() {
  console_write("\nInput ended\n");
  console_exit(3);
}

// Given instead of a byte when the screen may take another size.
constexpr int key_resized = -4;

// True when the screen may take another size than it has: the terminal's
// changed while a list fills it.
bool resized() {
  console_state &c = console_now();
  terminal_size room = c.out->room();
  return room.cols != c.scr->cols() || room.rows != c.scr->rows();
}

// The next raw byte; the model is shown first whenever we may have to wait.
// With `watch_size`, key_resized comes first once the screen may take
// another size.
int raw_byte(int timeout_ms, bool watch_size = false) {
  console_state &c = console_now();
  if (c.pushed_back != key_timeout) {
    int b = c.pushed_back;
    c.pushed_back = key_timeout;
    return b;
  }
  for (;;) {
    if (!c.keys->ready())
      c.out->show(*c.scr);
    if (watch_size && resized())
      return key_resized;
    int b = c.keys->next(timeout_ms);
    if (b != key_interrupted)
      return b;
  }
}

// What the sequence with the final byte `final` and the first parameter
// `param` (0 when none) stands for: a nav_key, or 0 for a key the forms drop.
// Home and End come as CSI H and F (xterm), SS3 H and F (xterm's
// application mode), CSI 1 ~ and 4 ~ (linux, screen, tmux) or CSI 7 ~ and
// 8 ~ (rxvt); a modifier (CSI 1 ; 5 A) changes nothing.
int sequence_key(int final, int param) {
  switch (final) {
  case 'A':
    return nav_up;
  case 'B':
    return nav_down;
  case 'H':
    return nav_home;
  case 'F':
    return nav_end;
  case '~':
    switch (param) {
    case 1:
    case 7:
      return nav_home;
    case 4:
    case 8:
      return nav_end;
    case 5:
      return nav_page_up;
    case 6:
      return nav_page_down;
    }
  }
  return 0;
}

// Reads the rest of an escape sequence after ESC and its introducer: CSI
// parameters up to the final byte, the one byte after ESC O, or the letter
// after ESC [ [ (the linux console's F1 to F5). Gives what sequence_key()
// makes of it.
int read_sequence(int introducer) {
  if (introducer == 'O')
    return sequence_key(raw_byte(-1), 0);
  std::string params; // kept only as far as the first parameter needs
  for (bool start = true;; start = false) {
    int b = raw_byte(-1);
    if (b < 0)
      return 0;
    if (start && b == '[') {
      raw_byte(-1);
      return 0;
    }
    if (b >= 0x40 && b <= 0x7E)
      return sequence_key(b,
                          static_cast<int>(read_number(params, 0, 1000).value));
    if (params.size() < 8)
      params += static_cast<char>(b);
  }
}

// The next key: CR, LF and CR LF are one Enter (key_enter). On a terminal
// Ctrl-L has the whole screen drawn again while the question waits on, and the
// escape sequences of arrow and function keys are dropped; with `nav` the
// keys that move through a list and a lone Esc come as a nav_key instead.
int next_key(bool nav) {
  console_state &c = console_now();
  for (;;) {
    int b = raw_byte(-1, nav);
    if (b == key_resized)
      return nav_resize;
    if (b == key_end)
      input_ended();
    if (std::exchange(c.owed_line_end, false) && (b == '\r' || b == '\n')) {
      c.after_cr = b == '\r';
      continue;
    }
    if (b == '\n' && c.after_cr) {
      c.after_cr = false;
      continue;
    }
    c.after_cr = b == '\r';
    if (b == ctrl('L') && c.keys->terminal()) {
      c.out->reset();
      continue;
    }
    if (b == 27 && c.keys->terminal()) {
      // An Esc that ends a list is told from the start of a sequence that
      // came over a slow line only by the wait.
      int next = raw_byte(c.keys->ready() ? 0 : nav ? 100 : 40);
      if (next == '[' || next == 'O') {
        int key = read_sequence(next);
        if (nav && key)
          return key;
        continue;
      }
      if (next >= 0)
        c.pushed_back = next;
      if (nav)
        return nav_escape;
    }
    return b == '\n' || b == '\r' ? key_enter : b;
  }
}

// How a typed byte is echoed: control bytes show as '?' in every output.
char echo_form(int key) {
  return control_byte(key) ? '?' : static_cast<char>(key);
}

// Bytes of the code page as the screen shows them, in UTF-8 ('?' for a
// byte that is no character); without a code page, the bytes as they are.
// ASCII is the same in every code page taken.
std::string shown(std::string_view bytes) {
  const std::optional<code_page> &page = console_now().page;
  if (!page)
    return std::string(bytes);
  std::string out;
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    const std::string &ch = page->chars[b];
    out += b < 0x80     ? std::string_view(&c, 1)
           : ch.empty() ? std::string_view("?")
                        : std::string_view(ch);
  }
  return out;
}

// A text shown beside an answer until the next key, and what the cells it
// covers showed before it came.
struct note_shown {
  int col, row;
  std::vector<std::string> under;
};

// Shows the note beside the cursor, after one blank, or where the row has
// no room for it, at the end of the row below (above on the last row).
note_shown show_note(std::string_view text) {
  const screen &s = scr();
  int len = static_cast<int>(text.size());
  int col = s.col() + 1, row = s.row();
  if (col + len - 1 > scr().cols()) {
    col = scr().cols() - len + 1;
    row = row < scr().rows() ? row + 1 : row - 1;
  }
  if (col > 1 && s.cell(col, row).empty())
    --col; // a wide character is covered whole
  note_shown n{col, row, {}};
  for (int c = col; c <= std::min(scr().cols(), col + len); ++c)
    n.under.emplace_back(s.cell(c, row));
  console_redraw_at(col, row, text);
  return n;
}

// Shows again what a note covered.
void lift_note(const note_shown &n) {
  int c = n.col;
  for (const std::string &cell : n.under)
    if (!cell.empty())
      console_redraw_at(c++, n.row, cell);
    else
      ++c;
}

// An answer being typed: what the field keeps of it, echoed from where the
// answer started.
struct answer {
  std::size_t room;      // bytes the field holds
  int col, row;          // where the echo starts ...
  std::uint64_t scrolls; // ... while the screen has scrolled this far
  std::string text{};    // kept (the code page's bytes, when there is one)
  std::string pending{}; // the start of a UTF-8 character still coming
  bool full = false;     // a character did not fit: the rest is not kept
  bool foreign = false;  // a stream sent a byte that is no character of the
                         // code page
  std::optional<note_shown> note{}; // a refused character's note
};

// Keeps the bytes of one character, echoed as `seen`, if they fit; on a
// terminal one that does not fit rings the bell.
void keep(answer &a, std::string_view bytes, std::string_view seen) {
  if (a.full || a.text.size() + bytes.size() > a.room) {
    a.full = true;
    console_state &c = console_now();
    if (c.keys->terminal())
      c.out->bell();
    return;
  }
  a.text += bytes;
  console_write(seen);
}

// A typed character the code page lacks: the bell, and the note until the
// next key.
void refuse_character(answer &a) {
  console_state &c = console_now();
  c.out->bell();
  if (a.note)
    lift_note(*a.note);
  a.note = show_note("Not in " + c.page->name);
}

// A character typed, or a byte that is not UTF-8: kept as typed, or with a
// code page as its byte there.
void character(answer &a, std::string_view ch) {
  const std::optional<code_page> &page = console_now().page;
  if (!page || (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80)) {
    keep(a, ch, ch);
    return;
  }
  auto found = page->bytes.find(std::string(ch));
  if (found == page->bytes.end())
    refuse_character(a);
  else
    keep(a, std::string_view(&found->second, 1), ch);
}

// The bytes of a character that never completed, each on its own.
void settle(answer &a) {
  for (char b : a.pending)
    character(a, std::string_view(&b, 1));
  a.pending.clear();
}

// A typed byte. From a byte stream with a code page each byte is its
// character; from a terminal of a code page's set, the byte's character
// there; otherwise a UTF-8 character is taken whole.
void take(answer &a, char b) {
  console_state &c = console_now();
  auto u = static_cast<unsigned char>(b);
  if (c.page && !c.keys->terminal()) {
    const std::string &ch = c.page->chars[u];
    if (u >= 0x80 && ch.empty())
      a.foreign = true;
    keep(a, std::string_view(&b, 1),
         u < 0x80     ? std::string_view(&b, 1)
         : ch.empty() ? std::string_view("?")
                      : std::string_view(ch));
    return;
  }
  if (c.page && c.terminal_set && u >= 0x80) {
    const std::string &ch = c.terminal_set->chars[u];
    if (ch.empty())
      refuse_character(a);
    else
      character(a, ch);
    return;
  }
  if (!a.pending.empty()) {
    std::string longer = a.pending + b;
    if (utf8_valid_prefix(longer) == longer.size()) {
      a.pending = longer;
      if (utf8_sequence_length(longer) == longer.size()) {
        character(a, longer);
        a.pending.clear();
      }
      return;
    }
    settle(a);
  }
  if (utf8_lead_length(u))
    a.pending = b;
  else
    character(a, std::string_view(&b, 1));
}

// Shortens the answer to `text` and shows it again from where it started;
// a plain output gets the erase as backspaces over blanks.
void retype(answer &a, std::string text) {
  screen &s = scr();
  int from_row = std::max(1, a.row - static_cast<int>(s.scrolls() - a.scrolls));
  int old_end = (s.row() - 1) * scr().cols() + s.col();
  s.move(a.col, from_row);
  s.write(shown(text));
  int col = s.col(), row = s.row();
  int cells = std::max(0, old_end - ((row - 1) * scr().cols() + col));
  std::string blanks(static_cast<std::size_t>(cells), ' ');
  s.write(blanks);
  s.move(col, row);
  std::string back(static_cast<std::size_t>(cells), '\b');
  console_now().out->control(back + blanks + back, here());
  a.text = std::move(text);
  a.full = false;
}

// Bytes of the last character of s: a whole UTF-8 sequence, or one byte
// (always one with a code page).
std::size_t last_character(std::string_view s) {
  if (console_now().page)
    return s.empty() ? 0 : 1;
  for (std::size_t n = 2; n <= 4 && n <= s.size(); ++n)
    if (utf8_sequence_length(s.substr(s.size() - n)) == n)
      return n;
  return s.empty() ? 0 : 1;
}

// Line editing on a terminal: Backspace takes the last character, Ctrl-U the
// whole answer, Ctrl-W the blanks before the cursor and the word before
// them. Gives false for a key that is not an edit.
bool edit(answer &a, int key) {
  if (key != 8 && key != 127 && key != ctrl('U') && key != ctrl('W'))
    return false;
  settle(a);
  std::string_view t = a.text;
  if (key == ctrl('U')) {
    t = {};
  } else if (key == ctrl('W')) {
    t = t.substr(0, t.find_last_not_of(' ') + 1);
    std::size_t blank = t.find_last_of(' ');
    t = t.substr(0, blank == std::string_view::npos ? 0 : blank + 1);
  } else {
    t.remove_suffix(last_character(t));
  }
  retype(a, std::string(t));
  return true;
}

} // namespace

void console_write(std::string_view s) { emit(s); }

void console_put(char c) { emit(std::string_view(&c, 1)); }

void console_show_now() {
  console_state &c = console_now();
  c.out->show(*c.scr);
}

void console_move(int col, int row) { scr().move(col, row); }

void console_write_at(int col, int row, std::string_view s) {
  console_move(col, row);
  console_write(s);
}

void console_clear_from(int col, int row) {
  console_move(col, row);
  console_clear_eol();
}

void console_show_lines(
    int col, int top, std::span<const std::pair<int, std::string_view>> lines) {
  std::map<int, std::string> &under = console_now().under_panels;
  for (auto [row, text] : lines) {
    int r = top + row;
    if (r >= 1 && r <= scr().rows() && !under.contains(r)) {
      std::string held;
      for (int c = std::max(col, 1); c <= scr().cols(); ++c)
        held += scr().cell(c, r);
      under[r] = held.substr(0, held.find_last_not_of(' ') + 1);
    }
    console_show_at(col, r, text);
  }
}

void console_clear_lines(
    int col, int top, std::span<const std::pair<int, std::string_view>> lines) {
  std::map<int, std::string> &under = console_now().under_panels;
  int back_col = console_col(), back_row = console_row();
  for (auto [row, text] : lines) {
    int r = top + row;
    console_clear_from(col, r);
    if (auto held = under.find(r); held != under.end()) {
      console_show_at(col, r, held->second);
      under.erase(held);
    }
  }
  console_move(back_col, back_row);
}

int console_col() { return scr().col(); }

int console_row() { return scr().row(); }

void console_clear_eol() { scr().clear_eol(); }

void console_clear() {
  scr().clear();
  console_now().under_panels.clear();
}

void console_cursor(cursor_shape shape) {
  scr().set_cursor_visible(shape == cursor_shape::normal);
}

long console_scrolls() { return static_cast<long>(scr().scrolls()); }

void console_show_at(int col, int row, std::string_view s) {
  console_move(col, row);
  scr().write(s);
}

void console_redraw_at(int col, int row, std::string_view s) {
  int back_col = console_col(), back_row = console_row();
  console_show_at(col, row, s);
  console_move(back_col, back_row);
}

int console_key() { return next_key(false); }

int console_nav_key() { return next_key(true); }

bool console_on_terminal() { return console_now().keys->terminal(); }

screen_size console_room() {
  terminal_size room = console_now().out->room();
  return {room.cols, room.rows};
}

void console_resize(screen_size size) {
  console_now().scr->resize(size.cols, size.rows);
  console_now().under_panels.clear();
}

int console_single_key(bool enter_answers) {
  int key = next_key(false);
  while (key == key_enter && !enter_answers)
    key = next_key(false);
  if (key != key_enter) {
    console_put(echo_form(key));
    console_now().owed_line_end = true;
  }
  return key;
}

namespace {

// Blanks the cells from (col, row) up to the cursor on the screen only, and
// moves back there.
void blank_back_to(int col, int row) {
  screen &s = scr();
  int cells = (s.row() - row) * scr().cols() + s.col() - col;
  s.move(col, row);
  s.write(std::string(static_cast<std::size_t>(std::max(0, cells)), ' '));
  s.move(col, row);
}

// The row that a row noted when the screen had scrolled `then` times
// stands on now.
int row_now(int row, std::uint64_t then) {
  return row - static_cast<int>(scr().scrolls() - then);
}

// A line typed on from `start`, whose first key, when it is not `unread`,
// has been read already; `cut` tells whether a line from a byte stream held
// more than the field keeps. A stream's line holding a byte that is no
// character of the code page is refused on the row below and read again in
// its place.
constexpr int unread = key_timeout;
std::string line_from(std::size_t n, int key, bool &cut,
                      std::string_view start = {}) {
  bool editing = console_now().keys->terminal();
  std::optional<place> reason; // where the latest refusal stands
  for (;;) {
    answer a{n ? n - 1 : 0, console_col(), console_row(), scr().scrolls()};
    std::size_t fits = console_now().page ? std::min(start.size(), a.room)
                                          : utf8_fit(start, a.room);
    a.text = start.substr(0, fits);
    console_write(shown(a.text));
    if (key == unread)
      key = next_key(false);
    for (; key != key_enter; key = next_key(false)) {
      if (a.note) {
        lift_note(*a.note);
        a.note.reset();
      }
      if (key == '\t')
        key = ' ';
      if (editing && edit(a, key))
        continue;
      if (!control_byte(key)) // other control bytes never reach a field
        take(a, static_cast<char>(key));
    }
    if (a.note)
      lift_note(*a.note);
    settle(a);
    place end = here();
    if (!a.foreign) {
      if (reason && row_now(reason->row, reason->scrolls) >= 1) {
        console_clear_from(1, row_now(reason->row, reason->scrolls));
        console_move(end.col, row_now(end.row, end.scrolls));
      }
      console_write("\n");
      cut = a.full && !editing;
      return a.text;
    }
    console_write("\n");
    reason = here();
    console_write(" Not in " + console_now().page->name);
    console_clear_eol();
    console_move(end.col, row_now(end.row, end.scrolls));
    blank_back_to(a.col, row_now(a.row, a.scrolls));
    start = {};
    key = unread;
  }
}

} // namespace

std::string console_line(std::size_t n) {
  bool cut;
  return line_from(n, unread, cut);
}

std::string console_line(std::size_t n, bool &cut) {
  return line_from(n, unread, cut);
}

std::string console_line_from(std::size_t n, std::string_view value,
                              bool &cut) {
  return line_from(n, unread, cut, value);
}

std::optional<std::string> console_line_over(std::size_t n,
                                             std::string_view offered) {
  int col = console_col(), row = console_row();
  std::string seen = shown(offered);
  console_show_at(col, row, seen);
  int cells = (console_row() - row) * scr().cols() + console_col() - col;
  int key = next_key(false);
  console_move(col, row);
  if (key == key_enter) {
    console_write(seen); // now an answer, for a transcript too
    console_write("\n");
    return std::nullopt;
  }
  // Only the offered value's cells: a panel may stand further right.
  console_show_at(col, row, std::string(static_cast<std::size_t>(cells), ' '));
  console_move(col, row);
  bool cut;
  return line_from(n, key, cut);
}

int console_number() {
  for (;;) {
    std::string line = console_line(80);
    if (trim(line).empty())
      continue;
    return std::clamp(leading_number(line), SHRT_MIN, SHRT_MAX);
  }
}

bool console_confirm() { return console_confirm(0, {}); }

bool console_confirm(char other, const std::function<void()> &then) {
  for (;;) {
    console_write("\nAre the above values correct? ");
    int col = console_col(), row = console_row();
    int key = console_single_key(false);
    while (other && key >= 0 && key < 256 &&
           ascii_upper(static_cast<char>(key)) == ascii_upper(other)) {
      then();
      console_clear_from(col, row);
      key = console_single_key(false);
    }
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

void console_keep_screen() {
  console_state &c = console_now();
  c.kept = *c.scr;
  c.kept_panels = c.under_panels;
}

void console_restore_screen() {
  console_state &c = console_now();
  if (!c.kept)
    return;
  c.scr->restore(*c.kept);
  c.under_panels = std::move(c.kept_panels);
  c.kept.reset();
}

int console_mode() { return screen::form_rows; }

void console_select_mode(int) {
  // The screen is one window in one attribute; selecting the mode again
  // brings the output back to that state, keeping what the screen shows.
  console_now().out->reset();
}

std::string outside_text(std::string_view bytes) {
  std::string out(bytes);
  for (char &c : out)
    if (control_byte(static_cast<unsigned char>(c)))
      c = '?';
  return shown(out);
}

namespace {

// The code page of a character set's characters, with the way back.
code_page page_of(std::string_view name,
                  const std::array<std::string, 256> &chars) {
  code_page p{std::string(name), chars};
  for (std::size_t b = 0; b < chars.size(); ++b)
    if (!chars[b].empty())
      p.bytes.emplace(chars[b], static_cast<char>(b));
  return p;
}

// True for the names of UTF-8, and of the ASCII of the C locale, which
// names no character set of the terminal: the screen was always UTF-8.
bool utf8_terminal(std::string_view set) {
  for (std::string_view name :
       {"UTF-8", "UTF8", "ANSI_X3.4-1968", "ASCII", "US-ASCII", "646"})
    if (iequals(set, name))
      return true;
  return false;
}

} // namespace

void console_code_page(std::string_view name,
                       const std::array<std::string, 256> &chars,
                       std::string_view terminal_set) {
  console_state &c = console_now();
  c.page = page_of(name, chars);
  c.terminal_set.reset();
  if (utf8_terminal(terminal_set))
    return;
  // A set of more bytes a character that is not UTF-8 is shown as UTF-8.
  if (result<std::array<std::string, 256>> t = code_page_chars(terminal_set))
    c.terminal_set = page_of(terminal_set, *t);
}

std::string console_plain(std::string_view s) {
  std::string plain = plain_text(s);
  if (!console_now().terminal_set)
    return plain;
  return for_terminal(plain);
}

std::string for_terminal(std::string_view s) {
  const std::optional<code_page> &t = console_now().terminal_set;
  if (!t)
    return std::string(s);
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = utf8_sequence_length(s.substr(i));
    if (n < 2) {
      out += s[i++];
      continue;
    }
    std::string ch(s.substr(i, n));
    auto found = t->bytes.find(ch);
    if (found != t->bytes.end())
      out += found->second;
    else
      out.append(
          static_cast<std::size_t>(std::max(1, char_width(decode_utf8(ch)))),
          '?');
    i += n;
  }
  return out;
}

void console_aside(std::string_view line) { console_now().out->aside(line); }

bool console_draws() { return console_now().out->draws(); }

void console_before_exit(std::function<void()> last_words) {
  console_now().before_exit = std::move(last_words);
}

void console_exit(int status) {
  console_state &c = console_now();
  if (std::function<void()> last = std::move(c.before_exit))
    last();
  c.out->leave(*c.scr);
  c.on_exit(status);
  exit_program(status); // on_exit does not return; should it, we end here
}

} // namespace tollivan
