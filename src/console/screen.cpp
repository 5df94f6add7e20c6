#include "console/screen.h"

#include "console/width.h"
#include "model/text.h"

#include <algorithm>

namespace tollivan {

namespace {

const std::string blank = " ";

// Room for a character and a few combining marks; marks past it are dropped.
constexpr std::size_t cell_bytes = 32;

} // namespace

screen::screen() : cells_(static_cast<std::size_t>(cols_ * rows_), blank) {}

std::string &screen::at(int col, int row) {
  return cells_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
}

void screen::write(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : utf8_sequence_length(s.substr(i));
    if (b == '\n') {
      line_feed();
      last_ = -1;
    } else if (b == '\r') {
      col_ = 1;
      last_ = -1;
    } else if (b == '\t') {
      do
        put(blank, 1);
      while (col_ != 1 && (col_ - 1) % 8 != 0);
      last_ = -1;
    } else if (b < 0x20 || b == 0x7F || n == 0) {
      put("?", 1);
      n = 1;
    } else if (n == 1) {
      put(s.substr(i, 1), 1);
    } else if (int w = char_width(decode_utf8(s.substr(i, n))); w > 0) {
      put(s.substr(i, n), w);
    } else if (w == 0) {
      join(s.substr(i, n));
    } else {
      put("?", 1);
    }
    i += n;
  }
  ++version_;
}

// Places a character of one or two cells at the cursor and moves past it.
void screen::put(std::string_view glyph, int width) {
  if (col_ + width - 1 > cols_)
    line_feed();
  unpair(col_);
  if (width == 2)
    unpair(col_ + 1);
  at(col_, row_) = glyph;
  if (width == 2)
    at(col_ + 1, row_).clear();
  last_ = (row_ - 1) * cols_ + (col_ - 1);
  col_ += width;
  if (col_ > cols_)
    line_feed();
}

// A combining mark joins the character written last.
void screen::join(std::string_view mark) {
  if (last_ < 0)
    return;
  std::string &cell = cells_[static_cast<std::size_t>(last_)];
  if (cell.size() + mark.size() <= cell_bytes)
    cell += mark;
}

// Before cell `col` of the cursor's row is overwritten: a wide character
// that covers it is blanked whole, as a terminal does.
void screen::unpair(int col) {
  if (col > cols_)
    return;
  if (at(col, row_).empty())
    at(col - 1, row_) = blank;
  else if (col < cols_ && at(col + 1, row_).empty())
    at(col + 1, row_) = blank;
}

void screen::line_feed() {
  col_ = 1;
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // Scrolling moves every row up, the cell written last too.
  std::move(cells_.begin() + cols_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - cols_, cells_.end(), blank);
  last_ = last_ >= cols_ ? last_ - cols_ : -1;
  ++scrolls_;
}

void screen::move(int col, int row) {
  col_ = std::clamp(col, 1, cols_);
  row_ = std::clamp(row, 1, rows_);
  last_ = -1;
  ++version_;
}

void screen::clear_eol() {
  unpair(col_);
  for (int c = col_; c <= cols_; ++c)
    at(c, row_) = blank;
  last_ = -1;
  ++version_;
}

void screen::clear() {
  std::fill(cells_.begin(), cells_.end(), blank);
  col_ = row_ = 1;
  last_ = -1;
  ++version_;
}

void screen::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  cells_.assign(static_cast<std::size_t>(cols_ * rows_), blank);
  col_ = row_ = 1;
  last_ = -1;
  ++version_;
}

void screen::restore(const screen &kept) {
  std::uint64_t version = version_, scrolls = scrolls_;
  *this = kept;
  version_ = version + 1;
  scrolls_ = scrolls;
}

void screen::set_cursor_visible(bool visible) {
  visible_ = visible;
  ++version_;
}

std::string_view screen::cell(int col, int row) const {
  return cells_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
}

std::string screen::row_text(int r) const {
  std::string out;
  for (int c = 1; c <= cols_; ++c)
    out += cell(c, r);
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

} // namespace tollivan
