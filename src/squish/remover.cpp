// Finding and taking out the EchoArea lines of SQUISH.CFG. An echo is an
// EchoArea line, its tag the word after the keyword, upper case, as the
// duplicate check reads it; NetArea, BadArea and DupeArea lines are the
// tosser's own areas and never listed, and Squish reads no LocalArea line.
// Its base is the word after the tag, its links the nodes the words after
// that name. A line taken out gets ";" in front, after the line "; Taken
// out by Tollivan on DATE".
#include "squish/squish_cfg.h"

#include "model/removal.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

std::vector<defined_echo> squish_cfg_echoes(std::string_view bytes) {
  std::vector<defined_echo> out;
  byte_lines lines(bytes);
  std::string_view text, end;
  for (std::size_t n = 1; lines.next(text, end); ++n) {
    auto [first, rest] = next_word(text);
    if (!iequals(first, "EchoArea"))
      continue;
    std::string tag = upper(next_word(rest).first);
    if (!tag.empty())
      out.push_back({tag, n, n});
  }
  return out;
}

std::vector<echo_facts>
squish_cfg_facts(std::string_view bytes,
                 const std::vector<defined_echo> &defs) {
  std::vector<echo_facts> out(defs.size());
  definition_lines(bytes, defs, [&](std::size_t i, std::string_view text) {
    std::vector<std::string_view> w = words(text.substr(0, text.find(';')));
    if (w.size() > 2)
      out[i].base = w[2];
    out[i].links = node_links(w, 3);
  });
  return out;
}

removal remove_from_squish_cfg(std::string_view bytes,
                               const std::vector<defined_echo> &defined,
                               const std::vector<std::string> &tags,
                               std::string_view date) {
  removal r = choose_definitions(defined, tags);
  r.bytes =
      comment_out(bytes, r.taken, ";", taken_out_note(';', date), native_crlf);
  return r;
}

} // namespace tollivan
