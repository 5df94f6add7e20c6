#include "model/removal.h"

#include "model/address.h"
#include "model/model.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tollivan {

std::string_view own_line_end(std::string_view bytes, bool crlf) {
  std::size_t lf = bytes.find('\n');
  if (lf == std::string_view::npos)
    return crlf ? "\r\n" : "\n";
  return lf > 0 && bytes[lf - 1] == '\r' ? "\r\n" : "\n";
}

std::vector<std::string> node_links(const std::vector<std::string_view> &words,
                                    std::size_t from) {
  std::vector<std::string> links;
  fido_address last;
  for (std::size_t i = from; i < words.size(); ++i) {
    std::string_view w = words[i];
    if (w.size() > 2 && w[0] == '-' && (w[1] == 'p' || w[1] == 'P')) {
      if (std::optional<fido_address> primary = parse_address(w.substr(2)))
        last = *primary;
    } else if (std::optional<fido_address> a = parse_after(w, last)) {
      links.push_back(four_d(*a));
      last = *a;
    }
  }
  return links;
}

bool byte_lines::next(std::string_view &text, std::string_view &end) {
  if (rest_.empty())
    return false;
  std::size_t lf = rest_.find('\n');
  if (lf == std::string_view::npos) {
    // A CR that ends the last line is its end, as the readers take it.
    std::size_t cr = rest_.back() == '\r' ? 1 : 0;
    text = rest_.substr(0, rest_.size() - cr);
    end = rest_.substr(rest_.size() - cr);
    rest_ = {};
    return true;
  }
  std::size_t cr = lf > 0 && rest_[lf - 1] == '\r' ? 1 : 0;
  text = rest_.substr(0, lf - cr);
  end = rest_.substr(lf - cr, cr + 1);
  rest_.remove_prefix(lf + 1);
  return true;
}

std::string taken_out_note(char comment, std::string_view date) {
  std::string note(1, comment);
  note += " Taken out by Tollivan on ";
  note += date;
  return note;
}

removal choose_definitions(const std::vector<defined_echo> &defined,
                           const std::vector<std::string> &tags) {
  std::unordered_set<std::string> asked;
  std::vector<std::string> order;
  for (const std::string &t : tags)
    if (asked.insert(upper(t)).second)
      order.push_back(upper(t));
  std::unordered_set<std::string> found;
  std::unordered_set<std::size_t> firsts; // first lines of chosen ones
  for (const defined_echo &d : defined)
    if (asked.contains(d.tag)) {
      found.insert(d.tag);
      firsts.insert(d.first);
    }
  removal r;
  for (const defined_echo &d : defined)
    if (firsts.contains(d.first))
      r.taken.push_back(d);
  for (const std::string &t : order)
    if (!found.contains(t))
      r.not_found.push_back(t);
  return r;
}

std::string comment_out(std::string_view bytes,
                        const std::vector<defined_echo> &taken,
                        std::string_view mark, std::string_view note,
                        bool crlf) {
  std::string_view eol = own_line_end(bytes, crlf);
  std::string out;
  if (taken.empty()) {
    out = bytes;
    return out;
  }
  out.reserve(bytes.size() + taken.size() * (note.size() + eol.size()) +
              (taken.back().last - taken.front().first + 1) * mark.size());
  auto next = taken.begin(); // the first definition not yet passed
  // The lines between definitions go out as they are, in one piece.
  std::size_t kept_from = 0;
  byte_lines lines(bytes);
  std::string_view text, end;
  for (std::size_t n = 1; next != taken.end() && lines.next(text, end); ++n) {
    while (next != taken.end() && next->last < n)
      ++next;
    if (next == taken.end() || next->first > n)
      continue;
    std::size_t at = static_cast<std::size_t>(text.data() - bytes.data());
    out += bytes.substr(kept_from, at - kept_from);
    if (next->first == n) {
      out += note;
      out += eol;
    }
    out += mark;
    out += text;
    out += end;
    kept_from = at + text.size() + end.size();
  }
  out += bytes.substr(kept_from);
  return out;
}

} // namespace tollivan
