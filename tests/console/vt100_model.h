// A VT100 terminal as far as the renderer may use it, and a wire from the
// renderer to it. What the renderer sends is played on the terminal, which
// must then show what the screen model holds, cursor included: the renderer
// tests and the screen fuzzer check that after every frame.
//
// The terminal is strict where the renderer must be careful: a byte or a
// sequence outside the set the renderer uses, a relative move or a line feed
// while a wrap is pending, or a wide character that does not fit, is a
// fault; and where terminals differ (half of a wide character overwritten
// or erased) the other half shows garbage, which only a redraw mends.
#pragma once

#include "console/backend.h"
#include "console/screen.h"
#include "console/width.h"
#include "model/text.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

class vt100_model {
public:
  explicit vt100_model(term_size size) { resize(size); }

  // The terminal changes size; what fits stays, as it does on most.
  void resize(term_size size) {
    std::vector<std::string> cells(
        static_cast<std::size_t>(size.cols * size.rows), " ");
    for (int r = 1; r <= std::min(rows_, size.rows); ++r)
      for (int c = 1; c <= std::min(cols_, size.cols); ++c)
        cells[static_cast<std::size_t>((r - 1) * size.cols + c - 1)] =
            cell(c, r);
    cells_ = std::move(cells);
    cols_ = size.cols;
    rows_ = size.rows;
    col_ = std::min(col_, cols_);
    row_ = std::min(row_, rows_);
    top_ = 1;
    bottom_ = rows_;
    wrap_ = false;
    last_ = -1;
  }

  // Plays bytes; false at the first one the renderer must not send.
  bool play(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      auto b = static_cast<unsigned char>(bytes[i]);
      std::size_t n = 1;
      bool ok = true;
      if (b == 0x1b)
        ok = escape(bytes, i, n);
      else if (b == '\r')
        col_ = 1, wrap_ = false, last_ = -1;
      else if (b == '\n')
        ok = !wrap_ && (line_feed(), true);
      else if (b == '\b')
        ok = !wrap_ && (col_ = std::max(1, col_ - 1), last_ = -1, true);
      else if (b < 0x20 || b == 0x7f)
        ok = false;
      else
        ok = character(bytes.substr(i), n);
      if (!ok)
        return false;
      i += n;
    }
    return true;
  }

  std::string_view cell(int c, int r) const {
    return cells_[static_cast<std::size_t>((r - 1) * cols_ + c - 1)];
  }
  int col() const { return col_; }
  int row() const { return row_; }
  bool visible() const { return visible_; }
  // True while the scrolling margins are the whole screen.
  bool whole_screen_scrolls() const { return top_ == 1 && bottom_ == rows_; }

