// The area form: one new message area, field by field, on one screen.
//
// Every field has its own row: a 24-character prompt from column 1 and the
// answer at column 25, whose position the prompt leaves in (x, y). Choice
// panels stand at column 48 on rows around the field, the follow-up
// questions of the extra options at column 2 on the rows below the Extra
// Options row. Once a field is answered the next prompt starts at column 1
// of the row below whatever its answer left on screen. Typed answers of the
// defaulted fields pass through `tempp`; the values in force live in `base`.
#include "dialogue/form.h"

#include "console/console.h"
#include "dialogue/panels.h"
#include "model/model.h"
#include "model/rules.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tollivan {

// The default hint at (x1, y1), shown while a field that has a default in
// the configuration waits for its answer, and cleared after it; the cursor
// stays where it is. The hint's two line feeds move the cursor only: on a
// screen where the hint row is one of the last two they scroll it.
void show_default_hint() {
  int col = console_col(), row = console_row();
  console_show_at(x1, y1,
                  " Press RETURN to use the default value given "
                  "TOLLIVAN.CFG\n\n");
  console_move(col, row);
}

void clear_default_hint() {
  int col = console_col(), row = console_row();
  console_clear_from(x1, y1);
  console_move(col, row);
}

namespace {

constexpr int panel_col = 48;   // choice panels: the value column + 23
constexpr int followup_col = 2; // follow-up questions and refusals
constexpr int max_overrides = 16;
constexpr std::string_view illegal = "Illegal choice, please select again";

// The answers as they were shown where they were typed, for drawing them
// again whole: choice panels and hints later overwrite their long tails.
struct shown_answer {
  int col, row;
  long scrolls; // the screen's scrolls when the answer was typed
  std::string text;
};
std::vector<shown_answer> shown_answers;
long prompt_scrolls = 0;

// The line answers of a pass, the follow-ups' included. After "N" at the
// confirmation the next pass offers them (`offered`) as defaults; an answer
// given with Enter alone is offered as none, so it stays so.
struct pass_answers {
  std::string type, tag, name, info, bar, origin, origin1, days;
  std::array<std::string, max_overrides> over{};
  int count = -1; // the override count typed; -1 when it was not asked
};
pass_answers offered, given;

// True in a pass after "N": a correction of the pass before.
bool correcting = false;

// True when an answer's previous value stands in its field to be edited:
// in a correction, on a terminal, for a value that is not blank.
bool edited(std::string_view previous) {
  return correcting && console_on_terminal() && !trim(previous).empty();
}

// The hint of a value that stands in its field, at (x1, y1) while it
// waits; the cursor stays where it is.
void show_keep_hint() {
  int col = console_col(), row = console_row();
  console_clear_from(x1, y1);
  console_show_at(x1, y1, " Press RETURN to keep the value shown");
  console_move(col, row);
}

// A line answer at the cursor typed on from its previous value, which
// stands there with the keep hint while it waits.
std::string line_edited(std::size_t width, std::string_view previous,
                        bool &cut) {
  show_keep_hint();
  std::string typed = console_line_from(width, previous, cut);
  clear_default_hint();
  return typed;
}

// A line answer of a field whose default is `value`: the field starts
// blank, or in a correction on a terminal the value stands to be edited.
std::string line_over_default(std::size_t width, std::string_view value) {
  bool cut;
  return edited(value) ? line_edited(width, value, cut) : console_line(width);
}

// A line answer at the cursor, at most width-1 characters. When an answer
// is offered, the default hint stands while it waits, and Enter alone takes
// the offer and shows it in the answer's place; in a correction on a
// terminal the offer stands in the field instead, to be edited. `cut`
// tells whether a line from a byte stream was longer than the field.
std::string line_offering(std::size_t width, const std::string &offer,
                          bool &cut) {
  if (edited(offer))
    return line_edited(width, offer, cut);
  int col = console_col(), row = console_row();
  long scrolls = console_scrolls();
  if (!offer.empty())
    show_default_hint();
  std::string typed = console_line(width, cut);
  if (typed.empty() && !offer.empty()) {
    console_write_at(col, row - static_cast<int>(console_scrolls() - scrolls),
                     outside_text(offer));
    console_write("\n");
    typed = offer;
  }
  if (!offer.empty())
    clear_default_hint();
  return typed;
}

std::string line_offering(std::size_t width, const std::string &offer) {
  bool cut;
  return line_offering(width, offer, cut);
}

// What a check makes of an answer: taken (no refusal), asked again without
// a word (an empty refusal), or refused with the text shown below it.
using refusal = std::optional<std::string>;
constexpr std::nullopt_t taken = std::nullopt;
const refusal silently = std::string();
// A check of an answer; `cut` when it came from a byte stream longer than
// its field.
using answer_check = std::function<refusal(const std::string &, bool cut)>;

constexpr std::string_view tag_refusal =
    "Echo tags are letters, digits and punctuation, without blanks or slashes";
constexpr std::string_view name_refusal =
    "Base names are letters, digits and punctuation, without blanks or slashes";
constexpr std::string_view word_refusal =
    "Blanks and ; % [ ] and quotes are not allowed here";
constexpr std::string_view number_refusal = "Enter a number";

refusal too_long(std::size_t limit) {
  return "Too long: at most " + std::to_string(limit) + " characters";
}

// Reads the answer at (col, row), offering `offer` as line_offering does,
// until `check` takes it, each try in the answer's place. A refusal stands
// on the row below, after one blank, until an answer is taken; the cursor
// is then at column 1 of that row. An answer edited in place is refused
// standing in its field, to be mended.
std::string ask_in_place(int col, int row, std::size_t width,
                         const std::string &offer, const answer_check &check) {
  bool refused = false;
  std::string again = offer;
  for (;;) {
    console_clear_from(col, row);
    bool cut = false;
    std::string answer = line_offering(width, again, cut);
    refusal r = check(answer, cut);
    if (!r) {
      if (refused)
        console_clear_from(1, row + 1);
      return answer;
    }
    if (edited(offer))
      again = answer;
    if (r->empty())
      continue;
    console_write_at(1, row + 1, " " + *r);
    console_clear_eol();
    refused = true;
  }
}

// Writes a prompt at the cursor and records where its answer goes.
void prompt(std::string_view label) {
  console_write(label);
  x = console_col();
  y = console_row();
  prompt_scrolls = console_scrolls();
}

// Notes the answer now shown at the latest prompt's (x, y), as shown.
void note_answer(std::string_view shown) {
  shown_answers.push_back({x, y, prompt_scrolls, std::string(shown)});
}

// Before the confirmation: every answer drawn again where it stands, so a
// long one stands whole, not cut where a panel was erased.
void show_whole_answers() {
  long now = console_scrolls();
  for (const shown_answer &a : shown_answers) {
    int row = a.row - static_cast<int>(now - a.scrolls);
    if (row >= 1)
      console_redraw_at(a.col, row, a.text);
  }
}

// Shows the default taken for an empty answer in the answer's place.
void show_default(std::string_view value) {
  console_write_at(x, y, outside_text(value));
  console_write("\n");
}

// Writes the word for a numbered answer over the answer's place.
void show_word(std::string_view word) {
  console_clear_from(x, y);
  console_write(word);
}

// A field with a configuration default: the answer is read into `typed`
// (at most width-1 characters); an empty one keeps and shows `value`.
// `check`, when given, judges a typed answer and a default that is not
// empty alike.
template <std::size_t N, std::size_t M>
void ask_defaulted(std::string_view label, std::size_t width, text<N> &typed,
                   text<M> &value, const answer_check &check = {}) {
  show_default_hint();
  prompt(label);
  // In a correction on a terminal the value in force stands in the field.
  std::string standing = edited(value) ? value.str() : "";
  typed =
      ask_in_place(x, y, width, standing, [&](const std::string &a, bool cut) {
        if (!a.empty())
          return check ? check(a, cut) : taken;
        show_default(value);
        return check && !value.empty() ? check(value.str(), false) : taken;
      });
  if (!typed.empty())
    value = typed;
  note_answer(outside_text(value));
  clear_default_hint();
}

refusal plain_answer(const std::string &a, bool) {
  return plain_word(a) ? taken : refusal(word_refusal);
}

refusal number_answer(const std::string &a, bool) {
  return all_digits(a) ? taken : refusal(number_refusal);
}

// A path answer, checked as every answer of its word is and then by the
// files the run extends.
refusal path_answer(const std::string &a, bool cut, const form_checks &c) {
  if (cut)
    return too_long(path_s - 1);
  if (!plain_word(a))
    return refusal(word_refusal);
  if (c.path)
    return c.path(a);
  return taken;
}

// Shows a trimmed answer in place of the one typed at (x, y), on the screen
// only: a plain output keeps what was typed.
void show_trimmed(std::string_view typed, std::string_view kept) {
  if (typed.size() != kept.size())
    console_redraw_at(
        x, y, std::string(kept) + std::string(typed.size() - kept.size(), ' '));
}

void ask_type() {
  int row = console_row();
  auto chosen = [] { return has(base.bast, '1') || has(base.bast, '2'); };
  do {
    // Asked again whole after a refusal, so a transcript shows the question.
    console_clear_from(1, row);
    console_aside(type_choices);
    prompt(" Type of Base         : ");
    console_show_lines(panel_col, y, type_panel);
    console_move(x, y);
    base.bast = line_offering(4, offered.type);
    if (!chosen())
      console_write_at(followup_col, y + 3, illegal);
  } while (!chosen());
  given.type = base.bast.str();
  console_clear_from(x, y);
  if (has(base.bast, '1'))
    console_write("EchoMail");
  if (has(base.bast, '2'))
    console_write("Local");
  console_clear_lines(panel_col, y, type_panel);
  console_clear_from(followup_col, y + 3);
}

// The Message Base Name's hint, over the Echo Tag row.
constexpr panel_line name_hint[] = {
    {0, "Pressing ENTER will use the Echo Tag value"}};

void ask_tag_and_name(int type_row) {
  console_move(1, type_row + 1);
  prompt(" Echo Tag             : ");
  // An area without a tag would give a nameless block and a tosser line
  // whose words shift: an empty tag is asked again in place, silently.
  std::string tag = ask_in_place(
      x, y, mname_s, offered.tag, [](const std::string &a, bool cut) {
        std::string_view t = trim(a);
        if (cut)
          return too_long(tag_max);
        if (t.empty())
          return silently;
        return valid_tag(t) ? taken : refusal(tag_refusal);
      });
  base.msgname = trim(tag);
  show_trimmed(tag, base.msgname);
  note_answer(base.msgname);
  given.tag = base.msgname.str();

  // A name left empty follows the tag, also when the tag is corrected.
  prompt(" Message Base Name    : ");
  bool follows = offered.name.empty();
  if (follows)
    console_show_lines(38, y - 2, name_hint);
  console_move(x, y);
  std::string typed =
      ask_in_place(x, y, name_s, offered.name, [](const std::string &a, bool) {
        std::string_view t = trim(a);
        return t.empty() || valid_tag(t) ? taken : refusal(name_refusal);
      });
  if (follows)
    console_clear_lines(38, y - 2, name_hint);
  std::string name(trim(typed));
  given.name = name;
  if (name.empty()) {
    base.areaname = base.msgname;
    show_default(base.msgname);
    note_answer(base.msgname); // shown whole, as typed for the tag
  } else {
    base.areaname = name;
    show_trimmed(typed, name);
    console_move(1, y + 1);
    note_answer(name);
  }
}

void ask_attribute() {
  show_default_hint();
  console_aside(attribute_choices);
  prompt(" Attribute for Area   : ");
  console_show_lines(panel_col, y - 6, attribute_panel);
  console_move(x, y);
  tempp.attrib = line_over_default(attrib_s, base.attrib);
  console_clear_lines(panel_col, y - 6, attribute_panel);
  if (!tempp.attrib.empty())
    base.attrib = tempp.attrib;

  // One word a row, the first in the answer's place.
  bool shown = false;
  for (char d = '1'; d <= '4'; ++d) {
    if (!has(base.attrib, d))
      continue;
    if (!shown)
      console_clear_from(x, y);
    console_write(attribute_words[d - '1']);
    console_write("\n");
    shown = true;
  }
  if (!shown)
    console_move(1, y + 1);
  clear_default_hint();
}

// The digit that chooses a format: "1" for a Squish base, "2" for *.MSG,
// none for another.
std::string format_digit(std::string_view format) {
  return iequals(format, sqsh) ? "1" : iequals(format, "*.MSG") ? "2" : "";
}

// The hint stays up: it is cleared after the Extra Options.
void ask_format() {
  show_default_hint();
  int row = console_row();
  auto accepted = [] {
    return tempp.tip.empty() || has(tempp.tip, '1') || has(tempp.tip, '2');
  };
  do {
    console_clear_from(1, row);
    console_aside(format_choices);
    prompt(" Format of Base       : ");
    console_show_lines(panel_col, y - 8, format_panel);
    console_move(x, y);
    tempp.tip = line_over_default(tip_s, format_digit(base.tip));
    if (!accepted())
      console_write_at(followup_col, y + 3, illegal);
  } while (!accepted());
  if (tempp.tip.empty())
    show_default(base.tip);
  if (has(tempp.tip, '1')) {
    show_word("Squish");
    base.tip = "SQUISH";
  }
  if (has(tempp.tip, '2')) {
    show_word("*.MSG");
    base.tip = "*.MSG";
  }
  console_clear_from(followup_col, y + 3);
  console_clear_lines(panel_col, y - 8, format_panel);
}

void ask_barricade(int r) {
  console_write_at(followup_col, r + 2, "Enter FileName for Area Barricade: ");
  console_show_at(followup_col, r + 4, "Example: QUILB3.BAR");
  // A barricade line without its file is refused by the compiler.
  tempp.bar = ask_in_place(
      37, r + 2, bar_s, offered.bar, [](const std::string &a, bool) {
        return trim(a).empty() ? refusal("A barricade needs a file name")
                               : taken;
      });
  given.bar = tempp.bar.str();
  console_clear_from(followup_col, r + 4);
  console_clear_from(followup_col, r + 2);
}

void ask_overrides(int r) {
  do {
    console_write_at(followup_col, r + 2,
                     "How many MsgOverrides would you like to enter? ");
    console_clear_eol();
    if (offered.count < 0) {
      z1 = console_number();
    } else {
      std::string count = line_offering(80, std::to_string(offered.count));
      z1 = std::clamp(leading_number(count), SHRT_MIN, SHRT_MAX);
    }
    if (z1 > max_overrides)
      console_write("\n\n Can't have that many, please enter a lower number");
  } while (z1 > max_overrides);
  given.count = z1;
  // The count question and any refusal go, also when no entry follows.
  console_clear_from(followup_col, r + 2);
  for (int row : {r + 5, r + 4, r + 3})
    console_clear_from(1, row);
  for (int i = 0; i < z1; ++i) {
    console_write_at(followup_col, r + 2,
                     "Enter Option and Access Level for Override: ");
    console_show_at(followup_col, r + 4, "Example: Kill Normal/34");
    auto at = static_cast<std::size_t>(i);
    // The compiler drops an override without its access level.
    tempp.over[at] = ask_in_place(
        46, r + 2, 30, i < offered.count ? offered.over[at] : "",
        [](const std::string &a, bool) {
          return words(a).size() >= 2
                     ? taken
                     : refusal("An override needs a type and an access level");
        });
    given.over[at] = tempp.over[at].str();
    console_clear_from(followup_col, r + 4);
    console_clear_from(followup_col, r + 2);
  }
}

// The example's second line may scroll the screen: every row is taken
// where it stands now.
void ask_origin(int r) {
  const long scrolls = console_scrolls();
  auto row = [&](int k) {
    return r + k - static_cast<int>(console_scrolls() - scrolls);
  };
  for (;;) {
    console_write_at(followup_col, row(2), "Enter Aka Number  : ");
    // The second question stands from the start; a transcript gets it
    // when it is asked.
    console_show_at(followup_col, row(3), "Enter Origin Line : ");
    console_show_at(followup_col, row(5),
                    "Example : 1  \n         : The Example BBS");
    console_show_at(22, row(2), "       ");
    console_move(22, row(2));
    tempp.origin = line_offering(5, offered.origin);
    int k = origin_index();
    if (k >= 0 && k <= total_aka)
      break;
    console_write_at(35, row(2), "You don't have that Aka listed");
    console_write_at(35, row(3), "Please Try Again");
  }
  given.origin = tempp.origin.str();
  console_clear_from(35, row(2));
  console_clear_from(35, row(3));
  console_write_at(followup_col, row(3), "Enter Origin Line : ");
  tempp.origin1 = line_offering(50, offered.origin1);
  given.origin1 = tempp.origin1.str();
  for (int k : {2, 3, 5, 6})
    console_clear_from(followup_col, row(k));
}

void ask_days(int r) {
  console_write_at(followup_col, r + 2, "Enter Number of Days for Renum: ");
  console_show_at(followup_col, r + 4, "Example: 2");
  // The days have no default: an empty answer is refused as any other
  // that is not a number.
  tempp.days = ask_in_place(34, r + 2, 4, offered.days, number_answer);
  given.days = tempp.days.str();
  console_clear_from(followup_col, r + 2);
  console_clear_from(followup_col, r + 4);
}

// Extra Options and their follow-ups; gives the Extra Options row as it
// stands now.
int ask_options(int format_row) {
  console_move(1, format_row + 1);
  show_default_hint();
  console_aside(options_choices);
  prompt(" Extra Options        : ");
  console_show_lines(panel_col, y - 9, options_panel);
  console_move(x, y);
  tempp.other = line_over_default(other_s, base.other);
  console_clear_lines(panel_col, y - 9, options_panel);
  if (tempp.other.empty())
    show_default(base.other);
  else
    base.other = tempp.other;
  clear_default_hint();

  const int r = y;
  const long scrolls = console_scrolls();
  if (has(base.other, '4'))
    ask_barricade(r);
  if (has(base.other, '5'))
    ask_overrides(r);
  if (has(base.other, '7'))
    ask_origin(r);
  else
    tempp.origin = "0";
  if (has(base.other, '8'))
    ask_days(r);
  return r - static_cast<int>(console_scrolls() - scrolls);
}

// A row that shows what an echo list gives in place of an answer.
void show_given(std::string_view label, std::string_view shown) {
  prompt(label);
  console_write(shown);
  console_write("\n");
  note_answer(shown);
}

// What a new area offers: the address entry and origin line of the area
// before it, when that one chose option 7, as every defaulted answer of an
// area is the next one's default; the rest starts empty.
pass_answers next_area_offers() {
  pass_answers next;
  if (has(base.other, '7')) {
    next.origin = tempp.origin.str();
    next.origin1 = tempp.origin1.str();
  }
  return next;
}

// One pass of the form; a correction offers the answers of the pass before.
// For an echo list the type, tag, base name and description are shown as
// the list gives them, not asked.
void fill_form(bool correction, const listed_form *list,
               const form_checks &checks) {
  correcting = correction;
  offered = correcting ? given : next_area_offers();
  given = {};
  shown_answers.clear();
  console_write("\n\nEnter the values for the following fields:\n\n");
  x1 = console_col();
  y1 = console_row();
  console_write("\n\n");

  if (list) {
    // Each echo gets its own tag, name and description later; none of an
    // earlier area's stays in force meanwhile.
    base.msgname = "";
    base.areaname = "";
    base.msginfo = "";
    base.bast = "1";
    show_given(" Type of Base         : ", "EchoMail");
    show_given(" Echo Tag             : ", list->tags);
    show_given(" Message Base Name    : ", "the echo tags");
  } else {
    ask_type();
    ask_tag_and_name(y);
  }
  ask_defaulted(" Message Access       : ", access_s, tempp.msgaccess,
                base.msgaccess, plain_answer);
  ask_defaulted(" Keys to require      : ", keys_s, tempp.key, base.key);
  if (list) {
    show_given(" Description of Area  : ", list->description);
  } else {
    prompt(" Description of Area  : ");
    base.msginfo = line_offering(info_s, offered.info);
    given.info = base.msginfo.str();
    note_answer(outside_text(base.msginfo));
  }
  ask_attribute();
  ask_defaulted(" Messages to Keep     : ", renum_s, tempp.renum_max,
                base.renum_max, number_answer);
  ask_format();
  int options_row = ask_options(y);
  console_move(1, options_row + 1);
  ask_defaulted(" Path                 : ", path_s, tempp.path, base.path,
                [&](const std::string &a, bool cut) {
                  return path_answer(a, cut, checks);
                });

  upper_in_place(base.areaname);
  upper_in_place(base.msgname);
}

} // namespace

