// The screen model: what the console shows, cell by cell.
//
// A grid of 80 columns by 25 rows (the forms' size; the pick list alone
// makes it the terminal's size while it is shown) and a cursor, both
// counted from 1, on a terminal of any size. Each cell holds what it shows: a
// blank, a character (its UTF-8 bytes) with any combining marks that follow it,
// or, right of a wide character, nothing. A character takes the cells a
// terminal gives it (char_width): a wide one two, a combining mark none; a mark
// joins the character written just before it and is not shown when there is
// none (after a move, say). A control byte, a byte that is not part of a valid
// UTF-8 sequence and a character that is not printed show as '?' in one cell.
// Writing interprets line feed (column 1 of the next row), carriage return
// (column 1) and tab (to the next stop of 8 columns, blanking the cells passed
// over). Writing past the last column wraps, a wide character that does not fit
// on the row going whole to the next one, and past the last row scrolls the
// grid up. The outputs only ever read this model; they never decide what it
// holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

class screen {
public:
  // The size of every form.
  static constexpr int form_cols = 80;
  static constexpr int form_rows = 25;

  screen();

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  int col() const { return col_; }
  int row() const { return row_; }
  bool cursor_visible() const { return visible_; }
  // Counts every change, so an output can tell whether it is up to date.
  std::uint64_t version() const { return version_; }
  // Rows scrolled up so far, so an output can scroll the terminal alike.
  std::uint64_t scrolls() const { return scrolls_; }

  void write(std::string_view s);
  void move(int col, int row); // clamped into the grid
  void clear_eol();
  void clear();
  // Makes the grid cols x rows, blank, the cursor at (1, 1).
  void resize(int cols, int rows);
  // Shows again what `kept`, a copy made earlier, showed, cursor included;
  // a change like any other.
  void restore(const screen &kept);
  void set_cursor_visible(bool visible);

  // What the cell at (col, row) shows: a blank, a character, or "" for the
  // right half of a wide character.
  std::string_view cell(int col, int row) const;
  // Row r as shown, trailing blanks removed.
  std::string row_text(int r) const;

private:
  std::string &at(int col, int row);
  void put(std::string_view glyph, int width);
  void join(std::string_view mark);
  void unpair(int col);
  void line_feed();

  int cols_ = form_cols, rows_ = form_rows;
  std::vector<std::string> cells_;
  int col_ = 1, row_ = 1;
  bool visible_ = true;
  int last_ = -1; // index of the cell written last, which a mark may join
  std::uint64_t version_ = 0;
  std::uint64_t scrolls_ = 0;
};

} // namespace tollivan
