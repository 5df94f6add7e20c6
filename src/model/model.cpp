/*
 * Defines the run's global state with its reset, and helpers for address lookup, ASCII case and
 * word splitting. The word functions return views into the caller's text, which must outlive them,
 * while upper and lower return copies.
 */
#include "model/model.h"

#include <algorithm>
#include <tuple>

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
bool block_written = false;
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
  block_written = false;
  known.clear();
}

int origin_index() { return leading_number(tempp.origin); }

// With total_aka at 2, "2" gives &fido[2] while "3" and "-1" give null; an empty answer counts as
// 0 and gives the primary address.
fidonet *origin_entry() {
  int k = origin_index();
  return k >= 0 && k <= total_aka ? &fido[static_cast<std::size_t>(k)]
                                  : nullptr;
}

std::string upper(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), ascii_upper);
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), ascii_lower);
  return out;
}

std::pair<std::string_view, std::string_view> next_word(std::string_view s) {
  // A plain loop: find_first_of would search the two blanks for each byte.
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t b = 0;
  while (b < s.size() && blank(s[b]))
    ++b;
  std::size_t e = b;
  while (e < s.size() && !blank(s[e]))
    ++e;
  return {s.substr(b, e - b), s.substr(e)};
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  // For "a b" the rounds yield "a", then "b"; the empty word from the used-up rest ends the loop.
  for (auto [w, rest] = next_word(line); !w.empty();
       std::tie(w, rest) = next_word(rest))
    out.push_back(w);
  return out;
}

// A lower-case letter never matches, as the field is raised first.
bool has_letter(std::string_view field, char letter) {
  return has(upper(field), letter);
}

} // namespace tollivan
