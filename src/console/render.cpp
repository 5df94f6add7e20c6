// The renderer: shows the screen model on a VT100 terminal, in its top-left
// corner, sending only what changed since the last frame, in one write.
//
// It keeps what the terminal shows as a grid of cells in the terminal's own
// rows and columns: the model's (80 x 25 for a form, the terminal's size for
// the pick list), or as many as the terminal has, where terminal row t
// shows model row t + offset (offset 1 while the cursor is on model row 25
// of a terminal of 24 rows, else 0); a model of another size is drawn
// afresh. A cell holds what the screen model's cells hold (a blank, a
// character,
// "" for the right half of a wide one), or `unknown` when the terminal may
// show anything there (half of a wide character that was overwritten). Each
// frame is made in the cheapest of a few ways, counted in bytes: changing
// the terminal's cells where they differ, scrolling the terminal when the
// model scrolled (first, or by line feeds on its bottom row as the text
// flows), scrolling only the band of rows whose text moved up or down
// (between scrolling margins, so a list scrolled by one row gets one new
// row, drawn before the margins are reset, and the rows around it stay;
// a row that moves with the band and changes a little is mended before
// the scroll where the cursor is near), or clearing it first; row by row, the
// cheaper of sending the changed cells or erasing the row from its first
// change, and where the rest of the screen is to change much, one erase of
// everything below. Line feeds move down only (the terminal backend turns off
// the CR LF translation), so what is counted here is what goes down the wire.
//
// Everything it ever sends besides the cells' own text, in UTF-8:
//
//   ESC [ m           attributes back to normal (a whole frame, the message
//                     of a terminal too small)
//   ESC [ H           cursor home: row 1, column 1
//   ESC [ r ; c H     cursor to row r, column c (ESC [ r H for column 1)
//   ESC [ n A, ESC [ n B
//                     cursor up, down n rows (ESC [ A, ESC [ B for one)
//   ESC [ n C, ESC [ n D
//                     cursor right, left n columns (ESC [ C, ESC [ D)
//   ESC M             reverse line feed: up one row, and on the top row of
//                     the scrolling region the rows in it move down one
//   ESC [ t ; b r     the scrolling region: rows t to b (a band to scroll)
//   ESC [ r           the scrolling region back to the whole screen
//   ESC [ J           erase from the cursor to the end of the screen
//   ESC [ 2 J         erase the whole screen
//   ESC [ K           erase from the cursor to the end of its row
//   ESC [ ? 25 h, ESC [ ? 25 l
//                     show, hide the cursor
//   CR                to column 1
//   LF                down one row; on the bottom row of the scrolling
//                     region the rows in it move up one
//   BS                left one column
//   BEL               the bell, for a key that no longer fits its field
// The terminal backend adds ESC [ m and ESC [ ? 25 h as the program goes,
// and after a signal ESC [ r, a move below the form and CR LF.
#include "console/backend.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tollivan {

namespace {

using grid = std::vector<std::string>;
using row_cells = std::span<std::string>;
using target_row = std::span<const std::string>;

const std::string unknown = "\x01\x01"; // never a model cell, never sent

// Bytes to send, and where they leave the terminal's cursor (col 0 when not
// known for sure, as after the last column; row 0 when neither is known).
struct pen {
  std::string out;
  int col = 0, row = 0;
};

// Rows top to bottom whose text moves up k rows (down -k when k < 0): the
// rows that come in at the other end are blank.
struct band {
  int top, bottom, k;
};

std::string count_seq(int n, char final) {
  return n == 1 ? std::string("\x1b[") + final
                : "\x1b[" + std::to_string(n) + final;
}

// The columns of a row.
int width_of(target_row t) { return static_cast<int>(t.size()); }

// Cells the glyph at column c of a row takes: 2 for a wide character.
int glyph_width(target_row t, int c) {
  return c < width_of(t) && t[static_cast<std::size_t>(c)].empty() ? 2 : 1;
}

std::string &cell(row_cells w, int c) {
  return w[static_cast<std::size_t>(c - 1)];
}

const std::string &glyph_at(target_row t, int c) {
  return t[static_cast<std::size_t>(c - 1)];
}

bool blank_from(target_row t, int c) {
  for (; c <= width_of(t); ++c)
    if (glyph_at(t, c) != " ")
      return false;
  return true;
}

class vt100 : public display {
public:
  explicit vt100(std::unique_ptr<terminal_out> out) : out_(std::move(out)) {}
  void reset() override { full_ = true; }
  void bell() override { out_->write("\a"); }
  bool draws() const override { return true; }
  term_size room() const override {
    return {std::max(size_.cols, screen::form_cols),
            std::max(size_.rows, screen::form_rows)};
  }

