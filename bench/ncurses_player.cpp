// Plays recorded screens through ncurses, for the bench's comparison with
// Tollivan's own renderer: what ncurses' refresh() sends for the same
// screens on a terminal of the named type.
//
//   ncurses_player TERM FRAMES OUT
//
// FRAMES holds screens of the terminal's size (LINES x COLUMNS), each a
// line "col row visible" (cursor from 1, 1 when shown) and its rows. Everything
// ncurses sends goes to the file OUT; printed are the number of frames and the
// bytes of its setup (its first refresh, of a blank screen), of the frames and
// of its teardown (endwin).
#include <curses.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

long flushed(std::FILE *out) {
  std::fflush(out);
  return std::ftell(out);
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::cerr << "usage: ncurses_player TERM FRAMES OUT\n";
    return 2;
  }
  std::setlocale(LC_ALL, "C.UTF-8");
  std::ifstream frames(argv[2]);
  std::FILE *out = std::fopen(argv[3], "w");
  std::FILE *in = std::fopen("/dev/null", "r");
  if (!frames || !out || !in) {
    std::cerr << "ncurses_player: cannot open the files\n";
    return 2;
  }
  SCREEN *screen = newterm(argv[1], out, in);
  if (!screen) {
    std::cerr << "ncurses_player: no terminal description " << argv[1] << "\n";
    return 2;
  }
  set_term(screen);
  refresh();
  long setup = flushed(out);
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
  long drawn = flushed(out);
  endwin();
  long total = flushed(out);
  delscreen(screen);
  std::cout << count << " " << setup << " " << drawn - setup << " "
            << total - drawn << "\n";
  return 0;
}
