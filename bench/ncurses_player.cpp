// Plays recorded screens through ncurses, for the bench's comparison with
// Tollivan's own renderer: what ncurses' refresh() sends for the same
// screens on a terminal of the named type.
//
//   ncurses_player TERM FRAMES
//
// FRAMES holds screens of the terminal's size (LINES x COLUMNS), each a
// line "col row visible" (cursor from 1, 1 when shown) and its rows.
// Everything ncurses sends goes to standard output, which the bench makes
// a pseudo-terminal of that size as Tollivan gets, so that ncurses sees the
// terminal it would draw on. A mark follows
// its setup (its first refresh, of a blank screen) and another its last
// frame, before its teardown (endwin), so that the bench can tell the
// three apart; standard error gets the number of frames played.
#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// A string no terminal description sends: an application program command
// holding the bench's own word.
constexpr std::string_view mark = "\x1b_tollivan-bench\x1b\\";

// Sends what ncurses holds, then the mark after it.
void put_mark() {
  std::fflush(stdout);
  std::string_view rest = mark;
  while (!rest.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, rest.data(), rest.size());
    if (n <= 0)
      return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::cerr << "usage: ncurses_player TERM FRAMES\n";
    return 2;
  }
  std::setlocale(LC_ALL, "C.UTF-8");
  std::ifstream frames(argv[2]);
  if (!frames) {
    std::cerr << "ncurses_player: cannot open " << argv[2] << "\n";
    return 2;
  }
  SCREEN *screen = newterm(argv[1], stdout, stdin);
  if (!screen) {
    std::cerr << "ncurses_player: no terminal description " << argv[1] << "\n";
    return 2;
  }
  set_term(screen);
  refresh();
  put_mark();
  std::string head;
  int count = 0;
  while (std::getline(frames, head)) {
    int col = 1, row = 1, visible = 1;
    if (std::sscanf(head.c_str(), "%d %d %d", &col, &row, &visible) != 3)
      break;
    erase();
    for (int r = 0; r < LINES; ++r) {
      std::string text;
      std::getline(frames, text);
      mvaddstr(r, 0, text.c_str());
    }
    move(row - 1, col - 1);
    curs_set(visible);
    refresh();
    ++count;
  }
  put_mark();
  endwin();
  std::fflush(stdout);
  delscreen(screen);
  std::cerr << count << "\n";
  return 0;
}
