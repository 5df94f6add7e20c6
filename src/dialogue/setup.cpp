// The setup dialogue: every value of TOLLIVAN.CFG asked on one screen form,
// then the addresses as a running list, a summary and a yes/no question.
//
// Positions are (column, row) from 1. The form section keeps the value
// position of the field being answered in (x, y): its labels are 25 columns
// wide, so the next label starts at (x - 25, y + 1), and the choice panels
// stand at column x + 23. The address section's labels all end in column 49
// (tabs included), so every address answer starts in column 50.
#include "dialogue/setup.h"

#include "console/console.h"
#include "dialogue/panels.h"
#include "model/address.h"
#include "model/model.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tollivan {

namespace {

constexpr int label_w = 25; // the form section's label width
constexpr int panel = 23;   // choice panels stand this far right of x

constexpr std::string_view word_refusal =
    " No blanks, please: each field of an address is one word";

// The summary's extra options, aligned under the first one.
constexpr const char *other_words[] = {
    "Alias",
    "                      Anonymous",
    "                      High Bit Allowed         ",
    "                      MsgBarricade         ",
    "                      MsgOverride         ",
    "                      No RealName Kludge         ",
    "                      Origin         ",
    "                      Renum Days         ",
    "                      Use RealName         "};

bool has_any(std::string_view s, std::string_view digits) {
  return s.find_first_of(digits) != std::string_view::npos;
}

// True when the dialogue offers values: those of the file it replaces, or
// after "N" the answers just given.
bool offering = false;
// True in a pass after "N", whose values a terminal edits in place.
bool correcting = false;

// An answer at the cursor over the value in force: Enter alone keeps it,
// and a lone "-" empties it. A value of the file goes at the first key
// typed; in a pass after "N" on a terminal the value stands to be edited,
// and what the field holds at Enter is the answer. Gives nothing when the
// value was kept.
std::optional<std::string> answer_over(std::size_t width,
                                       std::string_view value) {
  std::optional<std::string> typed;
  if (correcting && console_on_terminal()) {
    bool cut;
    std::string line = console_line_from(width, value, cut);
    if (line != value)
      typed = line;
  } else {
    typed = console_line_over(width, value);
  }
  if (typed && *typed == "-")
    typed->clear();
  return typed;
}

// What an entry of the form section shows once it is answered.
enum class shown { answer, attribute_words, format_word };

// A field of `setup`, whatever its width.
struct field_ref {
  std::string (*get)();
  void (*set)(const std::string &);
};

template <auto member> constexpr field_ref field_of() {
  return {[] { return (setup.*member).str(); },
          [](const std::string &v) { setup.*member = v; }};
}

// One entry of the form section. Its label starts at the cursor, or on the
// row below the previous entry's value row; a choice panel stands at column
// x + 23 from `panel_row` rows off the value's row while it is asked.
struct form_entry {
  std::string_view label;
  field_ref field;
  std::size_t width;  // the field's width, its NUL counted
  bool below = false; // the label on the row below the last value's
  std::span<const panel_line> panel = {};
  std::string_view choices = {}; // the panel's, on one line, for a transcript
  int panel_row = 0;
  std::string_view allowed = {}; // a typed answer holds one, or is empty
  int refusal_row = 0;           // a refused answer is told this far below
  shown after = shown::answer;
};

const form_entry form_entries[] = {
    {.label = " Message Access        : ",
     .field = field_of<&temp::msgaccess>(),
     .width = access_s},
    {.label = " Attribute for Area    : ",
     .field = field_of<&temp::attrib>(),
     .width = attrib_s,
     .below = true,
     .panel = attribute_panel,
     .choices = attribute_choices,
     .panel_row = -1,
     .allowed = "1234",
     .refusal_row = 4,
     .after = shown::attribute_words},
    {.label = " Keys to require       : ",
     .field = field_of<&temp::key>(),
     .width = keys_s,
     .below = true},
    {.label = " Messages to Keep      : ",
     .field = field_of<&temp::renum_max>(),
     .width = renum_s},
    {.label = " Format of Base        : ",
     .field = field_of<&temp::tip>(),
     .width = tip_s,
     .panel = format_panel,
     .choices = format_choices,
     .panel_row = -4,
     .allowed = "12",
     .refusal_row = 3,
     .after = shown::format_word},
    {.label = " Extra Options         : ",
     .field = field_of<&temp::other>(),
     .width = other_s,
     .below = true,
     .panel = options_panel,
     .choices = options_choices,
     .panel_row = -5},
    {.label = " Path                  : ",
     .field = field_of<&temp::path>(),
     .width = path_s,
     .below = true},
    {.label = " Path to NetMail Area  : ",
     .field = field_of<&temp::netpath>(),
     .width = path_s},
};

// Asks one entry at (x, y) until its answer is taken: a kept value always
// is; a typed one when it is empty or holds one of the allowed digits.
// Gives the typed answer, or nothing when the value was kept.
std::optional<std::string> ask_form_entry(const form_entry &e) {
  for (;;) {
    if (!e.allowed.empty())
      console_clear_from(x, y);
    else
      console_move(x, y);
    std::optional<std::string> typed = answer_over(e.width, e.field.get());
    if (!typed || e.allowed.empty() || typed->empty() ||
        has_any(*typed, e.allowed))
      return typed;
    console_write_at(x - panel, y + e.refusal_row,
                     "Illegal choice, please select again");
    // Asked again whole, so a transcript shows the question.
    console_aside(e.choices);
    console_write_at(x - label_w, y, e.label);
  }
}

// Takes the answer into the field and shows what the entry shows for it.
void take_form_answer(const form_entry &e, std::optional<std::string> typed) {
  if (typed) {
    std::string v = *typed;
    if (e.after == shown::format_word) {
      if (has(v, '1')) {
        console_write_at(x, y, "Squish");
        v = "SQUISH";
      }
      if (has(v, '2')) {
        console_write_at(x, y, "*.MSG");
        v = "*.MSG";
      }
    }
    e.field.set(v);
  }
  std::string value = e.field.get();
  if (e.after == shown::attribute_words && !value.empty()) {
    console_move(x, y);
    for (char d = '1'; d <= '4'; ++d)
      if (has(value, d)) {
        console_write(attribute_words[d - '1']);
        console_write("\n");
      }
  }
}

// The hint of the form section, at (x1 + 46, y1) while the first entry
// waits.
void show_hint(bool shown) {
  if (!shown) {
    int col = console_col(), row = console_row();
    console_clear_from(x1 + 46, y1);
    console_clear_from(x1 + 46, y1 + 1);
    console_move(col, row);
    return;
  }
  console_show_at(x1 + 46, y1,
                  offering ? "Just press <ENTER> to keep"
                           : "Just press <ENTER> to not");
  console_show_at(x1 + 46, y1 + 1,
                  offering ? "the value shown" : "default to a value");
}

constexpr std::string_view address_refusal =
    " Not an address: zone:net/node[.point]";

// An address or hub answer: empty, or an address.
std::string_view address_answer(std::string_view a) {
  return a.empty() || parse_address(a) ? std::string_view() : address_refusal;
}

// The primary address: needed, and an address.
std::string_view primary_answer(std::string_view a) {
  return a.empty() ? " The primary address is needed" : address_answer(a);
}

// One field of an address entry, after its prompt. The address line splits
// its fields at blanks, so an answer holding a blank or a tab is refused on
// the row below and the field asked again in place, and so is a value,
// typed or kept, that `check` refuses (it gives the refusal, empty for
// none); the refusal goes once an answer is taken. An answer that `check`
// looks at (an address) is taken without blanks around it. A long answer
// runs on to the rows below.
template <std::size_t N>
void ask_word(std::string_view label, text<N> &field,
              std::string_view (*check)(std::string_view) = nullptr) {
  std::size_t lead = label.find_first_not_of('\n');
  console_write(label.substr(0, lead));
  label.remove_prefix(lead);
  int label_col = console_col();
  console_write(label);
  bool refused = false;
  for (;;) {
    long scrolls = console_scrolls();
    int first = console_row();
    std::optional<std::string> answer = answer_over(N, field.view());
    // An address is one word: blanks typed around it are dropped.
    if (answer && check)
      *answer = trim(*answer);
    first -= static_cast<int>(console_scrolls() - scrolls);
    int below = console_row(); // the row below the answer
    std::string value = answer ? *answer : field.str();
    std::string_view refusal = value.find_first_of(blanks) != std::string::npos
                                   ? word_refusal
                               : check ? check(value)
                                       : std::string_view();
    if (refusal.empty()) {
      if (answer)
        field = *answer;
      if (refused)
        console_clear_eol();
      return;
    }
    console_write_at(1, below, refusal);
    console_clear_eol();
    for (int r = below - 1; r > first; --r)
      console_clear_from(1, r);
    // Asked again whole, so a transcript shows the question.
    console_clear_from(label_col, first);
    console_write(label);
    refused = true;
  }
}

// The labels of an address entry's fields but the To: name's.
struct entry_labels {
  std::string node, hub, password, flags;
};

entry_labels labels_of(int j) {
  if (j == 0)
    return {" Primary Mail Address                          : ",
            " Primary Hub Address                           : ",
            " Password to use for uplink                    : ",
            " Flags for message (H,C,K)                     : "};
  if (j == 1)
    return {" 1st AKA Address     \t\t\t       : ",
            " 1st AKA's Hub Address \t\t\t       : ",
            " Password used for this AKA    \t\t       : ",
            " Flags (H,C,K)\t\t\t\t       : "};
  const std::string password =
      " Password used for this AKA                    : ";
  const std::string flags = " Flags (H,C,K)                                 : ";
  if (j == 2)
    return {"\n 2nd AKA Address      \t\t\t       : ",
            " 2nd AKA's Hub Address                         : ", password,
            flags};
  if (j == 3)
    return {"\n 3rd AKA Address                               : ",
            " 3rd AKA's Hub Address                         : ", password,
            flags};
  // The number's second digit takes a blank of the padding.
  std::string num = std::to_string(j);
  std::string pad(j <= 9 ? 31 : 30, ' ');
  return {"\n " + num + "th AKA Address" + pad + ": ",
          " " + num + "th AKA's Hub Address" + pad.substr(6) + ": ", password,
          flags};
}

// The five answers of one address entry, after their prompts; the primary
// entry must have its address.
void ask_entry(int j) {
  fidonet &e = fido[static_cast<std::size_t>(j)];
  entry_labels l = labels_of(j);
  ask_word(l.node, e.node, j == 0 ? primary_answer : address_answer);
  ask_word(l.hub, e.hub, address_answer);
  ask_word(" To: field in uplink message (default AreaFix) : ", e.name);
  ask_word(l.password, e.password);
  ask_word(l.flags, e.flags);
}

// The screen form: defaults, paths and the primary address, the entries of
// the table one after another.
void ask_fields() {
  console_cursor(cursor_shape::normal);
  console_clear();
  console_write("\nEnter the values for the following fields:\n\n");
  console_write("These values will be placed in the TOLLIVAN.CFG file");
  console_write("\n\n");
  x1 = console_col();
  y1 = console_row();
  show_hint(true);
  console_move(x1, y1);
  for (const form_entry &e : form_entries) {
    if (&e == form_entries + 1)
      show_hint(false);
    if (e.below)
      console_move(x - label_w, y + 1);
    if (!e.choices.empty())
      console_aside(e.choices);
    console_write(e.label);
    x = console_col();
    y = console_row();
    console_show_lines(x + panel, y + e.panel_row, e.panel);
    std::optional<std::string> typed = ask_form_entry(e);
    if (!e.allowed.empty())
      console_clear_from(x - panel, y + e.refusal_row);
    console_clear_lines(x + panel, y + e.panel_row, e.panel);
    take_form_answer(e, typed);
  }
  ask_entry(0);
}

// The AKA count and the AKAs' entries; gives the count, 0 to 12.
int ask_akas(int offered) {
  console_write("\nHow many AKA's do you have : ");
  x = console_col();
  y = console_row();
  int n;
  for (;;) {
    console_clear_from(x, y);
    std::string shown = offering ? std::to_string(offered) : "";
    std::optional<std::string> typed = answer_over(4, shown);
    n = leading_number(typed ? *typed : shown);
    if (n <= 12)
      break;
    console_write("\n\nSorry, maximum is 12 Aka's");
  }
  // A negative count would leave even the primary address unwritten.
  n = std::max(n, 0);
  console_clear_from(x - 29, y + 3);
  console_move(x - 29, y + 2);
  for (int j = 1; j <= n; ++j)
    ask_entry(j);
  return n;
}

// An entry with a password and flags but no To: name writes to AreaFix.
void default_names(int n) {
  for (int j = 0; j <= n; ++j) {
    fidonet &e = fido[static_cast<std::size_t>(j)];
    if (e.name.empty() && !e.password.empty() && !e.flags.empty())
      e.name = "AreaFix";
  }
}

// The values for confirmation, on a cleared screen. The address table's
// columns are taken on the row each entry starts on, so a summary longer
// than the screen scrolls with its table intact.
void show_summary(int n) {
  console_clear();
  console_write("\n Access Level       : ");
  console_write(outside_text(setup.msgaccess));
  console_write("\n Base Attribute     : ");
  for (char d = '1'; d <= '4'; ++d)
    if (has(setup.attrib, d)) {
      console_write(attribute_words[d - '1']);
      console_write("\n");
    }
  console_write(" Keys               : ");
  console_write(outside_text(setup.key));
  console_write("\n # of Messages      : ");
  console_write(outside_text(setup.renum_max));
  console_write("\n Base Type          : ");
  console_write(outside_text(setup.tip));
  console_write("\n");
  console_write(" Extra Options      : ");
  for (char d = '1'; d <= '9'; ++d)
    if (has(setup.other, d)) {
      console_write(other_words[d - '1']);
      console_write("\n");
    }
  console_write("\n Path               : ");
  console_write(outside_text(setup.path));
  console_write("\n");
  console_write(" BasePath           : ");
  console_write(outside_text(setup.netpath));
  console_write("\n");
  console_write("\n Your Address      Hub Address         To: Field      "
                "Password       Flags\n\n");
  int col = console_col();
  for (int j = 0; j <= n; ++j) {
    const fidonet &e = fido[static_cast<std::size_t>(j)];
    int row = console_row();
    long scrolls = console_scrolls();
    // True while the cursor stands left of column `at` of the entry's row.
    auto before = [&](int at) {
      return console_scrolls() == scrolls && console_row() == row &&
             console_col() < at;
    };
    // A cell at its column, or one blank after a long value before it that
    // runs past that column.
    auto cell = [&](int at, std::string_view value) {
      if (before(at))
        console_move(at, row);
      else
        console_write(" ");
      console_write(outside_text(value));
    };
    console_write("  ");
    console_write(outside_text(e.node));
    console_write_at(col + 20, row, outside_text(e.hub));
    cell(col + 40, e.name);
    cell(col + 55, e.password);
    cell(col + 70, e.flags);
    if (before(col + 73))
      console_move(col + 73, row);
    console_write("\n");
  }
}

} // namespace

int ask_setup(bool offered, int offered_akas,
              const std::function<void()> &notes) {
  offering = offered;
  // A pass the sysop does not confirm offers the answers just given.
  for (correcting = false;; correcting = true) {
    ask_fields();
    int n = ask_akas(offered_akas);
    default_names(n);
    show_summary(n);
    if (notes)
      notes();
    if (console_confirm())
      return n;
    offering = true;
    offered_akas = n;
  }
}

} // namespace tollivan
