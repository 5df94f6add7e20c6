// A text field of fixed capacity, the shape every text of the program has.
//
// text<N> holds at most N-1 bytes, as the NUL-terminated arrays of the DOS
// original did; the bytes are kept with their length, so a NUL typed into an
// answer is stored like any other byte. Every write cuts to fit, so no
// assignment, append or upper-casing can run past the field.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tollivan {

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

  // Replaces the content with the first N-1 bytes of s.
  void assign(std::string_view s) {
    len_ = std::min(s.size(), capacity);
    std::copy_n(s.data(), len_, buf_.data());
    buf_[len_] = '\0';
  }
  // Adds s at the end, as far as it fits.
  void append(std::string_view s) {
    std::size_t n = std::min(s.size(), capacity - len_);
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