  // Ends on a line of its own, so the shell's prompt does not run into the
  // last text the program left on screen.
  void leave(const screen &s) override {
    show(s);
    if (s.col() != 1)
      out_->write("\r\n");
  }

  void show(const screen &s) override {
    if (redraw_requested())
      full_ = true;
    if (full_)
      measure();
    if (too_small_) {
      if (full_)
        out_->write("\x1b[m\x1b[H\x1b[J" +
                    std::string(too_small).substr(
                        0, static_cast<std::size_t>(size_.cols)));
      full_ = false;
      col_ = row_ = 0;
      visible_ = -1;
      return;
    }
    if (s.cols() != model_cols_ || s.rows() != model_rows_)
      fit(s);
    if (!full_ && s.version() == version_)
      return;
    int offset = std::max(0, s.row() - rows_);
    grid target = model_rows(s, offset);
    pen p;
    if (full_) {
      p = {"\x1b[m\x1b[2J", 0, 0}; // the cursor stays where it was
      grid blank = blank_grid();
      draw(target, blank, p, false);
      visible_ = -1;
    } else {
      p = frame(s, offset, target);
    }
    int row = std::min(s.row() - offset, rows_);
    target_row cursor_row = row_of(target, row);
    move_to(p, cursor_row, cursor_row, std::min(s.col(), cols_), row);
    if (visible_ != s.cursor_visible()) {
      visible_ = s.cursor_visible();
      p.out += visible_ ? "\x1b[?25h" : "\x1b[?25l";
    }
    shown_ = std::move(target); // every way of drawing ends there
    col_ = p.col;
    row_ = p.row;
    offset_ = offset;
    scrolls_ = s.scrolls();
    version_ = s.version();
    full_ = !out_->write(p.out); // what was not sent is drawn afresh
  }

private:
  // The terminal's size and line feeds, read again after each redraw request.
  void measure() {
    size_ = out_->size();
    too_small_ = !big_enough(size_);
    bare_lf_ = out_->bare_line_feed();
    model_cols_ = model_rows_ = 0; // the model is fitted again
  }

  // The part of the model the terminal shows, from its top-left corner:
  // all of it, or as much as fits (a form of 25 rows on a terminal of 24).
  // A model of another size is drawn afresh.
  void fit(const screen &s) {
    model_cols_ = s.cols();
    model_rows_ = s.rows();
    cols_ = std::min(model_cols_, size_.cols);
    rows_ = std::min(model_rows_, size_.rows);
    out_->farewell_below(rows_);
    // Scrolling the terminal scrolls the rows shown only when they reach its
    // bottom.
    can_scroll_ = size_.rows == rows_;
    full_ = true;
  }

  grid blank_grid() const {
    return grid(static_cast<std::size_t>(cols_ * rows_), " ");
  }

  grid model_rows(const screen &s, int offset) const {
    grid g;
    g.reserve(static_cast<std::size_t>(cols_ * rows_));
    for (int r = 1; r <= rows_; ++r)
      for (int c = 1; c <= cols_; ++c)
        g.emplace_back(s.cell(c, r + offset));
    return g;
  }

  row_cells row_of(grid &g, int r) const {
    return row_cells(g).subspan(static_cast<std::size_t>((r - 1) * cols_),
                                cols_);
  }
  target_row row_of(const grid &g, int r) const {
    return target_row(g).subspan(static_cast<std::size_t>((r - 1) * cols_),
                                 cols_);
  }

