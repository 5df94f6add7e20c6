// The console: the one way the forms reach the screen and the keyboard.
//
// Every operation works on a screen model of 80 columns and 25 rows, whatever
// the terminal's size (a list alone may make it the terminal's size);
// positions are (column, row) counted from 1. What the
// model holds is shown by the chosen output (a terminal, plain text, or
// nothing for a test script), and keys come from the chosen input (a
// terminal in raw mode, a byte stream, or a test script). When input ends at
// any question the program ends with "\nInput ended\n" and status 3.
#pragma once

#include "model/text.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace tollivan {

enum class cursor_shape { normal, hidden };

// Writes text at the cursor: line feed, tab stops every 8 columns, wrap past
// column 80, scrolling past the last row.
void console_write(std::string_view s);
void console_put(char c);
// Shows what the model holds at once, before the program waits for
// something else than a key (a lock that another program holds).
void console_show_now();

void console_move(int col, int row);
// Moves, then writes; moves, then clears to the end of the row.
void console_write_at(int col, int row, std::string_view s);
void console_clear_from(int col, int row);
int console_col();
int console_row();
void console_clear_eol(); // blanks to the end of the row; cursor stays
void console_clear();     // whole screen blank, cursor at (1, 1)
void console_cursor(cursor_shape shape);
// Shows each line of a panel at column `col` of row `top` + its own row, in
// order, as console_show_at does (a screen only); and takes the panel away
// again: those rows are cleared from column `col` on and show what they held
// before the panel came (the ends of long answers), the cursor staying put.
void console_show_lines(
    int col, int top, std::span<const std::pair<int, std::string_view>> lines);
void console_clear_lines(
    int col, int top, std::span<const std::pair<int, std::string_view>> lines);
// Rows the screen has scrolled up so far: a row noted earlier is now that
// many rows higher.
long console_scrolls();
// Moves, then writes text that only a screen shows: a choice panel, a hint,
// blanks over an old answer. A plain output, a transcript of the dialogue,
// gets none of it.
void console_show_at(int col, int row, std::string_view s);
// Writes text at (col, row) again where it stood before and something has
// since covered it, leaving the cursor where it is. Only the screen changes:
// a plain output, which keeps everything it was sent, gets nothing.
void console_redraw_at(int col, int row, std::string_view s);

// What the keys give for Enter: CR or LF, a CR LF pair once.
inline constexpr int key_enter = 13;

// One key without echo; Enter gives key_enter.
// On a terminal, Ctrl-L at any question draws the whole screen again.
int console_key();
// A question answered by one key, echoed: one line end (CR, LF or CR LF)
// typed after that key belongs to it and is dropped wherever it is read
// next. Where Enter is no answer, CR and LF are skipped before the key.
int console_single_key(bool enter_answers);

// The keys that move through a list, as console_nav_key() gives them; every
// value lies above the bytes 0..255.
enum nav_key : int {
  nav_up = 256,
  nav_down,
  nav_page_up,
  nav_page_down,
  nav_home,
  nav_end,
  nav_escape, // Esc typed alone
  nav_resize, // the terminal changed its size: see console_room()
};
// One key without echo, as console_key() gives it, except that on a terminal
// (and in the Windows console) the arrow keys Up and Down, PgUp, PgDn, Home,
// End and an Esc typed alone (nothing follows it within 100 ms) come as a
// nav_key; the sequences of other keys are dropped as ever. From a byte
// stream every byte is itself (ESC is 27).
int console_nav_key();
// True when the keys come from a terminal, where a list can be shown and
// moved through; false for a byte stream.
bool console_on_terminal();

