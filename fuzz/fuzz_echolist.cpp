// The echo-list reader and the tag masks. The first byte chooses the size
// of the pieces the list is taken in, the line after it is a choice of tag
// masks, and the rest is the list. The reader must come to what a plain
// reading of the whole text gives, wherever the pieces end, keep only tags
// that are tags and descriptions that fit the field, and the masks must
// choose exactly what a plain match of each mask chooses.
#include "echolist/echolist.h"
#include "model/model.h"
#include "model/rules.h"

#include "echolist/plain_reading.h"
#include "fuzzing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace tollivan;
using fuzzing::check;

namespace {

// Whether `mask` matches all of `tag`, '*' any run and '?' any one byte,
// letters in either case: a table of which ends of the mask match which
// ends of the tag.
bool plain_match(std::string_view mask, std::string_view tag) {
  // at[j]: the mask so far matches the first j bytes of the tag.
  std::vector<bool> at(tag.size() + 1, false);
  at[0] = true;
  for (char m : mask) {
    std::vector<bool> next(tag.size() + 1, false);
    for (std::size_t j = 0; j <= tag.size(); ++j) {
      if (m == '*')
        next[j] = at[j] || (j > 0 && next[j - 1]);
      else if (j > 0)
        next[j] = at[j - 1] &&
                  (m == '?' || ascii_upper(m) == ascii_upper(tag[j - 1]));
    }
    at = std::move(next);
  }
  return at[tag.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  if (size == 0)
    return 0;
  std::size_t piece = 1 + data[0] % 97;
  std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
  std::size_t nl = input.find('\n');
  std::string_view masks = input.substr(0, nl);
  std::string_view text =
      nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);

  echo_list list;
  for (std::size_t at = 0; at < text.size(); at += piece)
    if (!list.take_piece(text.substr(at, piece)))
      break;
  list.finish();

  plain_list plain = plain_reading(text);
  check(list.skipped == plain.skipped && list.skipped_at == plain.skipped_at);
  check(list.echoes.size() == plain.tags.size());
  for (std::size_t i = 0; i < list.echoes.size(); ++i) {
    const listed_echo &e = list.echoes[i];
    check(e.tag == plain.tags[i] && e.description == plain.descriptions[i]);
    check(valid_tag(e.tag) && e.tag == upper(e.tag));
    check(e.description.size() <= info_s - 1);
  }

  // The echoes take each state in turn: no mask chooses a defined one, and
  // an empty choice takes only the fresh and unfinished ones.
  constexpr echo_state turns[] = {echo_state::defined, echo_state::fresh,
                                  echo_state::unfinished, echo_state::partial};
  std::vector<echo_state> states(list.echoes.size());
  for (std::size_t i = 0; i < states.size(); ++i)
    states[i] = turns[i % 4];
  std::vector<bool> chosen = choose_by_masks(masks, list.echoes, states);
  std::vector<std::string_view> each = words(masks);
  check(chosen.size() == list.echoes.size());
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    bool matched = each.empty();
    for (std::string_view m : each) {
      bool plain_says = plain_match(m, list.echoes[i].tag);
      check(tag_matches(m, list.echoes[i].tag) == plain_says);
      matched = matched || plain_says;
    }
    bool takes = each.empty() ? states[i] == echo_state::fresh ||
                                    states[i] == echo_state::unfinished
                              : states[i] != echo_state::defined;
    check(chosen[i] == (matched && takes));
  }
  return 0;
}