private:
  static constexpr std::string_view garbage = "\x7f";

  std::string &at(int c, int r) {
    return cells_[static_cast<std::size_t>((r - 1) * cols_ + c - 1)];
  }

  bool character(std::string_view s, std::size_t &n) {
    auto b = static_cast<unsigned char>(s[0]);
    char32_t cp = b;
    if (b >= 0x80) {
      n = utf8_sequence_length(s);
      if (n == 0)
        return false;
      static constexpr unsigned char lead_bits[] = {0, 0, 0x1F, 0x0F, 0x07};
      cp = b & lead_bits[n];
      for (std::size_t i = 1; i < n; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    int width = char_width(cp);
    if (width < 0)
      return false;
    if (width == 0) { // a combining mark comes right after its character
      if (last_ < 0)
        return false;
      cells_[static_cast<std::size_t>(last_)] += s.substr(0, n);
      return true;
    }
    if (wrap_) {
      col_ = 1, wrap_ = false;
      line_feed();
    }
    int last = col_ + width - 1;
    if (last > cols_)
      return false;
    if (at(col_, row_).empty())
      at(col_ - 1, row_) = garbage;
    if (last < cols_ && at(last + 1, row_).empty())
      at(last + 1, row_) = garbage;
    at(col_, row_) = s.substr(0, n);
    if (width == 2)
      at(col_ + 1, row_).clear();
    last_ = (row_ - 1) * cols_ + col_ - 1;
    if (last == cols_)
      col_ = cols_, wrap_ = true;
    else
      col_ = last + 1;
    return true;
  }

  // Cells from the start of row r.
  std::vector<std::string>::iterator row_start(int r) {
    return cells_.begin() + (r - 1) * cols_;
  }

  // On the bottom margin the rows between the margins move up one.
  void line_feed() {
    last_ = -1;
    if (row_ != bottom_) {
      row_ = std::min(rows_, row_ + 1);
      return;
    }
    std::move(row_start(top_ + 1), row_start(bottom_ + 1), row_start(top_));
    std::fill(row_start(bottom_), row_start(bottom_ + 1), " ");
  }

  // On the top margin the rows between the margins move down one.
  void reverse_line_feed() {
    last_ = -1;
    if (row_ != top_) {
      row_ = std::max(1, row_ - 1);
      return;
    }
    std::move_backward(row_start(top_), row_start(bottom_),
                       row_start(bottom_ + 1));
    std::fill(row_start(top_), row_start(top_ + 1), " ");
  }

  // Erases from the cursor: to the end of its row, or of the screen.
  void erase(bool below) {
    if (at(col_, row_).empty())
      at(col_ - 1, row_) = garbage;
    int end = below ? rows_ * cols_ : row_ * cols_;
    std::fill(cells_.begin() + ((row_ - 1) * cols_ + col_ - 1),
              cells_.begin() + end, " ");
  }

  // ESC M, or ESC [ parameters final; n is set to its length.
  bool escape(std::string_view s, std::size_t i, std::size_t &n) {
    last_ = -1;
    if (i + 1 >= s.size())
      return false;
    if (s[i + 1] == 'M') {
      n = 2;
      if (wrap_)
        return false;
      reverse_line_feed();
      return true;
    }
    if (s[i + 1] != '[')
      return false;
    std::size_t end = i + 2;
    while (end < s.size() && (s[end] < 0x40 || s[end] > 0x7e))
      ++end;
    if (end == s.size())
      return false;
    n = end + 1 - i;
    std::string params(s.substr(i + 2, end - i - 2));
    char final = s[end];
    if (params == "?25") {
      visible_ = final == 'h';
      return final == 'h' || final == 'l';
    }
    std::vector<int> p;
    for (std::size_t from = 0;;) {
      std::size_t semi = params.find(';', from);
      std::string one = params.substr(from, semi - from);
      if (one.find_first_not_of("0123456789") != std::string::npos)
        return false;
      p.push_back(one.empty() ? 0 : std::stoi(one));
      if (semi == std::string::npos)
        break;
      from = semi + 1;
    }
    int a = std::max(1, p[0]);
    bool pending = wrap_;
    wrap_ = false;
    switch (final) {
    case 'H':
      row_ = std::min(rows_, a);
      col_ = std::min(cols_, p.size() > 1 ? std::max(1, p[1]) : 1);
      return p.size() <= 2;
    case 'A': // stops at the top margin when below it
      row_ = std::max(row_ >= top_ ? top_ : 1, row_ - a);
      return !pending;
    case 'B': // stops at the bottom margin when above it
      row_ = std::min(row_ <= bottom_ ? bottom_ : rows_, row_ + a);
      return !pending;
    case 'r': // the margins; the cursor goes home, a pending wrap is dropped
      top_ = std::max(1, p[0]);
      bottom_ = p.size() > 1 && p[1] ? std::min(rows_, p[1]) : rows_;
      row_ = col_ = 1;
      return p.size() <= 2 && top_ < bottom_;
    case 'C':
      col_ = std::min(cols_, col_ + a);
      return !pending;
    case 'D':
      col_ = std::max(1, col_ - a);
      return !pending;
    case 'K':
      erase(false);
      return p[0] == 0 && !pending;
    case 'J':
      if (p[0] == 2)
        std::fill(cells_.begin(), cells_.end(), " ");
      else
        erase(true);
      return (p[0] == 0 && !pending) || p[0] == 2;
    case 'm':
      return p[0] == 0;
    default:
      return false;
    }
  }

  std::vector<std::string> cells_;
  int cols_ = 0, rows_ = 0;
  int col_ = 1, row_ = 1;
  int top_ = 1, bottom_ = 0; // scrolling margins
  bool wrap_ = false;        // the last column was written: the next one wraps
  bool visible_ = true;
  int last_ = -1; // the cell written last, which a combining mark joins
};

// The renderer drawing on a terminal of a given size, and what it sends
// played on the model of that terminal.
class test_wire {
public:
  explicit test_wire(term_size size = {screen::form_cols, screen::form_rows})
      : term_(size) {
    auto out = std::make_unique<recorder>();
    rec_ = out.get();
    rec_->size_ = size;
    out_ = terminal_display(std::move(out));
  }

  // What one show() sent.
  std::string show(const screen &s) {
    out_->show(s);
    return take();
  }
  std::string leave(const screen &s) {
    out_->leave(s);
    return take();
  }
  // As Ctrl-L does.
  void reset() { out_->reset(); }
  // The terminal changes size, and the program is told to draw it afresh.
  void resize(term_size size) {
    rec_->size_ = size;
    term_.resize(size);
    out_->reset();
  }
  // Line feeds return the carriage too, as when the CR LF translation is on.
  void translate_line_feeds() { rec_->bare_ = false; }

  // Whether every byte sent so far was one the renderer may send.
  bool played() const { return played_; }
  const vt100_model &terminal() const { return term_; }

  // "" when the terminal shows what the model holds, in the rows the
  // renderer shows; else what differs first.
  std::string mismatch(const screen &s) const {
    term_size size = rec_->size_;
    if (size.cols < screen::form_cols || size.rows < 24) {
      std::string top;
      for (int c = 1; c <= size.cols; ++c)
        top += term_.cell(c, 1);
      std::string want(
          "Tollivan needs a terminal of at least 80 columns and 24 rows");
      want.resize(static_cast<std::size_t>(size.cols), ' ');
      return top == want ? "" : "too small, top row: " + top;
    }
    int rows = std::min(size.rows, s.rows());
    int cols = std::min(size.cols, s.cols());
    int offset = std::max(0, s.row() - rows);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c)
        if (term_.cell(c, r) != s.cell(c, r + offset))
          return "cell (" + std::to_string(c) + ", " + std::to_string(r) +
                 ") shows '" + std::string(term_.cell(c, r)) + "', not '" +
                 std::string(s.cell(c, r + offset)) + "'";
    if (term_.col() != s.col() || term_.row() != s.row() - offset)
      return "cursor at (" + std::to_string(term_.col()) + ", " +
             std::to_string(term_.row()) + ")";
    if (term_.visible() != s.cursor_visible())
      return "cursor visibility";
    if (!term_.whole_screen_scrolls())
      return "scrolling margins left set";
    return "";
  }

private:
  struct recorder : terminal_out {
    bool write(std::string_view data) override {
      sent_ += data;
      return true;
    }
    term_size size() override { return size_; }
    bool bare_line_feed() override { return bare_; }
    std::string sent_;
    term_size size_{};
    bool bare_ = true;
  };

  std::string take() {
    std::string got = std::move(rec_->sent_);
    rec_->sent_.clear();
    if (!rec_->bare_) // as the terminal receives it
      for (std::size_t i = 0; (i = got.find('\n', i)) != std::string::npos;
           i += 2)
        got.insert(i, "\r");
    played_ = played_ && term_.play(got);
    return got;
  }

  vt100_model term_;
  recorder *rec_;
  std::unique_ptr<display> out_;
  bool played_ = true;
};

} // namespace tollivan