  // The cheapest of: changing what the terminal shows, scrolling it first
  // as the model scrolled, and clearing it first.
  pen frame(const screen &s, int offset, const grid &target) const {
    pen best{{}, col_, row_};
    grid shown = shown_;
    draw(target, shown, best, true);

    pen fresh{"\x1b[2J", col_, row_};
    grid blank = blank_grid();
    draw(target, blank, fresh, false);
    if (fresh.out.size() < best.out.size())
      best = std::move(fresh);

    // The band, and the band a row longer at either end or both, for a row
    // beside it that moved with it but changed a little (the '>' of a list
    // that scrolled by one row); when the model scrolled so, also the band
    // stretched to the edge it moves away from, for rows beyond it that
    // moved too but changed besides (a question answered on the row that
    // scrolled).
    int k = static_cast<int>(s.scrolls() - scrolls_) + offset - offset_;
    if (std::optional<band> b = shifted_band(target)) {
      std::vector<band> ways{*b};
      for (int up : {0, 1})
        for (int down : {0, 1})
          if ((up || down) && b->top - up >= 1 && b->bottom + down <= rows_)
            ways.push_back({b->top - up, b->bottom + down, b->k});
      if (b->k == k)
        ways.push_back(k > 0 ? band{b->top, rows_, k} : band{1, b->bottom, k});
      for (const band &way : ways)
        for (bool first : {false, true}) {
          pen shifted{{}, col_, row_};
          grid from = shown_;
          if (first)
            draw(before_band(target, way), from, shifted, false);
          grid moved = scroll_band(shifted, way, from, target);
          draw(target, moved, shifted, true);
          if (shifted.out.size() < best.out.size())
            best = std::move(shifted);
        }
    }

    if (k == 0 || k >= rows_ || -k >= rows_ || (k > 0 && !can_scroll_))
      return best;
    // From the column the cursor is in, or from column 1 (a shorter move
    // to the top row).
    for (int edge_col : {col_ > 0 ? col_ : 1, 1}) {
      pen scrolled{{}, col_, row_};
      grid moved = scroll(scrolled, k, edge_col);
      draw(target, moved, scrolled, true);
      if (scrolled.out.size() < best.out.size())
        best = std::move(scrolled);
    }
    if (k > 0) {
      pen flowed = flow(target, k);
      if (flowed.out.size() < best.out.size())
        best = std::move(flowed);
    }
    return best;
  }

  // Scrolls up k rows as text flows on a terminal: the rows that stay are
  // brought up to the target where the terminal shows them now, k rows
  // lower, and then each line feed on the bottom row brings in a blank row,
  // drawn at once.
  pen flow(const grid &target, int k) const {
    pen p{{}, col_, row_};
    grid g = shown_;
    for (int r = 1; r + k <= rows_; ++r)
      draw_row(row_of(target, r), row_of(g, r + k), p, r + k);
    for (int r = rows_ - k + 1; r <= rows_; ++r) {
      target_row bottom = row_of(g, rows_);
      move_to(p, bottom, bottom, p.col > 0 ? p.col : 1, rows_);
      p.out += '\n';
      if (!bare_lf_)
        p.col = 1;
      g.erase(g.begin(), g.begin() + cols_);
      g.insert(g.end(), cols_, " ");
      draw_row(row_of(target, r), row_of(g, rows_), p, rows_);
    }
    return p;
  }

  // The band of rows whose text the terminal shows already, k rows lower
  // (k > 0: the text moved up) or -k rows higher: the longest run of rows,
  // counting those that are not blank, that one shift of its rows brings
  // into place. Nothing when no shift brings two such rows.
  std::optional<band> shifted_band(const grid &target) const {
    std::vector<std::string> was = row_texts(shown_), now = row_texts(target);
    std::optional<band> best;
    int best_rows = 1;
    for (int k = 1 - rows_; k < rows_; ++k) {
      int from = 0, rows = 0;
      for (int r = 1; r <= rows_ + 1; ++r) {
        int source = r + k;
        bool same = k != 0 && r <= rows_ && source >= 1 && source <= rows_ &&
                    now[static_cast<std::size_t>(r - 1)] ==
                        was[static_cast<std::size_t>(source - 1)];
        if (same) {
          from = from ? from : r;
          rows += blank_from(row_of(target, r), 1) ? 0 : 1;
          continue;
        }
        if (from && rows > best_rows) {
          best_rows = rows;
          best = k > 0 ? band{from, r - 1 + k, k} : band{from + k, r - 1, k};
        }
        from = rows = 0;
      }
    }
    return best;
  }

