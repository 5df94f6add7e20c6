// The screen model: what the console shows, cell by cell.
//
// A grid of 80 columns by 25 rows (24 on a terminal of 24 rows) and a cursor,
// both counted from 1. Each cell holds what one character cell shows: one
// printable byte, or one whole UTF-8 sequence. Writing interprets line feed
// (column 1 of the next row), carriage return (column 1), tab (to the next
// stop of 8 columns, blanking the cells passed over); any other control byte
// and any byte that is not part of a valid UTF-8 sequence shows as '?'.
// Writing past column 80 wraps, and past the last row scrolls the grid up.
// The outputs only ever read this model; they never decide what it holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

class screen {
public:
  static constexpr int cols = 80;

  explicit screen(int rows = 25);

  int rows() const { return rows_; }
  int col() const { return col_; }
  int row() const { return row_; }
  bool cursor_visible() const { return visible_; }
  // Counts every change, so an output can tell whether it is up to date.
  std::uint64_t version() const { return version_; }

  void write(std::string_view s);
  void move(int col, int row); // clamped into the grid
  void clear_eol();
  void clear();
  void set_cursor_visible(bool visible);

  // What the cell at (col, row) shows: one blank, one byte or one sequence.
  std::string_view cell(int col, int row) const;
  // Row r as shown, trailing blanks removed.
  std::string row_text(int r) const;

private:
  struct cell_t {
    std::array<char, 4> b{' '};
    std::uint8_t len = 1;  // bytes held
    std::uint8_t want = 1; // bytes its UTF-8 lead byte asks for
  };

  cell_t &at(int col, int row);
  const cell_t &at(int col, int row) const;
  void put(unsigned char c);
  void advance();
  void line_feed();

  int rows_;
  std::vector<cell_t> cells_;
  int col_ = 1, row_ = 1;
  bool visible_ = true;
  int open_seq_ = -1; // index of a cell whose UTF-8 sequence is incomplete
  std::uint64_t version_ = 0;
};

} // namespace tollivan
