#include "model/model.h"

#include "model/text.h"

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
std::uint32_t last_serial = 0;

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
  last_serial = 0;
}

int origin_index() { return leading_number(tempp.origin); }

fidonet *origin_entry() {
  int k = origin_index();
  return k >= 0 && k <= total_aka ? &fido[static_cast<std::size_t>(k)]
                                  : nullptr;
}

bool squish_base(const newarea &v) { return iequals(v.tip, sqsh); }

std::string base_file(std::string_view path, std::string_view tag, bool squish,
                      bool close_folder) {
  path_text closed = path;
  close_path(closed);
  std::string file = closed.str() + std::string(tag);
  if (!squish && close_folder)
    file += closed.back();
  return file;
}

std::string base_file(const newarea &v, bool close_folder) {
  return base_file(v.path, v.msgname, squish_base(v), close_folder);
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

area_def current_area() { return {base, tempp, z1, origin_entry()}; }

std::pair<std::string_view, std::string_view> next_word(std::string_view s) {
  // A plain loop: find_first_of would search the two blanks for each byte.
  std::size_t b = 0;
  while (b < s.size() && is_blank(s[b]))
    ++b;
  std::size_t e = b;
  while (e < s.size() && !is_blank(s[e]))
    ++e;
  return {s.substr(b, e - b), s.substr(e)};
}

std::string_view whole_word(std::string_view rest, bool cut) {
  auto [word, after] = next_word(rest);
  return cut && after.empty() ? std::string_view() : word;
}

void defined_words::hold(std::string_view w, std::string_view prefix) {
  if (!w.empty())
    held.push_back(entry_of(std::string(prefix) + upper(w)));
}

void defined_words::seal() {
  std::sort(held.begin(), held.end());
  held.erase(std::unique(held.begin(), held.end()), held.end());
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  for (auto [w, rest] = next_word(line); !w.empty();
       std::tie(w, rest) = next_word(rest))
    out.push_back(w);
  return out;
}

std::string printable(std::string_view description) {
  std::string out(description);
  for (char &c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      c = ' ';
  return out;
}

bool has_letter(std::string_view field, char letter) {
  return has(upper(field), letter);
}

} // namespace tollivan