  // Each row's cells as one text, to compare rows whole.
  std::vector<std::string> row_texts(const grid &g) const {
    std::vector<std::string> texts;
    for (int r = 1; r <= rows_; ++r) {
      std::string t;
      for (const std::string &c : row_of(g, r))
        t += c + '\0';
      texts.push_back(std::move(t));
    }
    return texts;
  }

  // Scrolls only the rows of the band of `from`, what the terminal shows,
  // within scrolling margins set around them, and draws the rows the scroll
  // brought in before the margins are reset (each setting moves the cursor
  // to the top left, a wrap pending after the last column dropped): the
  // cursor is there already, and moves between those rows stay inside the
  // margins. Gives what the terminal then shows.
  grid scroll_band(pen &p, const band &b, const grid &from,
                   const grid &target) const {
    p.out +=
        "\x1b[" + std::to_string(b.top) + ";" + std::to_string(b.bottom) + "r";
    p.col = p.row = 1;
    int edge = b.k > 0 ? b.bottom : b.top;
    target_row edge_row = row_of(from, edge);
    move_to(p, edge_row, edge_row, 1, edge);
    int shift = b.k > 0 ? b.k : -b.k;
    if (b.k > 0)
      p.out += std::string(static_cast<std::size_t>(shift), '\n');
    else
      for (int i = 0; i < shift; ++i)
        p.out += "\x1bM";
    grid g = from;
    auto row_start = [&g, this](int r) {
      return g.begin() + static_cast<std::ptrdiff_t>((r - 1) * cols_);
    };
    auto first = row_start(b.top), last = row_start(b.bottom + 1);
    std::ptrdiff_t cells = static_cast<std::ptrdiff_t>(shift * cols_);
    if (b.k > 0) {
      std::move(first + cells, last, first);
      std::fill(last - cells, last, " ");
    } else {
      std::move_backward(first, last - cells, last);
      std::fill(first, first + cells, " ");
    }
    int in = b.k > 0 ? b.bottom - shift + 1 : b.top;
    for (int r = in; r < in + shift; ++r)
      draw_row(row_of(target, r), row_of(g, r), p, r);
    p.out += "\x1b[r";
    p.col = p.row = 1;
    return g;
  }

  // What the terminal is to show before the band scrolls, for the rows the
  // scroll moves: each the target row it becomes, so that changes the
  // cursor is near already go out first (the '>' left by a list's current
  // row); the other rows as they are.
  grid before_band(const grid &target, const band &b) const {
    grid g = shown_;
    int shift = b.k > 0 ? b.k : -b.k;
    int from = b.k > 0 ? b.top + shift : b.top;
    for (int s = from; s <= from + (b.bottom - b.top) - shift; ++s) {
      target_row t = row_of(target, s - b.k);
      std::copy(t.begin(), t.end(), row_of(g, s).begin());
    }
    return g;
  }

  // Scrolls the terminal up k rows (line feeds on its bottom row) or down -k
  // (reverse line feeds on its top row), from column c of that row; gives
  // what it then shows.
  grid scroll(pen &p, int k, int c) const {
    grid g = shown_;
    int edge = k > 0 ? rows_ : 1;
    target_row edge_row = row_of(shown_, edge);
    move_to(p, edge_row, edge_row, c, edge);
    std::size_t shift = static_cast<std::size_t>(cols_ * (k > 0 ? k : -k));
    if (k > 0) {
      p.out += std::string(static_cast<std::size_t>(k), '\n');
      if (!bare_lf_)
        p.col = 1;
      g.erase(g.begin(), g.begin() + static_cast<std::ptrdiff_t>(shift));
      g.insert(g.end(), shift, " ");
    } else {
      for (int i = 0; i < -k; ++i)
        p.out += "\x1bM";
      g.erase(g.end() - static_cast<std::ptrdiff_t>(shift), g.end());
      g.insert(g.begin(), shift, " ");
    }
    return g;
  }

