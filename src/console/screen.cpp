#include "console/screen.h"

#include <algorithm>

namespace tollivan {

namespace {

// Bytes a UTF-8 sequence with this lead byte has; 0 for a byte that cannot
// start one.
int sequence_length(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF)
    return 2;
  if (c >= 0xE0 && c <= 0xEF)
    return 3;
  if (c >= 0xF0 && c <= 0xF4)
    return 4;
  return 0;
}

} // namespace

screen::screen(int rows)
    : rows_(rows), cells_(static_cast<std::size_t>(cols * rows)) {}

screen::cell_t &screen::at(int col, int row) {
  return cells_[static_cast<std::size_t>((row - 1) * cols + (col - 1))];
}

const screen::cell_t &screen::at(int col, int row) const {
  return cells_[static_cast<std::size_t>((row - 1) * cols + (col - 1))];
}

void screen::write(std::string_view s) {
  for (char c : s)
    put(static_cast<unsigned char>(c));
  ++version_;
}

void screen::put(unsigned char c) {
  if (c >= 0x80 && c <= 0xBF && open_seq_ >= 0) {
    cell_t &cell = cells_[static_cast<std::size_t>(open_seq_)];
    cell.b[cell.len++] = static_cast<char>(c);
    if (cell.len == cell.want)
      open_seq_ = -1;
    return;
  }
  open_seq_ = -1;
  switch (c) {
  case '\n':
    line_feed();
    return;
  case '\r':
    col_ = 1;
    return;
  case '\t':
    do {
      at(col_, row_) = cell_t{};
      advance();
    } while (col_ != 1 && (col_ - 1) % 8 != 0);
    return;
  default:
    break;
  }
  cell_t cell;
  if (int n = sequence_length(c)) {
    cell.b[0] = static_cast<char>(c);
    cell.want = static_cast<std::uint8_t>(n);
    open_seq_ = (row_ - 1) * cols + (col_ - 1);
  } else if (c < 0x20 || c >= 0x7F) {
    cell.b[0] = '?';
  } else {
    cell.b[0] = static_cast<char>(c);
  }
  at(col_, row_) = cell;
  advance();
}

void screen::advance() {
  if (++col_ > cols)
    line_feed();
}

void screen::line_feed() {
  col_ = 1;
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // Scrolling moves every row up; a sequence still being written moves too.
  std::move(cells_.begin() + cols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - cols, cells_.end(), cell_t{});
  if (open_seq_ >= 0)
    open_seq_ = open_seq_ >= cols ? open_seq_ - cols : -1;
}

void screen::move(int col, int row) {
  col_ = std::clamp(col, 1, cols);
  row_ = std::clamp(row, 1, rows_);
  open_seq_ = -1;
  ++version_;
}

void screen::clear_eol() {
  for (int c = col_; c <= cols; ++c)
    at(c, row_) = cell_t{};
  open_seq_ = -1;
  ++version_;
}

void screen::clear() {
  std::fill(cells_.begin(), cells_.end(), cell_t{});
  col_ = row_ = 1;
  open_seq_ = -1;
  ++version_;
}

void screen::set_cursor_visible(bool visible) {
  visible_ = visible;
  ++version_;
}

std::string_view screen::cell(int col, int row) const {
  const cell_t &c = at(col, row);
  if (c.len != c.want)
    return "?";
  return {c.b.data(), c.len};
}

std::string screen::row_text(int r) const {
  std::string out;
  for (int c = 1; c <= cols; ++c)
    out += cell(c, r);
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

} // namespace tollivan
