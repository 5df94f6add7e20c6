// The setup dialogue: every value of TOLLIVAN.CFG asked on one screen form,
// then the addresses as a running list, a summary and a yes/no question.
//
// Positions are (column, row) from 1. The form section keeps the value
// position of the field being answered in (x, y): its labels are 25 columns
// wide, so the next label starts at (x - 25, y + 1), and the choice panels
// stand at column x + 23. The address section's labels all end in column 49
// (tabs included), so every address answer starts in column 50.
#include "config/config.h"

#include "console/console.h"
#include "model/model.h"
#include "model/panels.h"

#include <algorithm>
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

// Asks for a numbered choice at (x, y) until the answer is empty or holds
// one of the allowed digits; a refusal shows `refusal_rows` below the row.
std::string choice(std::size_t width, std::string_view allowed,
                   int refusal_rows) {
  for (;;) {
    console_clear_from(x, y);
    std::string answer = console_line(width);
    if (answer.empty() || has_any(answer, allowed))
      return answer;
    console_write_at(x - panel, y + refusal_rows,
                     "Illegal choice, please select again");
  }
}

// One field of an address entry, after its prompt. The address line splits
// its fields at blanks, so an answer holding a blank or a tab is refused on
// the row below and the field asked again in place; the refusal goes once an
// answer is taken.
template <std::size_t N> void ask_word(std::string_view label, text<N> &field) {
  console_write(label);
  int col = console_col();
  bool refused = false;
  for (;;) {
    std::string answer = console_line(N);
    int row = console_row() - 1; // the answer's row, also after a scroll
    if (answer.find_first_of(" \t") == std::string::npos) {
      field = answer;
      if (refused)
        console_clear_eol();
      return;
    }
    console_write_at(1, row + 1, word_refusal);
    console_clear_from(col, row);
    refused = true;
  }
}

// The five answers of one address entry, after their prompts.
void ask_entry(fidonet &e, std::string_view node, std::string_view hub,
               std::string_view password, std::string_view flags) {
  ask_word(node, e.node);
  ask_word(hub, e.hub);
  ask_word(" To: field in uplink message (default AreaFix) : ", e.name);
  ask_word(password, e.password);
  ask_word(flags, e.flags);
}

// The screen form: defaults, paths and the primary address.
void ask_fields() {
  console_cursor(cursor_shape::normal);
  console_clear();
  console_write("\nEnter the values for the following fields:\n\n");
  console_write("These values will be placed in the TOLLIVAN.CFG file");
  console_write("\n\n");
  x1 = console_col();
  y1 = console_row();
  console_show_at(x1 + 46, y1, "Just press <ENTER> to not");
  console_show_at(x1 + 46, y1 + 1, "default to a value");
  console_write_at(x1, y1, " Message Access        : ");
  setup.msgaccess = console_line(access_s);
  console_clear_from(x1 + 46, y1);
  console_clear_from(x1 + 46, y1 + 1);

  console_write_at(x1, y1 + 1, " Attribute for Area    : ");
  x = console_col();
  y = console_row();
  console_show_lines(x + panel, y - 1, attribute_panel);
  setup.attrib = choice(attrib_s, "1234", 4);
  console_clear_lines(x + panel, y - 1, attribute_panel);
  console_clear_from(x - panel, y + 4);
  if (!setup.attrib.empty()) {
    console_move(x, y);
    for (char d = '1'; d <= '4'; ++d)
      if (has(setup.attrib, d)) {
        console_write(attribute_words[d - '1']);
        console_write("\n");
      }
  }

  console_write_at(x - label_w, y + 1, " Keys to require       : ");
  setup.key = console_line(keys_s);
  console_write(" Messages to Keep      : ");
  setup.renum_max = console_line(renum_s);

  console_write(" Format of Base        : ");
  x = console_col();
  y = console_row();
  console_show_lines(x + panel, y - 4, format_panel);
  setup.tip = choice(tip_s, "12", 3);
  if (has(setup.tip, '1')) {
    console_write_at(x, y, "Squish");
    setup.tip = "SQUISH";
  }
  if (has(setup.tip, '2')) {
    console_write_at(x, y, "*.MSG");
    setup.tip = "*.MSG";
  }
  console_clear_lines(x + panel, y - 4, format_panel);
  console_clear_from(x - panel, y + 3);

  console_write_at(x - label_w, y + 1, " Extra Options         : ");
  x = console_col();
  y = console_row();
  console_show_lines(x + panel, y - 5, options_panel);
  console_move(x, y);
  setup.other = console_line(other_s);
  console_clear_lines(x + panel, y - 5, options_panel);

  console_write_at(x - label_w, y + 1, " Path                  : ");
  setup.path = console_line(path_s);
  console_write(" Path to NetMail Area  : ");
  setup.netpath = console_line(path_s);

  ask_entry(fido[0], " Primary Mail Address                          : ",
            " Primary Hub Address                           : ",
            " Password to use for uplink                    : ",
            " Flags for message (H,C,K)                     : ");
}

