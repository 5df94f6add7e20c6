#include "model/rules.h"

#include <algorithm>
#include <array>

namespace tollivan {

namespace {

// Characters that cut or split a word in one of the files: the blank and
// the tab, the comment characters of Squish (;) and Maximus 3 (%), and what
// fidoconfig quotes or expands.
constexpr std::string_view word_breakers = " \t;%\"`[]";

// The bytes a tag may hold: printable ASCII but the word breakers and the
// path separators. A table, as a whole echo list is checked tag by tag.
constexpr std::array<bool, 256> tag_bytes = [] {
  std::array<bool, 256> ok{};
  for (int c = 0x21; c < 0x7F; ++c)
    ok[static_cast<std::size_t>(c)] =
        c != '/' && c != '\\' &&
        word_breakers.find(static_cast<char>(c)) == std::string_view::npos;
  return ok;
}();

} // namespace

bool valid_tag(std::string_view tag) {
  if (tag.empty() || tag.size() > tag_max || tag[0] == '-' || tag == "." ||
      tag == "..")
    return false;
  return std::all_of(tag.begin(), tag.end(), [](char c) {
    return tag_bytes[static_cast<unsigned char>(c)];
  });
}

bool plain_word(std::string_view s) {
  return s.find_first_of(word_breakers) == std::string_view::npos;
}

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(),
                                   [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view trim_blanks(std::string_view s) {
  std::size_t from = s.find_first_not_of(' ');
  if (from == std::string_view::npos)
    return {};
  return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

} // namespace tollivan
