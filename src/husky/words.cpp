#include "husky/words.h"

#include "husky/husky.h"
#include "model/address.h"
#include "model/model.h"
#include "model/text.h"

namespace tollivan {

namespace {

// The last of the words from w[i] that a description takes: one word, or
// from an opening double quote to the word that closes it.
std::size_t description_end(const std::vector<std::string_view> &w,
                            std::size_t i) {
  if (w[i].front() != '"' || (w[i].size() > 1 && w[i].back() == '"'))
    return i;
  for (std::size_t j = i + 1; j < w.size(); ++j)
    if (w[j].back() == '"')
      return j;
  return w.size() - 1;
}

} // namespace

std::string_view without_comment(std::string_view l, char comment) {
  std::size_t first = 0;
  while (first < l.size() && is_blank(l[first]))
    ++first;
  if (first < l.size() && l[first] == comment)
    return {};
  for (std::size_t i = l.find(comment, first + 1); i != std::string_view::npos;
       i = l.find(comment, i + 1))
    if (is_blank(l[i - 1]) && (i + 1 == l.size() || is_blank(l[i + 1])))
      return l.substr(0, i);
  return l;
}

std::vector<std::string> links_in(const std::vector<std::string_view> &w,
                                  std::size_t from, bool &passthrough) {
  std::vector<std::string> links;
  for (std::size_t i = from; i < w.size(); ++i) {
    if (iequals(w[i], "-d") && i + 1 < w.size())
      i = description_end(w, i + 1);
    else if (iequals(w[i], "-a") || iequals(w[i], "-g"))
      ++i;
    else if (iequals(w[i], "passthrough"))
      passthrough = true;
    else if (parse_address(w[i]))
      links.push_back(husky_address(w[i]));
  }
  return links;
}

} // namespace tollivan
