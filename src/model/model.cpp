#include "model/model.h"

#include <algorithm>

namespace tollivan {

std::array<fidonet, 13> fido;
int total_aka = 0;
newarea base;
temp tempp;
temp setup;

int test = 0;
int z1 = 0;
int x = 0, y = 0;
int x1 = 0, y1 = 0;
bool write_failed = false;
std::vector<known_file> known;

void reset_state() {
  fido = {};
  total_aka = 0;
  base = {};
  tempp = {};
  setup = {};
  test = z1 = 0;
  x = y = x1 = y1 = 0;
  write_failed = false;
  known.clear();
}

int origin_index() { return leading_number(tempp.origin); }

fidonet *origin_entry() {
  int k = origin_index();
  return k >= 0 && k <= total_aka ? &fido[static_cast<std::size_t>(k)]
                                  : nullptr;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char &c : out)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool has_letter(std::string_view field, char letter) {
  return has(upper(field), letter);
}

} // namespace tollivan