// The AKA count and the AKAs' entries; gives the count, 0 to 12.
int ask_akas() {
  console_write("\nHow many AKA's do you have : ");
  x = console_col();
  y = console_row();
  int n;
  for (;;) {
    console_clear_from(x, y);
    n = leading_number(console_line(4));
    if (n <= 12)
      break;
    console_write("\n\nSorry, maximum is 12 Aka's");
  }
  // A negative count would leave even the primary address unwritten.
  n = std::max(n, 0);
  console_clear_from(x - 29, y + 3);
  console_move(x - 29, y + 2);
  for (int j = 1; j <= n; ++j) {
    fidonet &e = fido[static_cast<std::size_t>(j)];
    std::string num = std::to_string(j);
    if (j == 1)
      ask_entry(e, " 1st AKA Address     \t\t\t       : ",
                " 1st AKA's Hub Address \t\t\t       : ",
                " Password used for this AKA    \t\t       : ",
                " Flags (H,C,K)\t\t\t\t       : ");
    else if (j == 2)
      ask_entry(e, "\n 2nd AKA Address      \t\t\t       : ",
                " 2nd AKA's Hub Address                         : ",
                " Password used for this AKA                    : ",
                " Flags (H,C,K)                                 : ");
    else if (j == 3)
      ask_entry(e, "\n 3rd AKA Address                               : ",
                " 3rd AKA's Hub Address                         : ",
                " Password used for this AKA                    : ",
                " Flags (H,C,K)                                 : ");
    else if (j <= 9)
      ask_entry(e,
                "\n " + num + "th AKA Address                               : ",
                " " + num + "th AKA's Hub Address                         : ",
                " Password used for this AKA                    : ",
                " Flags (H,C,K)                                 : ");
    else
      ask_entry(e,
                "\n " + num + "th AKA Address                              : ",
                " " + num + "th AKA's Hub Address                        : ",
                " Password used for this AKA                    : ",
                " Flags (H,C,K)                                 : ");
  }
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
  console_write(setup.msgaccess);
  console_write("\n Base Attribute     : ");
  for (char d = '1'; d <= '4'; ++d)
    if (has(setup.attrib, d)) {
      console_write(attribute_words[d - '1']);
      console_write("\n");
    }
  console_write(" Keys               : ");
  console_write(setup.key);
  console_write("\n # of Messages      : ");
  console_write(setup.renum_max);
  console_write("\n Base Type          : ");
  console_write(setup.tip);
  console_write("\n");
  console_write(" Extra Options      : ");
  for (char d = '1'; d <= '9'; ++d)
    if (has(setup.other, d)) {
      console_write(other_words[d - '1']);
      console_write("\n");
    }
  console_write("\n Path               : ");
  console_write(setup.path);
  console_write("\n");
  console_write(" BasePath           : ");
  console_write(setup.netpath);
  console_write("\n");
  console_write("\n Your Address      Hub Address         To: Field      "
                "Password       Flags\n\n");
  int col = console_col();
  for (int j = 0; j <= n; ++j) {
    const fidonet &e = fido[static_cast<std::size_t>(j)];
    int row = console_row();
    console_write("  ");
    console_write(e.node);
    console_write_at(col + 20, row, e.hub);
    console_write_at(col + 40, row, e.name);
    console_write_at(col + 55, row, e.password);
    console_write_at(col + 70, row, e.flags);
    console_write_at(col + 73, row, "\n");
  }
}

} // namespace

void get_config_data() {
  for (;;) {
    ask_fields();
    int n = ask_akas();
    default_names(n);
    show_summary(n);
    if (console_confirm()) {
      write_config_data(n);
      console_exit(1);
    }
  }
}

} // namespace tollivan
