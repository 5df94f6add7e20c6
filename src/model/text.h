// A text field of fixed capacity, the shape every text of the program has.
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
#include <string>
#include <string_view>

namespace tollivan {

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

// The leading decimal number of a text: blanks and tabs skipped, an optional
// sign, then the digits up to the first other character; 0 without digits.
// The magnitude stops growing at 1,000,000, so no run of digits overflows or
// wraps round into a small number that a range check would accept.
constexpr int leading_number(std::string_view s) {
  std::size_t i = std::min(s.find_first_not_of(" \t"), s.size());
  bool minus = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+'))
    ++i;
  int n = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    n = std::min(n * 10 + (s[i] - '0'), 1000000);
  return minus ? -n : n;
}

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
