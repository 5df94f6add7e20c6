// An echo list read the plain way, for clarity rather than memory: the
// whole text split at its line ends, each line trimmed and split into its
// first word and the rest. The streaming reader must come to the same.
#pragma once

#include "echolist/echolist.h"
#include "model/model.h"
#include "model/rules.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

struct plain_list {
  std::vector<std::string> tags, descriptions;
  long skipped = 0;
  std::vector<long> skipped_at;
  bool operator==(const plain_list &) const = default;
};

inline plain_list plain_reading(std::string_view text) {
  text = text.substr(0, text.find('\x1a'));
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos)
      break;
    bool crlf =
        text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
  plain_list out;
  std::set<std::string> seen;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string_view line = trim(lines[n]);
    if (line.empty() || line[0] == ';' || line[0] == '%' || line[0] == '#')
      continue;
    auto [word, rest] = next_word(line);
    if (!valid_tag(word)) {
      if (out.skipped_at.size() < skipped_shown)
        out.skipped_at.push_back(static_cast<long>(n + 1));
      ++out.skipped;
      continue;
    }
    std::string tag = upper(word);
    rest = trim(rest);
    if (seen.insert(tag).second) {
      out.tags.push_back(tag);
      out.descriptions.emplace_back(rest.substr(0, utf8_fit(rest, info_s - 1)));
    }
  }
  return out;
}

} // namespace tollivan
