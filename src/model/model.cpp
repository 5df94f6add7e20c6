#include "model/model.h"

#include "model/text.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace tollivan {

std::array<fidonet, 13> fido;
int total_aka = 0;
newarea base;
temp tempp;
temp setup;
remembered settings;

int test = 0;
int z1 = 0;
int x = 0, y = 0;
int x1 = 0, y1 = 0;
bool write_failed = false;
bool block_written = false;
std::vector<known_file> known;
std::uint32_t last_serial = 0;
text<32> charset;

void reset_state() {
  fido = {};
  total_aka = 0;
  base = {};
  tempp = {};
  setup = {};
  settings = {};
  test = z1 = 0;
  x = y = x1 = y1 = 0;
  write_failed = false;
  block_written = false;
  known.clear();
  last_serial = 0;
  charset.clear();
}

int origin_index() { return leading_number(tempp.origin); }

// With total_aka at 2, "2" gives &fido[2] while "3" and "-1" give null; an empty answer counts as
// 0 and gives the primary address.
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

std::string base_file(const area_def &a, bool close_folder) {
  if (a.base.empty())
    return base_file(a.values, close_folder);
  std::string file(a.base);
  if (!squish_base(a.values) && close_folder) {
    bool slashes = file.find('/') != std::string::npos &&
                   file.find('\\') == std::string::npos;
    file += slashes ? '/' : '\\';
  }
  return file;
}

std::string base_location(const area_def &a) {
  return a.base.empty() ? a.values.path.str() + a.values.msgname.str()
                        : std::string(a.base);
}

std::string unclosed(std::string_view base) {
  while (base.size() > 1 && (base.back() == '/' || base.back() == '\\'))
    base.remove_suffix(1);
  return std::string(base);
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

namespace {

std::uint32_t word_hash(std::string_view w) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(w));
}

// Lookups made by scanning before the index is built: sorting n hashes
// costs about log2(n) scans of them, some 16 for the files of large
// systems, and a run of one area makes a handful of lookups.
constexpr std::size_t scans_before_index = 16;

} // namespace

bool defined_words::is(std::size_t i, std::string_view w) const {
  std::size_t from = i == 0 ? 0 : ends_[i - 1];
  return ends_[i] - from == w.size() &&
         std::equal(w.begin(), w.end(),
                    text_.begin() + static_cast<std::ptrdiff_t>(from));
}

bool defined_words::look_up(std::uint32_t hash, std::string_view w) const {
  if (index_.empty() && ++scans_ <= scans_before_index) {
    auto begin = hashes_.begin(), end = hashes_.end();
    for (auto at = std::find(begin, end, hash); at != end;
         at = std::find(at + 1, end, hash))
      if (is(static_cast<std::size_t>(at - begin), w))
        return true;
    return false;
  }
  using entry = std::pair<std::uint32_t, std::size_t>;
  auto by_hash = [](const entry &a, const entry &b) {
    return a.first < b.first;
  };
  if (index_.empty()) {
    index_.reserve(hashes_.size());
    for (std::size_t i = 0; i < hashes_.size(); ++i)
      index_.emplace_back(hashes_[i], i);
    std::sort(index_.begin(), index_.end(), by_hash);
  }
  auto found =
      std::equal_range(index_.begin(), index_.end(), entry{hash, 0}, by_hash);
  return std::any_of(found.first, found.second,
                     [&](const entry &e) { return is(e.second, w); });
}

bool defined_words::contains(std::string_view w) const {
  return (!hashes_.empty() && look_up(word_hash(w), w)) ||
         (!added.empty() && added.contains(std::string(w)));
}

void defined_words::hold(std::string_view w, std::string_view prefix) {
  if (w.empty())
    return;
  // Most files write their words in upper case already: those are kept as
  // they stand, the others through a copy in upper case.
  std::string_view word = w;
  if (!prefix.empty() || std::any_of(w.begin(), w.end(), [](char c) {
        return ascii_upper(c) != c;
      })) {
    upper_.assign(prefix).append(w);
    std::transform(upper_.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                   upper_.end(),
                   upper_.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                   ascii_upper);
    word = upper_;
  }
  text_.insert(text_.end(), word.begin(), word.end());
  ends_.push_back(text_.size());
  hashes_.push_back(word_hash(word));
}

std::vector<std::string> defined_words::held_words() const {
  std::vector<std::string> out;
  out.reserve(ends_.size());
  auto at = text_.begin();
  for (std::size_t end : ends_) {
    auto to = text_.begin() + static_cast<std::ptrdiff_t>(end);
    out.emplace_back(at, to);
    at = to;
  }
  return out;
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  // For "a b" the rounds yield "a", then "b"; the empty word from the used-up rest ends the loop.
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

// A lower-case letter never matches, as the field is raised first.
bool has_letter(std::string_view field, char letter) {
  return has(upper(field), letter);
}

} // namespace tollivan
