// The pick list: the echoes of a list, 20 a screen, within the first 24 rows
// so that a terminal of 24 rows shows all of it.
//
//   row 1      the heading: the file, its counts and the marks' legend
//   rows 3-22  one echo a row: '>' at the current one, the mark ('*'
//              chosen, '=' defined already), 'L' when the uplink links
//              it already, the tag, the description
//   row 23     the keys
//   row 24     "Chosen: 12 of 1,234", or the mask being typed
//
// Every key redraws the rows into the screen model, which the renderer
// compares with what the terminal shows: only what changed goes out.
#include "dialogue/picklist.h"

#include "console/console.h"
#include "console/width.h"
#include "model/model.h"
#include "model/rules.h"
#include "model/text.h"

#include <algorithm>

namespace tollivan {

namespace {

constexpr int first_row = 3;
constexpr int shown_rows = 20;
constexpr int keys_row = 23;
constexpr int status_row = 24;
constexpr int tag_col = 4;
constexpr int last_col = 79; // column 80 stays empty: nothing wraps
constexpr std::size_t longest_mask = 31;

constexpr std::string_view keys_text =
    " Space choose  a all  n none  /mask  Enter done  Esc quit  j/k PgUp/Dn "
    "Home/End";

class pick_list {
public:
  pick_list(const std::deque<listed_echo> &echoes,
            const std::vector<bool> &defined, const std::vector<bool> &linked,
            std::string_view name)
      : echoes_(echoes), defined_(defined), linked_(linked), name_(name),
        chosen_(echoes.size(), false) {
    std::size_t widest = 0;
    for (const listed_echo &e : echoes)
      widest = std::max(widest, e.tag.size());
    desc_col_ =
        tag_col + static_cast<int>(std::min<std::size_t>(widest, tag_max)) + 2;
  }

  // Runs the list until Enter (true) or Esc and q (false).
  bool run() {
    console_clear();
    draw_heading();
    console_write_at(1, keys_row, fit_cells(keys_text, last_col));
    for (;;) {
      draw_rows();
      draw_status();
      console_move(1, first_row + current_ - top_);
      int key = console_nav_key();
      switch (key) {
      case nav_up:
      case 'k':
        go(current_ - 1);
        break;
      case nav_down:
      case 'j':
        go(current_ + 1);
        break;
      case nav_page_up:
        go(current_ - shown_rows);
        break;
      case nav_page_down:
        go(current_ + shown_rows);
        break;
      case nav_home:
        go(0);
        break;
      case nav_end:
        go(count() - 1);
        break;
      case ' ':
        toggle();
        go(current_ + 1);
        break;
      case 'a':
      case 'A':
        for (int i = 0; i < count(); ++i)
          set(i, true);
        break;
      case 'n':
      case 'N':
        std::fill(chosen_.begin(), chosen_.end(), false);
        break;
      case '/':
        choose_mask();
        break;
      case key_enter:
        return true;
      case nav_escape:
      case 'q':
      case 'Q':
        return false;
      default:
        break;
      }
    }
  }

  const std::vector<bool> &chosen() const { return chosen_; }

private:
  int count() const { return static_cast<int>(echoes_.size()); }

  std::size_t at(int i) const { return static_cast<std::size_t>(i); }

  void set(int i, bool on) {
    if (!defined_[at(i)])
      chosen_[at(i)] = on;
  }

  void toggle() { set(current_, !chosen_[at(current_)]); }

  // Moves to echo i, kept within the list; the rows scroll as little as
  // they must to show it.
  void go(int i) {
    current_ = std::max(0, std::min(i, count() - 1));
    if (current_ < top_)
      top_ = current_;
    if (current_ >= top_ + shown_rows)
      top_ = current_ - shown_rows + 1;
  }

  void draw_heading() {
    std::size_t defined = static_cast<std::size_t>(
        std::count(defined_.begin(), defined_.end(), true));
    std::string h = " " + name_ + ": " + grouped(echoes_.size()) +
                    (echoes_.size() == 1 ? " echo" : " echoes");
    if (defined > 0)
      h += ", " + grouped(defined) + " defined already (=)";
    std::size_t linked = static_cast<std::size_t>(
        std::count(linked_.begin(), linked_.end(), true));
    if (linked > 0)
      h += ", " + grouped(linked) + " linked at the uplink (L)";
    console_write_at(1, 1, fit_cells(h, last_col));
  }

  void draw_rows() {
    for (int r = 0; r < shown_rows; ++r) {
      int i = top_ + r;
      console_clear_from(1, first_row + r);
      if (i >= count())
        continue;
      const listed_echo &e = echoes_[at(i)];
      std::string line = i == current_ ? ">" : " ";
      line += defined_[at(i)] ? '=' : chosen_[at(i)] ? '*' : ' ';
      line += !linked_.empty() && linked_[at(i)] ? 'L' : ' ';
      line += e.tag;
      line.resize(static_cast<std::size_t>(desc_col_ - 1), ' ');
      line += printable(e.description);
      console_write(fit_cells(line, last_col));
    }
  }

  void draw_status() {
    std::size_t n = static_cast<std::size_t>(
        std::count(chosen_.begin(), chosen_.end(), true));
    console_clear_from(1, status_row);
    console_write(" Chosen: " + grouped(n) + " of " + grouped(echoes_.size()));
  }

  // '/': a tag mask typed on the status row; Enter chooses every echo it
  // matches that is not defined yet.
  void choose_mask() {
    console_clear_from(1, status_row);
    console_write(" Tag mask (* and ?): ");
    std::string mask = console_line(longest_mask);
    std::vector<bool> matched = choose_by_masks(mask, echoes_, defined_);
    if (mask.find_first_not_of(' ') == std::string::npos)
      return;
    for (int i = 0; i < count(); ++i)
      if (matched[at(i)])
        chosen_[at(i)] = true;
  }

  const std::deque<listed_echo> &echoes_;
  const std::vector<bool> &defined_;
  const std::vector<bool> &linked_;
  std::string name_;
  std::vector<bool> chosen_;
  int current_ = 0, top_ = 0;
  int desc_col_ = tag_col;
};

} // namespace

std::optional<std::vector<bool>>
pick_echoes(const std::deque<listed_echo> &echoes,
            const std::vector<bool> &defined, const std::vector<bool> &linked,
            std::string_view shown_name) {
  pick_list p(echoes, defined, linked, shown_name);
  if (!p.run())
    return std::nullopt;
  return p.chosen();
}

} // namespace tollivan
