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

// What a line's first word is to the lister, in any letter case: most
// lines are told apart by its length alone.
enum class word { other, block, end, tag, style };

word word_of(std::string_view w) {
  switch (w.size()) {
  case 3:
    return iequals(w, "End")   ? word::end
           : iequals(w, "Tag") ? word::tag
                               : word::other;
  case 4:
    return iequals(w, "Area") ? word::block : word::other;
  case 5:
    return iequals(w, "Style") ? word::style : word::other;
  case 7:
    return iequals(w, "MsgArea")   ? word::block
           : iequals(w, "MsgName") ? word::tag
                                   : word::other;
  default:
    return word::other;
  }
}

// The block being read: where it began, and what it is so far. Its tags
// stand in the list already, from `tags` on, their last line still open.
struct open_block {
  std::size_t first = 0;
  std::size_t last = 0; // its last line of content so far
  std::size_t tags = 0;
  bool netmail = false;
};

// Ends the block at line `last`: its tags take that line, or, for a netmail
// block, leave the list again.
void close_block(const open_block &b, std::size_t last,
                 std::vector<defined_echo> &out) {
  if (b.netmail) {
    out.resize(b.tags);
    return;
  }
  for (std::size_t i = b.tags; i < out.size(); ++i)
    out[i].last = last;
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
    word k = word_of(first);
    if (!block) {
      if (k == word::block)
        block = open_block{n, n, out.size(), false};
      continue;
    }
    block->last = n;
    if (k == word::end) {
      close_block(*block, n, out);
      block.reset();
    } else if (k == word::tag) {
      std::string t = upper(next_word(rest).first);
      auto mine = out.begin() + static_cast<long>(block->tags);
      if (!t.empty() &&
          std::none_of(mine, out.end(),
                       [&](const defined_echo &d) { return d.tag == t; }))
        out.push_back({std::move(t), block->first, n});
    } else if (k == word::style) {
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
                              const std::vector<defined_echo> &defined,
                              const std::vector<std::string> &tags,
                              std::string_view date) {
  removal r = choose_definitions(defined, tags);
  r.bytes =
      comment_out(bytes, r.taken, "% ", taken_out_note('%', date), native_crlf);
  return r;
}

} // namespace tollivan
