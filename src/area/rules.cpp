#include "area/rules.h"

#include <algorithm>

namespace tollivan {

namespace {

// Characters that cut or split a word in one of the files: the blank and
// the tab, the comment characters of Squish (;) and Maximus 3 (%), and what
// fidoconfig quotes or expands.
constexpr std::string_view word_breakers = " \t;%\"`[]";

} // namespace

bool valid_tag(std::string_view tag) {
  if (tag.empty() || tag.size() > tag_max || tag[0] == '-' || tag == "." ||
      tag == "..")
    return false;
  return std::all_of(tag.begin(), tag.end(), [](char c) {
    return c > 0x20 && c < 0x7F && c != '/' && c != '\\' &&
           word_breakers.find(c) == std::string_view::npos;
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
