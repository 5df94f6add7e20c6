// The screen model and the terminal renderer: a stream of writes, moves and
// clears, each followed now and then by a render. What the renderer sends is
// played on a small VT100 terminal, which must then show exactly what the
// model holds, cursor included: whatever shortcuts the renderer takes (its
// relative moves, cells sent again, erases, a fresh clear), the terminal
// ends up right.
#include "console/backend.h"
#include "console/screen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace tollivan;

namespace {

void check(bool ok) {
  if (!ok)
    std::abort();
}

// The part of a VT100 the renderer may use.
class terminal {
public:
  explicit terminal(int rows)
      : rows_(rows), cells_(static_cast<std::size_t>(80 * rows), " ") {}

  void play(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        i = sequence(bytes, i);
      } else if (b == '\r') {
        col_ = 1, wrap_ = false, ++i;
      } else if (b == '\n') {
        line_feed(), wrap_ = false, ++i;
      } else if (b == '\b') {
        col_ = std::max(1, col_ - 1), wrap_ = false, ++i;
      } else {
        std::size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        check(b >= 0x20 && b != 0x7f && (b < 0x80 || b >= 0xC0));
        put(bytes.substr(i, n));
        i += n;
      }
    }
  }

  std::string_view cell(int c, int r) const {
    return cells_[static_cast<std::size_t>((r - 1) * 80 + c - 1)];
  }
  int col() const { return col_; }
  int row() const { return row_; }
  bool visible() const { return visible_; }

private:
  std::string &at(int c, int r) {
    return cells_[static_cast<std::size_t>((r - 1) * 80 + c - 1)];
  }

  void put(std::string_view cell) {
    if (wrap_) {
      col_ = 1, wrap_ = false;
      line_feed();
    }
    at(col_, row_) = cell;
    if (col_ == 80)
      wrap_ = true;
    else
      ++col_;
  }

  void line_feed() {
    if (row_ < rows_) {
      ++row_;
      return;
    }
    cells_.erase(cells_.begin(), cells_.begin() + 80);
    cells_.resize(cells_.size() + 80, " ");
  }

  // ESC [ parameters final: gives the index after it.
  std::size_t sequence(std::string_view s, std::size_t i) {
    check(i + 1 < s.size() && s[i + 1] == '[');
    std::size_t end = i + 2;
    while (end < s.size() && (s[end] < 0x40 || s[end] > 0x7e))
      ++end;
    check(end < s.size());
    std::string params(s.substr(i + 2, end - i - 2));
    char final = s[end];
    wrap_ = false;
    if (params == "?25") {
      check(final == 'h' || final == 'l');
      visible_ = final == 'h';
      return end + 1;
    }
    std::vector<int> n;
    std::size_t from = 0;
    for (;;) {
      std::size_t semi = params.find(';', from);
      std::string p = params.substr(from, semi - from);
      n.push_back(p.empty() ? 0 : std::stoi(p));
      if (semi == std::string::npos)
        break;
      from = semi + 1;
    }
    int a = std::max(1, n[0]);
    switch (final) {
    case 'H':
      row_ = std::min(rows_, a);
      col_ = std::min(80, n.size() > 1 ? std::max(1, n[1]) : 1);
      break;
    case 'A':
      row_ = std::max(1, row_ - a);
      break;
    case 'B':
      row_ = std::min(rows_, row_ + a);
      break;
    case 'C':
      col_ = std::min(80, col_ + a);
      break;
    case 'D':
      col_ = std::max(1, col_ - a);
      break;
    case 'K':
      check(n[0] == 0);
      for (int c = col_; c <= 80; ++c)
        at(c, row_) = " ";
      break;
    case 'J':
      check(n[0] == 2);
      std::fill(cells_.begin(), cells_.end(), " ");
      break;
    case 'm':
      check(n[0] == 0);
      break;
    default:
      check(false);
    }
    return end + 1;
  }

  int rows_;
  std::vector<std::string> cells_;
  int col_ = 1, row_ = 1;
  bool wrap_ = false; // written at column 80: the next character wraps
  bool visible_ = true;
};

// A renderer writing into a pipe, and the terminal it feeds.
class wire {
public:
  explicit wire(int rows) : term_(rows) {
    check(::pipe(fd_) == 0);
    ::fcntl(fd_[0], F_SETFL, O_NONBLOCK);
    out_ = terminal_display(fd_[1]);
  }
  ~wire() {
    out_.reset();
    ::close(fd_[0]);
    ::close(fd_[1]);
  }

  // Renders and checks the terminal against the model.
  void show(const screen &s) {
    out_->show(s);
    char b[4096];
    std::string got;
    for (ssize_t n; (n = ::read(fd_[0], b, sizeof b)) > 0;)
      got.append(b, static_cast<std::size_t>(n));
    term_.play(got);
    for (int r = 1; r <= s.rows(); ++r)
      for (int c = 1; c <= screen::cols; ++c)
        check(term_.cell(c, r) == s.cell(c, r));
    check(term_.col() == s.col() && term_.row() == s.row());
    check(term_.visible() == s.cursor_visible());
  }
  void reset() { out_->reset(); }

private:
  int fd_[2];
  std::unique_ptr<display> out_;
  terminal term_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  screen s(size > 0 && (data[0] & 1) ? 24 : 25);
  wire w(s.rows());
  std::size_t i = 1;
  while (i + 1 < size) {
    std::uint8_t op = data[i++];
    std::uint8_t arg = data[i++];
    switch (op % 6) {
    case 0: { // write up to arg bytes of what follows
      std::size_t n = std::min<std::size_t>(arg % 64, size - i);
      s.write(std::string_view(reinterpret_cast<const char *>(data) + i, n));
      i += n;
      break;
    }
    case 1:
      s.move(arg % 90 - 5, (arg / 3) % 30 - 2);
      break;
    case 2:
      s.clear_eol();
      break;
    case 3:
      if (arg % 8 == 0)
        s.clear();
      break;
    case 4:
      s.set_cursor_visible(arg & 1);
      break;
    default:
      if (arg % 4 == 0)
        w.reset();
      w.show(s);
    }
    check(s.col() >= 1 && s.col() <= screen::cols && s.row() >= 1 &&
          s.row() <= s.rows());
  }
  w.show(s);
  return 0;
}
