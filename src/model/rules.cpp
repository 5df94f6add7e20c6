#include "model/rules.h"

#include "model/model.h"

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

bool tag_matches(std::string_view mask, std::string_view tag) {
  // The usual backtracking match: on a mismatch the latest '*' takes one
  // more character.
  std::size_t m = 0, t = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  auto same = [](char a, char b) { return ascii_upper(a) == ascii_upper(b); };
  while (t < tag.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = t;
    } else if (m < mask.size() && (mask[m] == '?' || same(mask[m], tag[t]))) {
      ++m;
      ++t;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*')
    ++m;
  return m == mask.size();
}

char mark_of(echo_state s) {
  switch (s) {
  case echo_state::unfinished:
    return '+';
  case echo_state::partial:
    return '~';
  case echo_state::defined:
    return '=';
  case echo_state::fresh:
    break;
  }
  return ' ';
}

bool taken_by_all(echo_state s) {
  return s == echo_state::fresh || s == echo_state::unfinished;
}

bool choosable(echo_state s) { return s != echo_state::defined; }

std::vector<bool> choose_by_masks(std::string_view line,
                                  const std::deque<listed_echo> &echoes,
                                  const std::vector<echo_state> &states) {
  std::vector<std::string_view> masks = words(line);
  std::vector<bool> chosen(echoes.size(), false);
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (masks.empty())
      chosen[i] = taken_by_all(states[i]);
    else if (choosable(states[i]))
      chosen[i] = std::any_of(masks.begin(), masks.end(), [&](auto m) {
        return tag_matches(m, echoes[i].tag);
      });
  }
  return chosen;
}

} // namespace tollivan
