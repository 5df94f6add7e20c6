// Texts as the program keeps and reads them: the text field of fixed
// capacity, the shape every text of the program has; ASCII letter case;
// blanks and trimming; and decimal numbers, read one way wherever the
// program reads one (an answer, a configuration line, an address, a file
// name, a terminal's key sequence).
//
// text<N> holds at most N-1 bytes, as the NUL-terminated arrays of the DOS
// original did; the bytes are kept with their length, so a NUL typed into an
// answer is stored like any other byte. Every write cuts to fit, so no
// assignment, append or upper-casing can run past the field, and a cut never
// falls inside a UTF-8 character: the field then holds whole characters only,
// a byte or three fewer than it could. Bytes that are not UTF-8 at all (a
// CP437 text, say) are cut as bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tollivan {

// A byte in the other ASCII letter case; every other byte stays as it is.
// Names and keywords change case so, as DOS and Windows compare them.
constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether two texts are the same regardless of ASCII letter case (other
// bytes compare as they are), as DOS and Windows compare file names.
constexpr bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

// The blank and the tab, which separate the words of every file the
// program reads and of the answers it takes.
inline constexpr std::string_view blanks = " \t";
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

// s without the bytes of `set` at either end: blanks and tabs, unless a
// reader says which others it takes off too (a CR, say).
constexpr std::string_view trim(std::string_view s,
                                std::string_view set = blanks) {
  std::size_t from = s.find_first_not_of(set);
  if (from == std::string_view::npos)
    return {};
  return s.substr(from, s.find_last_not_of(set) - from + 1);
}

// Bytes of the UTF-8 sequence this byte leads; 0 for a byte that leads none.
constexpr std::size_t utf8_lead_length(unsigned char c) {
  return c >= 0xC2 && c <= 0xDF   ? 2
         : c >= 0xE0 && c <= 0xEF ? 3
         : c >= 0xF0 && c <= 0xF4 ? 4
                                  : 0;
}

// How many bytes at the start of s belong to one UTF-8 sequence that is
// valid as far as it goes: no overlong form, no surrogate, nothing past
// U+10FFFF. The sequence is complete when this is utf8_lead_length(s[0]).
constexpr std::size_t utf8_valid_prefix(std::string_view s) {
  if (s.empty())
    return 0;
  auto lead = static_cast<unsigned char>(s[0]);
  std::size_t want = utf8_lead_length(lead);
  if (want == 0)
    return 0;
  std::size_t n = 1;
  for (; n < want && n < s.size(); ++n) {
    auto c = static_cast<unsigned char>(s[n]);
    unsigned char low = 0x80, high = 0xBF;
    if (n == 1) {
      if (lead == 0xE0)
        low = 0xA0;
      else if (lead == 0xED)
        high = 0x9F;
      else if (lead == 0xF0)
        low = 0x90;
      else if (lead == 0xF4)
        high = 0x8F;
    }
    if (c < low || c > high)
      break;
  }
  return n;
}

// Bytes of the whole valid UTF-8 sequence that starts s; 0 when s does not
// start with one.
constexpr std::size_t utf8_sequence_length(std::string_view s) {
  std::size_t n = utf8_valid_prefix(s);
  return n > 0 && n == utf8_lead_length(static_cast<unsigned char>(s[0])) ? n
                                                                          : 0;
}

// How many bytes of s to keep in room for n: at most n, and never part of a
// valid UTF-8 sequence that the cut would split.
constexpr std::size_t utf8_fit(std::string_view s, std::size_t n) {
  if (s.size() <= n)
    return s.size();
  std::size_t start = n;
  while (start > 0 && n - start < 3 &&
         (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
    --start;
  std::size_t len = utf8_sequence_length(s.substr(start));
  return start < n && start + len > n ? start : n;
}

// A number read at the start of a text.
struct number_read {
  std::int64_t value = 0; // the number, held within the range asked for
  std::size_t length = 0; // the bytes it took: its sign and digits
  // Why it is no number of the range: nothing (null), "is not a number",
  // "is too small" or "is too large".
  const char *why = nullptr;
};

// Reads the number at the start of s: a sign when `min` is negative, then
// the digits up to the first other byte, decimal or, with `base` 16,
// hexadecimal in either letter case. A number outside min to max is held
// at the end it passed, however many digits it has, so none overflows or
// wraps round into one that a range check would take.
number_read read_number(std::string_view s, std::int64_t min, std::int64_t max,
                        int base = 10);

// The whole text as a number from min to max, in the manner of strtonum:
// nothing when it is not, with why not in `why` when given.
std::optional<std::int64_t> to_number(std::string_view s, std::int64_t min,
                                      std::int64_t max,
                                      std::string *why = nullptr,
                                      int base = 10);

// The leading decimal number of a text: blanks and tabs skipped, an
// optional sign, then the digits up to the first other character; 0
// without digits. Its magnitude stops growing at 1,000,000.
int leading_number(std::string_view s);

// 1,234: a count as the screens and notes show it.
std::string grouped(std::size_t n);

template <std::size_t N> class text {
  static_assert(N >= 1, "a field holds its terminating NUL");

public:
  static constexpr std::size_t capacity = N - 1;

  text() = default;
  text(std::string_view s) { assign(s); }
  text &operator=(std::string_view s) {
    assign(s);
    return *this;
  }

  // Replaces the content with as much of s as fits.
  void assign(std::string_view s) {
    len_ = utf8_fit(s, capacity);
    std::copy_n(s.data(), len_, buf_.data());
    buf_[len_] = '\0';
  }
  // Adds s at the end, as far as it fits.
  void append(std::string_view s) {
    std::size_t n = utf8_fit(s, capacity - len_);
    std::copy_n(s.data(), n, buf_.data() + len_);
    len_ += n;
    buf_[len_] = '\0';
  }
  void clear() { assign({}); }

  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  char back() const { return len_ ? buf_[len_ - 1] : '\0'; }
  char &operator[](std::size_t i) { return buf_[i]; }
  char operator[](std::size_t i) const { return buf_[i]; }
  const char *c_str() const { return buf_.data(); }
  std::string_view view() const { return {buf_.data(), len_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  char *begin() { return buf_.data(); }
  char *end() { return buf_.data() + len_; }

  friend bool operator==(const text &a, std::string_view b) {
    return a.view() == b;
  }

private:
  std::array<char, N> buf_{};
  std::size_t len_ = 0;
};

} // namespace tollivan