  // Brings every row of `shown` up to the target, each row by the cheaper
  // of two ways; with `may_erase_below`, also tries erasing everything from
  // a row's first change on in one sequence and drawing the rest on blank.
  void draw(const grid &target, grid &shown, pen &p,
            bool may_erase_below) const {
    pen below;
    for (int r = 1; r <= rows_; ++r) {
      row_cells w = row_of(shown, r);
      target_row t = row_of(target, r);
      int first = first_change(w, t);
      if (first == 0)
        continue;
      if (may_erase_below) {
        pen e = erase_below(target, w, p, r, first);
        if (below.out.empty() || e.out.size() < below.out.size())
          below = std::move(e);
      }
      draw_row(t, w, p, r);
    }
    if (!below.out.empty() && below.out.size() < p.out.size())
      p = std::move(below);
  }

  // Rows r on, by erasing everything from column `first` of row r, where the
  // first change is, and drawing on blank what is not blank.
  pen erase_below(const grid &target, row_cells w, pen p, int r,
                  int first) const {
    target_row t = row_of(target, r);
    move_to(p, w, t, first, r);
    p.out += "\x1b[J";
    std::vector<std::string> rest(t.begin(), t.end());
    for (int c = first; c <= cols_; ++c)
      rest[static_cast<std::size_t>(c - 1)] = " ";
    draw_row(t, rest, p, r);
    for (int below = r + 1; below <= rows_; ++below) {
      t = row_of(target, below);
      if (!blank_from(t, 1)) {
        std::vector<std::string> blank(cols_, " ");
        draw_row(t, blank, p, below);
      }
    }
    return p;
  }

  // Column of the first glyph that differs, 0 when the row is the same.
  static int first_change(row_cells w, target_row t) {
    for (int c = 1; c <= width_of(t); c += glyph_width(t, c))
      if (glyph_at(w, c) != glyph_at(t, c))
        return c;
    return 0;
  }

  // One row, by the cheapest of sending its changed cells (a blank tail
  // with one erase or cell by cell) and erasing it from its first change on;
  // `w` becomes the target row.
  void draw_row(target_row t, row_cells w, pen &p, int r) const {
    pen best;
    for (int way = 0; way < 3; ++way) {
      std::vector<std::string> work(w.begin(), w.end());
      pen q{{}, p.col, p.row};
      if (way == 2)
        row_by_erase(t, work, q, r);
      else
        row_by_cells(t, work, q, r, way == 0);
      if (way == 0 || q.out.size() < best.out.size())
        best = std::move(q);
    }
    p.out += best.out;
    p.col = best.col;
    p.row = best.row;
    std::copy(t.begin(), t.end(), w.begin());
  }

  // Sends each changed glyph; with `erase_tail`, a blank tail goes with one
  // erase.
  void row_by_cells(target_row t, row_cells w, pen &p, int r,
                    bool erase_tail) const {
    for (int c = 1; c <= cols_; c += glyph_width(t, c)) {
      if (glyph_at(w, c) == glyph_at(t, c))
        continue;
      move_to(p, w, t, c, r);
      if (erase_tail && blank_from(t, c)) {
        erase_line(p, w, c);
        return;
      }
      put(p, w, c, glyph_at(t, c), glyph_width(t, c));
    }
  }

  // Erases the row from its first change on, then sends what is not blank.
  void row_by_erase(target_row t, row_cells w, pen &p, int r) const {
    int first = first_change(w, t);
    if (first == 0)
      return;
    move_to(p, w, t, first, r);
    erase_line(p, w, first);
    for (int c = first; c <= cols_; c += glyph_width(t, c))
      if (glyph_at(t, c) != " ") {
        move_to(p, w, t, c, r);
        put(p, w, c, glyph_at(t, c), glyph_width(t, c));
      }
  }

  // Erases from column c, which never holds the right half of a wide
  // character by then: a change there is a change of its left half, which
  // is sent first.
  static void erase_line(pen &p, row_cells w, int c) {
    p.out += "\x1b[K";
    for (int i = c; i <= static_cast<int>(w.size()); ++i)
      cell(w, i) = " ";
  }

