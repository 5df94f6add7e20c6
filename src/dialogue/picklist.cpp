// The pick list: the echoes of a list on the whole terminal, at least the
// form's 80 x 25. Of U rows (the terminal's, or 24 on a terminal of 24 or
// 25 rows, so that one of 24 shows all of it):
//
//   row 1        the heading: the file, its counts and the marks' legend
//   rows 3-U-2   one echo a row: '>' at the current one, the mark ('*'
//                chosen, else the echo's state: '=' defined already, '+'
//                left unfinished, '~' in one file only), for a reply's
//                list 'L' when the uplink links it already, the tag, the
//                description (as wide as the terminal allows)
//   row U-1      the keys
//   row U        "Chosen: 12 of 1,234", or the mask being typed
//
// The rows show every echo of the list, or with `c` only the chosen ones.
// Every key redraws the rows into the screen model, which the renderer
// compares with what the terminal shows: only what changed goes out. When
// the terminal changes its size, the list takes the new size and is drawn
// again.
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
constexpr std::size_t longest_mask = 31;

constexpr std::string_view keys_text =
    " Space choose  a all  n none  /mask  c chosen  Enter done  Esc quit  j/k "
    "PgUp/Dn Home/End";
// The keys on a terminal too narrow for keys_text.
constexpr std::string_view short_keys_text =
    " Space choose  a/n all/none  /mask  c chosen  Enter done  Esc quit  j/k "
    "PgUp/Dn";
// The same for a list that offers no `a`.
constexpr std::string_view keys_without_all =
    " Space choose  n none  /mask  c chosen  Enter done  Esc quit  j/k "
    "PgUp/Dn Home/End";
constexpr std::string_view short_keys_without_all =
    " Space choose  n none  /mask  c chosen  Enter done  Esc quit  j/k PgUp/Dn";

// The width of the tag column: the widest tag, at most a tag's most.
std::size_t tag_width(const std::deque<listed_echo> &echoes) {
  std::size_t widest = 0;
  for (const listed_echo &e : echoes)
    widest = std::max(widest, e.tag.size());
  return std::min<std::size_t>(widest, tag_max);
}

// An echo's columns as its row shows them after the cursor's: the mark,
// for a list that tells links the column of `link` ('L' linked, else a
// blank; none when it is '\0'), the tag in a column of `width`, the
// description.
std::string echo_columns(const listed_echo &e, char mark, char link,
                         std::size_t width) {
  std::string line(1, mark);
  if (link != '\0')
    line += link;
  line += ' ';
  std::size_t tag_at = line.size();
  line += e.tag;
  line.resize(tag_at + width + 2, ' ');
  line += outside_text(printable(e.description));
  return line;
}

// The link column of echo e: none when `linked` is empty (the list says
// nothing of links), else 'L' for a linked echo and a blank for another.
char link_mark(const std::vector<bool> &linked, std::size_t e) {
  if (linked.empty())
    return '\0';
  return linked[e] ? 'L' : ' ';
}

class pick_list {
public:
  pick_list(const std::deque<listed_echo> &echoes,
            const std::vector<echo_state> &states,
            const std::vector<bool> &linked, std::string_view name,
            pick_offer offer)
      : echoes_(echoes), states_(states), linked_(linked), name_(name),
        offer_(offer), chosen_(echoes.size(), false),
        width_(tag_width(echoes)) {
    show_all();
  }

