#include "model/model.h"

#include "model/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
  charset.clear();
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

namespace {

std::uint32_t hash_of(std::string_view w) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(w));
}

// Writes `from` in ASCII upper case to `to`, eight bytes at a time: in each
// byte of seven bits, adding 0x80 - 'a' sets the top bit from 'a' on and
// adding 0x80 - 'z' - 1 from past 'z'; where the first is set and neither
// the second nor the byte's own top bit, bit 5 is taken off. Gives the end.
char *upper_into(char *to, std::string_view from) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  std::size_t i = 0;
  for (; i + 8 <= from.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, from.data() + i, 8);
    std::uint64_t low = x & (0x7f * ones);
    std::uint64_t from_a = low + (0x80 - 'a') * ones;
    std::uint64_t past_z = low + (0x80 - 'z' - 1) * ones;
    x ^= (from_a & ~past_z & ~x & (0x80 * ones)) >> 2;
    std::memcpy(to + i, &x, 8);
  }
  return std::transform(from.begin() + static_cast<std::ptrdiff_t>(i),
                        from.end(), to + i, ascii_upper);
}

// Each block of held words holds this much, or one longer word.
constexpr std::size_t block_size = 1 << 18;

// Calls each(at, word) for every held word, `at` being its block's number
// in the high half and its place in the block in the low one.
template <class F>
void each_word(const std::vector<std::string> &blocks, F each) {
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    std::string_view text = blocks[b];
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      each(std::uint64_t{b} << 32 | start, text.substr(start, end - start));
      start = end + 1;
    }
  }
}

} // namespace

void defined_words::hold(std::string_view w, std::string_view prefix) {
  if (w.empty())
    return;
  std::size_t n = prefix.size() + w.size() + 1;
  if (blocks_.empty() || blocks_.back().size() + n > blocks_.back().capacity())
    blocks_.emplace_back().reserve(std::max(n, block_size));
  std::string &b = blocks_.back();
  std::size_t start = b.size();
  b.resize(start + n);
  *upper_into(upper_into(b.data() + start, prefix), w) = '\n';
  ++count_;
}

void defined_words::seal() {
  // Four words or so a group: a count of each, then each group's end, then
  // the words put in from the end of their group.
  std::uint32_t groups = 1;
  while (groups < count_ / 4)
    groups *= 2;
  std::uint32_t mask = groups - 1;
  starts_.assign(groups + 1, 0);
  each_word(blocks_, [&](std::uint64_t, std::string_view w) {
    ++starts_[hash_of(w) & mask];
  });
  for (std::uint32_t g = 1; g <= groups; ++g)
    starts_[g] += starts_[g - 1];
  order_.resize(count_);
  each_word(blocks_, [&](std::uint64_t at, std::string_view w) {
    order_[--starts_[hash_of(w) & mask]] = at;
  });
}

bool defined_words::contains(const std::string &w) const {
  if (!starts_.empty()) {
    std::uint32_t g =
        hash_of(w) & static_cast<std::uint32_t>(starts_.size() - 2);
    for (std::uint32_t k = starts_[g]; k < starts_[g + 1]; ++k) {
      const std::string &b = blocks_[order_[k] >> 32];
      std::size_t at = order_[k] & 0xffffffff;
      if (b.compare(at, w.size(), w) == 0 && b[at + w.size()] == '\n')
        return true;
    }
  }
  return added.contains(w);
}

std::vector<std::string> defined_words::held() const {
  std::vector<std::string> out;
  each_word(blocks_,
            [&](std::uint64_t, std::string_view w) { out.emplace_back(w); });
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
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
