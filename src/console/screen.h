// The screen model: what the console shows, cell by cell.
//
// A grid of 80 columns by 25 rows and a cursor, both counted from 1, on a
// terminal of any size. Each cell holds what it shows: a blank, a character
// (its UTF-8 bytes) with any combining marks that follow it, or, right of a
// wide character, nothing. A character takes the cells a terminal gives it
// (char_width): a wide one two, a combining mark none; a mark joins the
// character written just before it and is not shown when there is none (after
// a move, say). A control byte, a byte that is not part of a valid UTF-8
// sequence and a character that is not printed show as '?' in one cell.
// Writing interprets line feed (column 1 of the next row), carriage return
// (column 1) and tab (to the next stop of 8 columns, blanking the cells passed
// over). Writing past column 80 wraps, a wide character that does not fit on
// the row going whole to the next one, and past row 25 scrolls the grid up.
// The outputs only ever read this model; they never decide what it holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

class screen {
public:
  static constexpr int cols = 80;
  static constexpr int rows = 25;

  screen();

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

  std::vector<std::string> cells_;
  int col_ = 1, row_ = 1;
  bool visible_ = true;
  int last_ = -1; // index of the cell written last, which a mark may join
  std::uint64_t version_ = 0;
  std::uint64_t scrolls_ = 0;
};

} // namespace tollivan