namespace {

// Every tag of `tags` in columns over the form, a page at a time (rows 3
// to 22, the keys on row 23): a key shows the next page, Esc or the key
// after the last page the form again.
void page_tags(const std::vector<std::string> &tags) {
  constexpr int first = 3, rows = 20, last_col = 79;
  std::size_t widest = 1;
  for (const std::string &t : tags)
    widest = std::max(widest, t.size());
  const int width = static_cast<int>(std::min<std::size_t>(widest, 76)) + 2;
  const std::size_t per_page =
      static_cast<std::size_t>(std::max(1, (last_col - 1) / width) * rows);
  console_keep_screen();
  console_cursor(cursor_shape::hidden);
  for (std::size_t from = 0; from < tags.size(); from += per_page) {
    std::size_t to = std::min(tags.size(), from + per_page);
    console_clear();
    console_write_at(1, 1,
                     " Areas " + grouped(from + 1) + " to " + grouped(to) +
                         " of " + grouped(tags.size()));
    for (std::size_t i = from; i < to; ++i) {
      int k = static_cast<int>(i - from);
      console_write_at(2 + k / rows * width, first + k % rows,
                       outside_text(tags[i]));
    }
    bool more = to < tags.size();
    console_write_at(1, first + rows,
                     more ? " Any key: the next page   Esc: back"
                          : " Any key: back");
    if (console_key() == 27)
      break;
  }
  console_restore_screen();
}

// The passes of the form until the sysop confirms one; for an echo list on
// a screen the key L at the confirmation shows every area it defines.
void passes(const listed_form *list, const form_checks &c) {
  for (bool correcting = false;; correcting = true) {
    fill_form(correcting, list, c);
    show_whole_answers();
    if (c.notes)
      c.notes();
    bool confirmed =
        list && list->areas && console_draws()
            ? console_confirm('L', [&] { page_tags(list->areas()); })
            : console_confirm();
    if (confirmed)
      return;
  }
}

} // namespace

void get_info(const form_checks &c) { passes(nullptr, c); }

void get_list_info(const listed_form &list, const form_checks &c) {
  passes(&list, c);
}

} // namespace tollivan
