// The screens of a run around the form: the intro, the usage screen, the
// closing menu and the farewell.
#include "run/run.h"

#include "console/console.h"
#include "console/width.h"
#include "model/model.h"
#include "platform/platform.h"
#include "run/options.h"

#include <string>
#include <vector>

namespace tollivan {

namespace {

// The address from which the latest version can be requested.
constexpr const char *home_address = "9:999/999";

// At the end of a run: the echoes of interrupted runs' requests that are
// still not asked for.
void note_unasked() {
  std::size_t n = unasked_count();
  if (n > 0)
    console_write(" Note: " + grouped(n) + (n == 1 ? " echo" : " echoes") +
                  " of an interrupted run " + (n == 1 ? "is" : "are") +
                  " still not asked for\n");
}

// The columns a row of text takes at most: one less than the screen's, so
// that no row ends in the last column.
constexpr int row_cells = 79;

// Where a row that fits in `fits` bytes of `text` is best ended: before its
// last blank, or after its last path separator (of either system),
// whichever comes later; 0 when it has neither.
std::size_t row_break(std::string_view text, std::size_t fits) {
  for (std::size_t at = fits; at > 0; --at)
    if ((at < text.size() && text[at] == ' ') || text[at - 1] == '/' ||
        text[at - 1] == '\\')
      return at;
  return 0;
}

} // namespace

std::string wrap_text(std::string_view text, std::string_view indent) {
  std::string out;
  int cells = row_cells;
  for (;;) {
    std::string_view fits = fit_cells(text, cells);
    if (fits.size() == text.size())
      return out + std::string(text);
    std::size_t cut = row_break(text, fits.size());
    if (cut == 0)
      cut = fits.size();
    out += std::string(text.substr(0, cut)) + "\n" + std::string(indent);
    text.remove_prefix(cut);
    if (!text.empty() && text[0] == ' ')
      text.remove_prefix(1);
    cells = row_cells - static_cast<int>(indent.size());
  }
}

void draw_intro() {
  console_clear();
  console_cursor(cursor_shape::hidden);
  console_write(" \n\n\n\n\n\n\n\n");
  console_write("\t\t\t      TOLLIVAN v");
  console_write(ver);
  console_write("\n\n\t\t   The message area maker for FidoNet sysops");
  console_write("\n\t\tCompiled on ");
  console_write(dat);
  console_write(" by the Tollivan developers");
  console_write("\n\t\t     Free software under the MIT License");
  console_write("\n\n\n\n\n\n\n\n");
  console_write("Press Any Key to Proceed");
  console_key();
}

void show_syntax() {
  console_clear();
  console_write(syntax_text());
  console_write("\n\n Press and key to continue...");
  console_key();
  console_cursor(cursor_shape::normal);
  console_exit(1);
}

void farewell() {
  console_write("\n\nThanks for using Tollivan version ");
  console_write(ver);
  console_write("\n");
  console_write("\n Remember: The latest version can");
  console_write("\n always be FREQ'ed from ");
  console_write(home_address);
  console_write("\n with the Magic name of TOLLIVAN\n");
}

void closing_menu(int argc, const std::string &argv1, const std::string *argv2,
                  const std::vector<std::string> &tags) {
  fidonet *entry = origin_entry();
  console_write("\n\nWould you like to create another entry? ");
  console_write("\n\n (1) No, Quit Now\n");
  // Long names wrap between words or after a path separator.
  std::string files = " (2) Yes and use the " + shown_name(argv1);
  if (argc >= 3 && argv2)
    files += " and " + shown_name(*argv2) + " files";
  else
    files += " file";
  console_write(wrap_text(files, "     ") + "\n");
  // Only an echo the BBS now has can be linked at the uplink: for a Local
  // area, one whose block was not written, or echoes none of which is to be
  // asked for (the uplink links them already), 3 and 4 are neither shown
  // nor taken.
  bool echo = has(base.bast, '1') && !tags.empty();
  if (echo) {
    console_write(" (3) No, Quit Now, but create request message to ");
    if (entry)
      console_write(entry->hub);
    console_write("\n (4) Yes and create request message to ");
    if (entry)
      console_write(entry->hub);
    console_write("\n");
  }
  for (;;) {
    console_write("\nSelect Choice: ");
    int key = console_single_key(false);
    if (key == '1') {
      console_clear();
      console_write("\n\n");
      note_unasked();
      farewell();
      console_cursor(cursor_shape::normal);
      console_exit(run_status());
    }
    if (key == '2')
      return;
    if (key == '3' && echo) {
      if (!write_request(tags))
        console_exit(run_status());
      farewell();
      console_cursor(cursor_shape::normal);
      console_exit(run_status());
    }
    if (key == '4' && echo) {
      write_request(tags);
      return;
    }
    console_write("\n Invalid Selection, please try again\n");
  }
}

} // namespace tollivan