// A size of the screen, in cells, and the size of every form.
struct screen_size {
  int cols, rows;
};
inline constexpr screen_size form_size{80, 25};
// The size the screen may take: the terminal's while it is drawn on, at
// least the form's 80 x 25 (of which a terminal of 24 rows shows 24); the
// form's otherwise. While the screen has another size, console_nav_key()
// gives nav_resize.
screen_size console_room();
// Makes the screen that size, blank, the cursor at (1, 1): a list fills
// the terminal so, and gives the form its 80 x 25 back after.
void console_resize(screen_size size);
// A line typed at the cursor, of which the first n-1 bytes are kept (whole
// UTF-8 characters only); the rest of a longer line is read and dropped. A
// Tab is kept as a blank and other control bytes never are; on a terminal
// Backspace, Ctrl-U and Ctrl-W edit the line, and a key that does not fit
// any more rings the bell (once for each such key) instead of being kept.
std::string console_line(std::size_t n);
// The same, telling in `cut` whether a line from a byte stream held more
// than the field keeps (on a terminal such keys are refused as typed).
std::string console_line(std::size_t n, bool &cut);
// A line typed over an offered value: the value stands at the cursor, the
// cursor after it, until a key comes. Enter alone keeps it (and gives
// nothing); any other key clears it and starts the answer, given as
// console_line gives it.
std::optional<std::string> console_line_over(std::size_t n,
                                             std::string_view offered);
// A line typed on from a value, on a terminal: the value stands at the
// cursor as if typed, the cursor after it; Enter keeps it, Backspace,
// Ctrl-U and Ctrl-W edit it, and other keys go on from it. Gives the line
// as console_line gives it, `cut` included.
std::string console_line_from(std::size_t n, std::string_view value, bool &cut);
// A whole number: empty lines skipped, then an optional sign and digits as a
// 16-bit signed integer; the rest of the line dropped. No digits give 0.
int console_number();
// The question that ends both forms, a single key without Enter: Y writes a
// line break and gives true; N clears the screen and gives false; any other
// key is refused and the question asked again.
bool console_confirm();
// The same, with one more answer: the key `other`, in either letter case,
// calls `then` (which shows something and comes back), and the question
// waits again in its place.
bool console_confirm(char other, const std::function<void()> &then);

// Keeps what the screen shows, cursor included, and shows it again: a page
// shown in its place for a while (every echo chosen) and taken away.
void console_keep_screen();
void console_restore_screen();

// The text mode, read once at start and selected again: the whole screen is
// the text window and the normal attribute is current.
int console_mode();
void console_select_mode(int mode);

// Text from outside the program (a description from a file, a message's
// header or text, a value of the configuration or typed by the sysop) as
// the screens and reports show it: every control byte, the tab and the
// line ends included, as '?'; and with a code page, each byte as its
// character ('?' for a byte that is none).
std::string outside_text(std::string_view bytes);

// From now on the files' text is in the code page `name` (TOLLIVAN.CFG's
// Charset), whose bytes' characters `chars` gives (as code_page_chars
// does): text from outside, the values offered at a question and every
// answer are its bytes, and a field's width counts them. The screen shows
// them converted. What is typed on a terminal, in `terminal_set` (the
// locale's character set; the C locale's ASCII is taken as UTF-8, as the
// screen always was), is converted to the code page, and a character it
// lacks is refused in place: the bell, and "Not in NAME" beside the answer
// until the next key. From a byte stream, which sends the code page's
// bytes, a line holding a byte that is no character of it is refused with
// that reason on the row below and asked again in its place.
void console_code_page(std::string_view name,
                       const std::array<std::string, 256> &chars,
                       std::string_view terminal_set);

// A line that only a transcript gets, before the question that follows:
// the choices that a screen shows in the question's panel.
void console_aside(std::string_view line);
// True when the console draws a screen (a terminal that is not dumb):
// what only a screen shows is seen there; false for a transcript.
bool console_draws();

// Text that a run which asks nothing prints to standard output, as the
// plain output sends its transcript: no control byte but the line ends,
// in the terminal's character set.
std::string console_plain(std::string_view s);

// Ends the program with the given status, restoring the terminal.
[[noreturn]] void console_exit(int status);
// What console_exit writes first, once: the report of a run that wrote
// nothing (a dry run).
void console_before_exit(std::function<void()> last_words);

} // namespace tollivan
