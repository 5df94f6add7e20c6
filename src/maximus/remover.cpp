// Finding and taking out the echo blocks of an area control file, by the
// compiler's rules:
// - A block begins at a line whose first word is Area (2.x) or MsgArea
//   (3.x) and ends at the next line whose first word is End, whatever
//   follows it; the compiler reads everything between as the block, even
//   another Area line. A block the file leaves open ends at its last line
//   that is neither blank nor a comment.
// - Its tags are the first word of each MsgName or Tag line in it, upper
//   case, as the duplicate check reads them; a block of two tag lines is
//   listed under both. A block without one defines no echo, and neither
//   does a netmail block (a Style line with Net or Matrix).
// - Division lines stand outside blocks and are never touched; a block
//   inside a division is one like any other.
// - Its base is the value of its Path line (3.x), or of the EchoMail, Local
//   or NetMail line that the base's location follows (2.x).
// - Each line of a block taken out gets "% " in front, the comment of 2.x
//   and 3.x alike, after the line "% Taken out by Tollivan on DATE".
#include "maximus/area_file.h"

#include "model/removal.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

namespace {

// Whether a Style line names a netmail area; a "%" or ";" ends the line
// inside a block.
bool netmail_style(std::string_view rest) {
  rest = rest.substr(0, rest.find_first_of("%;"));
  for (std::string_view w : words(rest))
    if (iequals(w, "Net") || iequals(w, "Matrix"))
      return true;
  return false;
}

// The block being read: where it began, its tags and what it is so far.
struct open_block {
  std::size_t first = 0;
  std::size_t last = 0; // its last line of content so far
  std::vector<std::string> tags;
  bool netmail = false;
};

void close_block(const open_block &b, std::size_t last,
                 std::vector<defined_echo> &out) {
  if (b.netmail)
    return;
  for (const std::string &t : b.tags)
    out.push_back({t, b.first, last});
}

} // namespace

std::vector<defined_echo> area_file_echoes(std::string_view bytes) {
  std::vector<defined_echo> out;
  std::optional<open_block> block;
  byte_lines lines(bytes);
  std::string_view text, end;
  for (std::size_t n = 1; lines.next(text, end); ++n) {
    auto [first, rest] = next_word(text);
    if (first.empty() || first[0] == ';' || first[0] == '%')
      continue;
    if (!block) {
      if (iequals(first, "Area") || iequals(first, "MsgArea"))
        block = open_block{n, n, {}, false};
      continue;
    }
    block->last = n;
    if (iequals(first, "End")) {
      close_block(*block, n, out);
      block.reset();
    } else if (iequals(first, "MsgName") || iequals(first, "Tag")) {
      std::string_view tag = next_word(rest).first;
      std::string t = upper(tag);
      if (!t.empty() && std::find(block->tags.begin(), block->tags.end(), t) ==
                            block->tags.end())
        block->tags.push_back(t);
    } else if (iequals(first, "Style")) {
      block->netmail = block->netmail || netmail_style(rest);
    }
  }
  if (block)
    close_block(*block, block->last, out);
  return out;
}

std::vector<echo_facts> area_file_facts(std::string_view bytes,
                                        const std::vector<defined_echo> &defs) {
  std::vector<echo_facts> out(defs.size());
  definition_lines(bytes, defs, [&](std::size_t i, std::string_view text) {
    auto [keyword, rest] = next_word(text.substr(0, text.find_first_of("%;")));
    std::string_view value = trim(rest);
    bool names_base = iequals(keyword, "Path") ||
                      iequals(keyword, "EchoMail") ||
                      iequals(keyword, "Local") || iequals(keyword, "NetMail");
    if (names_base && !value.empty() && out[i].base.empty())
      out[i].base = value;
  });
  return out;
}

removal remove_from_area_file(std::string_view bytes,
                              const std::vector<std::string> &tags,
                              std::string_view date) {
  removal r = choose_definitions(area_file_echoes(bytes), tags);
  r.bytes = comment_out(bytes, r.taken, "% ", taken_out_note('%', date));
  return r;
}

} // namespace tollivan