  // Runs the list until Enter (true) or Esc and q (false).
  bool run() {
    lay_out();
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
        go(current_ - shown_rows_);
        break;
      case nav_page_down:
        go(current_ + shown_rows_);
        break;
      case nav_home:
        go(0);
        break;
      case nav_end:
        go(count() - 1);
        break;
      case nav_resize:
        lay_out();
        break;
      case ' ':
        toggle();
        go(current_ + 1);
        break;
      case 'a':
      case 'A':
        if (!offer_.all)
          break;
        for (std::size_t i = 0; i < chosen_.size(); ++i)
          if (taken_by_all(states_[i]))
            chosen_[i] = true;
        break;
      case 'n':
      case 'N':
        std::fill(chosen_.begin(), chosen_.end(), false);
        break;
      case 'c':
      case 'C':
        switch_view();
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
  // Echoes in the rows' view.
  int count() const { return static_cast<int>(view_.size()); }

  // The echo at place i of the view.
  std::size_t echo(int i) const { return view_[static_cast<std::size_t>(i)]; }

  void set(std::size_t e, bool on) {
    if (choosable(states_[e]))
      chosen_[e] = on;
  }

  void toggle() {
    if (count() > 0)
      set(echo(current_), !chosen_[echo(current_)]);
  }

  void show_all() {
    view_.resize(echoes_.size());
    for (std::size_t e = 0; e < view_.size(); ++e)
      view_[e] = e;
    only_chosen_ = false;
  }

  // 'c': only the chosen echoes, or all again; the current echo stays
  // current where the new view holds it, else the next one that it holds.
  void switch_view() {
    std::size_t at = count() > 0 ? echo(current_) : 0;
    if (only_chosen_) {
      show_all();
    } else {
      view_.clear();
      for (std::size_t e = 0; e < chosen_.size(); ++e)
        if (chosen_[e])
          view_.push_back(e);
      only_chosen_ = true;
    }
    auto next = std::lower_bound(view_.begin(), view_.end(), at);
    top_ = 0;
    go(static_cast<int>(next - view_.begin()));
    draw_heading();
  }

  // The list at the screen's size as it may be now: the whole screen drawn
  // again.
  void lay_out() {
    screen_size room = console_room();
    console_resize(room);
    int usable = room.rows > form_size.rows ? room.rows : 24;
    shown_rows_ = usable - first_row - 1;
    keys_row_ = usable - 1;
    status_row_ = usable;
    last_col_ = room.cols - 1; // the last column stays empty: nothing wraps
    console_clear();
    draw_heading();
    std::string_view wide = offer_.all ? keys_text : keys_without_all;
    std::string_view keys = static_cast<int>(wide.size()) <= last_col_ ? wide
                            : offer_.all ? short_keys_text
                                         : short_keys_without_all;
    console_write_at(1, keys_row_, fit_cells(keys, last_col_));
    top_ = std::max(0, std::min(top_, current_));
    go(current_);
  }

  // Moves to place i of the view, kept within it; the rows scroll as
  // little as they must to show it.
  void go(int i) {
    current_ = std::max(0, std::min(i, count() - 1));
    if (current_ < top_)
      top_ = current_;
    if (current_ >= top_ + shown_rows_)
      top_ = current_ - shown_rows_ + 1;
  }

  void draw_heading() {
    std::string h = " " + name_ + ": ";
    if (only_chosen_) {
      h += "the " + grouped(view_.size()) + " chosen of " +
           grouped(echoes_.size()) +
           (echoes_.size() == 1 ? " echo" : " echoes") + " (c shows all)";
    } else {
      h += grouped(echoes_.size()) +
           (echoes_.size() == 1 ? " echo" : " echoes") +
           marks_legend(states_, linked_);
    }
    console_clear_from(1, 1);
    console_write(fit_cells(h, last_col_));
  }

  // The mark of an echo: '*' chosen, else its state's.
  char mark(std::size_t e) const {
    return chosen_[e] ? '*' : mark_of(states_[e]);
  }

  void draw_rows() {
    for (int r = 0; r < shown_rows_; ++r) {
      int i = top_ + r;
      console_clear_from(1, first_row + r);
      if (i >= count())
        continue;
      std::size_t e = echo(i);
      std::string line = i == current_ ? ">" : " ";
      line += echo_columns(echoes_[e], mark(e), link_mark(linked_, e), width_);
      console_write(fit_cells(line, last_col_));
    }
  }

  void draw_status() {
    std::size_t n = static_cast<std::size_t>(
        std::count(chosen_.begin(), chosen_.end(), true));
    console_clear_from(1, status_row_);
    console_write(" Chosen: " + grouped(n) + " of " + grouped(echoes_.size()));
  }

  // '/': a tag mask typed on the status row; Enter chooses every echo it
  // matches that is not defined yet.
  void choose_mask() {
    console_clear_from(1, status_row_);
    console_write(" Tag mask (* and ?): ");
    std::string mask = console_line(longest_mask);
    std::vector<bool> matched = choose_by_masks(mask, echoes_, states_);
    if (mask.find_first_not_of(' ') == std::string::npos)
      return;
    for (std::size_t e = 0; e < chosen_.size(); ++e)
      if (matched[e])
        chosen_[e] = true;
  }

  const std::deque<listed_echo> &echoes_;
  const std::vector<echo_state> &states_;
  const std::vector<bool> &linked_;
  std::string name_;
  pick_offer offer_;
  std::vector<bool> chosen_;
  std::size_t width_;             // of the tag column
  std::vector<std::size_t> view_; // the echoes the rows show, in order
  bool only_chosen_ = false;      // the view holds the chosen ones only
  int current_ = 0, top_ = 0;     // places in the view
  int shown_rows_ = 20, keys_row_ = 23, status_row_ = 24, last_col_ = 79;
};

} // namespace

std::string marks_legend(const std::vector<echo_state> &states,
                         const std::vector<bool> &linked) {
  constexpr std::pair<echo_state, std::string_view> words[] = {
      {echo_state::defined, " defined"},
      {echo_state::unfinished, " unfinished"},
      {echo_state::partial, " in one file"},
  };
  std::string legend;
  for (auto [state, word] : words) {
    std::size_t n = static_cast<std::size_t>(
        std::count(states.begin(), states.end(), state));
    if (n > 0)
      legend += ", " + std::string(1, mark_of(state)) + " " + grouped(n) +
                std::string(word);
  }
  if (std::size_t n = static_cast<std::size_t>(
          std::count(linked.begin(), linked.end(), true));
      n > 0)
    legend += ", L " + grouped(n) + " linked at the uplink";
  return legend;
}

std::optional<std::vector<bool>>
pick_echoes(const std::deque<listed_echo> &echoes,
            const std::vector<echo_state> &states,
            const std::vector<bool> &linked, std::string_view shown_name,
            pick_offer offer) {
  pick_list p(echoes, states, linked, shown_name, offer);
  bool done = p.run();
  console_resize(form_size);
  if (!done)
    return std::nullopt;
  return p.chosen();
}

void list_echoes(const std::deque<listed_echo> &echoes,
                 const std::vector<echo_state> &states,
                 const std::vector<bool> &linked) {
  std::size_t width = tag_width(echoes);
  for (std::size_t e = 0; e < echoes.size(); ++e)
    console_aside(echo_columns(echoes[e], mark_of(states[e]),
                               link_mark(linked, e), width));
}

} // namespace tollivan