  // Sends a glyph at column c; a wide character half overwritten is blanked
  // by some terminals and kept by others, so its other half is unknown.
  static void put(pen &p, row_cells w, int c, const std::string &glyph,
                  int width) {
    p.out += glyph;
    int last = c + width - 1, cols = static_cast<int>(w.size());
    if (cell(w, c).empty())
      cell(w, c - 1) = unknown;
    if (last < cols && cell(w, last + 1).empty())
      cell(w, last + 1) = unknown;
    cell(w, c) = glyph;
    if (width == 2)
      cell(w, c + 1).clear();
    p.col = last == cols ? 0 : last + 1;
  }

  // Moves the terminal's cursor to (c, r) by the shortest of the VT100 means
  // at hand: an absolute move, or up or down then across, from where it is
  // or from column 1 after a carriage return (which also ends a pending
  // wrap), sending again cells of row r that the terminal already shows
  // where that is shorter. `w` is what row r shows, `t` what it is to show.
  void move_to(pen &p, target_row w, target_row t, int c, int r) const {
    if (p.col == c && p.row == r)
      return;
    std::string best = "\x1b[" + std::to_string(r) +
                       (c == 1 ? "" : ";" + std::to_string(c)) + "H";
    if (r == 1 && c == 1)
      best = "\x1b[H";
    auto consider = [&best](std::string m) {
      if (m.size() < best.size())
        best = std::move(m);
    };
    if (p.row > 0) {
      std::string down = vertical(r - p.row);
      if (p.col > 0)
        consider(down + across(w, t, p.col, c));
      consider("\r" + down + across(w, t, 1, c));
    }
    p.out += best;
    p.col = c;
    p.row = r;
  }

  // Up by CUU, or one row by a reverse line feed, which scrolls only on the
  // top row and is never sent there; down by CUD or line feeds.
  std::string vertical(int rows) const {
    if (rows == 0)
      return {};
    if (rows == -1)
      return "\x1bM";
    if (rows < 0)
      return count_seq(-rows, 'A');
    std::string down = count_seq(rows, 'B');
    if (bare_lf_ && rows < static_cast<int>(down.size()))
      return std::string(static_cast<std::size_t>(rows), '\n');
    return down;
  }

  // From column `from` to column `to` on a row: left by backspaces or CUB,
  // right by CUF or by sending again the cells passed over when the
  // terminal already shows them and that is shorter.
  static std::string across(target_row w, target_row t, int from, int to) {
    if (to == from)
      return {};
    if (to < from)
      return from - to <= 3
                 ? std::string(static_cast<std::size_t>(from - to), '\b')
                 : count_seq(from - to, 'D');
    std::string right = count_seq(to - from, 'C');
    if (to - from >= static_cast<int>(right.size()))
      return right;
    std::string again;
    for (int i = from; i < to; ++i) {
      const std::string &showing = glyph_at(w, i);
      if (showing.size() != 1 || showing != glyph_at(t, i))
        return right;
      again += showing;
    }
    return again;
  }

  std::unique_ptr<terminal_out> out_;
  grid shown_;
  bool full_ = true;       // draw everything afresh on the next frame
  bool too_small_ = false; // showing only the too-small line
  term_size size_{screen::form_cols, screen::form_rows}; // the terminal's
  int model_cols_ = 0, model_rows_ = 0; // the model's size last fitted
  int cols_ = screen::form_cols;        // columns shown
  int rows_ = screen::form_rows;        // rows shown: 25 of the form, or 24
  bool can_scroll_ = true; // the rows shown reach the terminal's bottom
  bool bare_lf_ = true;    // a line feed moves down only
  int col_ = 0, row_ = 0;  // terminal cursor; 0 when unknown
  int offset_ = 0;         // model row shown on terminal row 1, less one
  int visible_ = -1;       // cursor shown (1), hidden (0), unknown (-1)
  std::uint64_t scrolls_ = 0;
  std::uint64_t version_ = 0;
};

} // namespace

std::unique_ptr<display> terminal_display(std::unique_ptr<terminal_out> out) {
  return std::make_unique<vt100>(std::move(out));
}

} // namespace tollivan
