#include "run/status.h"

#include "console/console.h"
#include "model/text.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace tollivan {

namespace {

// The address entries there can be.
constexpr std::size_t entries = 13;

// How long a request may wait for its answer before it counts.
constexpr long patience_days = 7;

bool linked_now(word w) { return w == word::linked || w == word::added; }

// Days since 1 January 1970 of a date (Howard Hinnant's days_from_civil).
long days_of(const reply_date &d) {
  long y = d.year - (d.month <= 2);
  long era = (y >= 0 ? y : y - 399) / 400;
  long yoe = y - era * 400;
  long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// What the robot's outcome for a + or - line says of the link.
std::optional<word> word_of(outcome o) {
  switch (o) {
  case outcome::added:
    return word::added;
  case outcome::already_linked:
  case outcome::mandatory:
    return word::linked;
  case outcome::forwarded:
    return word::forwarded;
  case outcome::not_found:
    return word::not_found;
  case outcome::no_access:
    return word::refused;
  case outcome::unlinked:
  case outcome::not_linked:
    return word::unlinked;
  case outcome::failed:
    return word::failed;
  case outcome::other:
    break;
  }
  return std::nullopt;
}

// A reply or a request of ours, at its place in the order of writing.
struct event {
  reply_date date;
  std::uint32_t number = 0;
  bool is_reply = false;
  const found_reply *reply = nullptr;
  const own_request *request = nullptr;

  bool operator<(const event &o) const {
    return std::tie(date, number, is_reply) <
           std::tie(o.date, o.number, o.is_reply);
  }
};

// Each request at the place of its writing, or just before the reply whose
// REPLY names it, should that reply bear an earlier date (another clock).
std::vector<event> events_of(const status_sides &s) {
  std::vector<event> out;
  std::unordered_map<std::string, const found_reply *> answering;
  if (s.netmail)
    for (const found_reply &f : s.netmail->replies) {
      out.push_back({f.said.date, f.number, true, &f, nullptr});
      if (!f.said.replied.empty())
        answering.emplace(f.said.replied, &f);
    }
  for (const own_request &r : s.requests) {
    event e{r.date, r.number, false, nullptr, &r};
    auto a = r.msgid.empty() ? answering.end() : answering.find(r.msgid);
    if (a != answering.end() && a->second->said.entry == r.entry &&
        std::tie(a->second->said.date, a->second->number) <
            std::tie(e.date, e.number)) {
      e.date = a->second->said.date;
      e.number = a->second->number;
    }
    out.push_back(e);
  }
  std::stable_sort(out.begin(), out.end());
  return out;
}

// What the replies and requests of one uplink come to, in their order.
class uplink_state {
public:
  // An echo's word, and the reply that last named it.
  struct heard {
    uplink_word said;
    std::uint32_t in = 0;
  };
  // By tag in upper case: views of the tags the replies and requests hold,
  // which outlive the state, or of their upper case kept here.
  std::unordered_map<std::string_view, heard> said;
  std::unordered_map<std::string_view, waiting_ask> waiting;

  void ask(const own_request &r) {
    for (const asked_tag &t : r.tags)
      waiting[t.tag] = {t.sign, r.date, r.entry};
  }

  // The word of the newest full list on an echo it does not name: not
  // linked after a list of linked echoes, not offered after a list of
  // available ones; none before a full list.
  uplink_word left_out;

  void hear(const found_reply &f) {
    const reply &r = f.said;
    date_ = r.date;
    entry_ = *r.entry;
    ++reply_;
    said.reserve(said.size() + r.list.size() + r.results.size());
    bool full = r.complete && !r.list_masked;
    if (full &&
        (r.kind == reply_kind::available || r.kind == reply_kind::linked ||
         r.kind == reply_kind::results_and_list))
      left_out = {r.kind == reply_kind::available ? word::not_found
                                                  : word::unlinked,
                  date_, entry_};
    switch (r.kind) {
    case reply_kind::available:
      hear_available(r, full);
      break;
    case reply_kind::linked:
      hear_linked(r, full);
      break;
    case reply_kind::results_and_list:
      hear_results(r);
      ++reply_; // the list is heard after the results
      hear_linked(r, full);
      break;
    case reply_kind::unlinked:
      for (const listed_area &a : r.list)
        set(upper_tag(a.tag), word::unlinked);
      break;
    case reply_kind::results:
      hear_results(r);
      break;
    case reply_kind::not_reply:
    case reply_kind::security: // nothing was done: the requests still wait
    case reply_kind::notice:
    case reply_kind::file_areas:
      break;
    }
  }

private:
  // The tag in upper case: the robot's own when it is so, as it mostly is.
  std::string_view upper_tag(const std::string &tag) {
    if (std::none_of(tag.begin(), tag.end(),
                     [](char c) { return c >= 'a' && c <= 'z'; }))
      return tag;
    return uppered_.emplace_back(upper(tag));
  }

  // The echo's word is `w` now; a request for it waits no more. The word it
  // had before, none when it had none.
  word set(std::string_view tag, word w) {
    waiting.erase(tag);
    heard &h = said[tag];
    word before = h.said.said;
    h = {{w, date_, entry_}, reply_};
    return before;
  }

  void hear_results(const reply &r) {
    for (const tag_result &t : r.results)
      if (std::optional<word> w = word_of(t.status))
        set(upper_tag(t.tag), *w);
  }

  // A list of what the uplink offers: an echo it does not mark linked is
  // available, but SBBSecho marks none, so its list leaves a link as it is.
  // What a full list leaves out it offers no more.
  void hear_available(const reply &r, bool full) {
    for (const listed_area &a : r.list) {
      std::string_view tag = upper_tag(a.tag);
      word before = set(tag, a.linked ? word::linked : word::available);
      if (!a.linked && r.from == robot::sbbsecho && linked_now(before))
        said[tag].said.said = before;
    }
    if (!full)
      return;
    for (auto &[tag, h] : said)
      if (h.in != reply_ &&
          (linked_now(h.said.said) || h.said.said == word::available ||
           h.said.said == word::unlinked))
        h.said = {word::not_found, date_, entry_};
    answer_left_out('+', word::not_found);
    answer_left_out('-', word::not_found);
  }

  // A list of the echoes linked: what a full one leaves out is linked no
  // more, and a request to unlink it is answered. A request to link one it
  // leaves out may still wait at the uplink's own uplink.
  void hear_linked(const reply &r, bool full) {
    for (const listed_area &a : r.list)
      set(upper_tag(a.tag), word::linked);
    if (!full)
      return;
    for (auto &[tag, h] : said)
      if (h.in != reply_ && linked_now(h.said.said))
        h.said = {word::unlinked, date_, entry_};
    answer_left_out('-', word::unlinked);
  }

  // The requests with `sign` that still wait after a full list are for
  // echoes it leaves out (it answered the others): answered with `w`.
  void answer_left_out(char sign, word w) {
    std::vector<std::string_view> answered;
    for (const auto &[tag, a] : waiting)
      if (a.sign == sign)
        answered.push_back(tag);
    for (std::string_view tag : answered)
      set(tag, w);
  }

  reply_date date_;
  int entry_ = 0;
  std::uint32_t reply_ = 0;         // the replies heard so far
  std::deque<std::string> uppered_; // tags a robot wrote in lower case
};

// Takes `w` into the word a row shows when it is better: a link wherever
// it is, else the newest word.
void take_word(uplink_word &shown, const uplink_word &w) {
  if (w.said == word::none)
    return;
  bool better = linked_now(w.said) != linked_now(shown.said)
                    ? linked_now(w.said)
                    : shown.said == word::none || shown.date < w.date;
  if (better)
    shown = w;
}

// Takes a waiting request into the one a row shows: the newest.
void take_ask(std::optional<waiting_ask> &shown, const waiting_ask &a) {
  if (!shown || shown->date < a.date)
    shown = a;
}

// The newest reply of each uplink, when it refused our request whole.
std::vector<const found_reply *> violations_of(const netmail_read *n) {
  std::vector<const found_reply *> out;
  if (!n)
    return out;
  std::map<int, const found_reply *> newest;
  for (const found_reply &f : n->replies) {
    const found_reply *&k = newest[*f.said.entry];
    if (!k ||
        std::tie(k->said.date, k->number) <= std::tie(f.said.date, f.number))
      k = &f;
  }
  for (const auto &[entry, f] : newest)
    if (f->said.kind == reply_kind::security)
      out.push_back(f);
  return out;
}

// Sorts each row into the kinds of disagreement it shows.
void judge(status_view &v, const status_sides &s) {
  long today = days_of(s.today);
  for (std::size_t i = 0; i < v.rows.size(); ++i) {
    const status_row &r = v.rows[i];
    bool here = r.bbs == defines::yes || r.tosser == defines::yes ||
                r.tosser == defines::passthrough;
    word w = r.uplink.said;
    if (r.asked && today - days_of(r.asked->date) > patience_days)
      v.kinds[static_cast<std::size_t>(disagreement::unanswered)].push_back(i);
    if (here && !r.asked && w != word::none && w != word::forwarded &&
        !linked_now(w))
      v.kinds[static_cast<std::size_t>(disagreement::not_linked)].push_back(i);
    if (linked_now(w) && r.bbs == defines::no &&
        r.tosser != defines::passthrough)
      v.kinds[static_cast<std::size_t>(disagreement::not_in_bbs)].push_back(i);
    if (r.bbs == defines::yes && s.tosser && r.tosser == defines::no)
      v.kinds[static_cast<std::size_t>(disagreement::not_in_tosser)].push_back(
          i);
    if (here && !r.asked && w == word::none)
      ++v.unknown;
  }
}

// ---- text ------------------------------------------------------------------

std::string_view word_text(word w) {
  switch (w) {
  case word::none:
    break;
  case word::linked:
    return "linked";
  case word::available:
    return "available";
  case word::unlinked:
    return "unlinked";
  case word::added:
    return "added";
  case word::forwarded:
    return "forwarded";
  case word::not_found:
    return "not found";
  case word::refused:
    return "refused";
  case word::failed:
    return "failed";
  }
  return "-";
}

std::string_view defines_text(defines d) {
  switch (d) {
  case defines::no:
    break;
  case defines::yes:
    return "yes";
  case defines::local:
    return "local";
  case defines::passthrough:
    return "passthrough";
  }
  return "-";
}

// A word as a shell reads it back unchanged: quoted unless it holds only
// bytes no shell gives a meaning.
std::string shell_word(std::string_view w) {
  constexpr std::string_view plain = "abcdefghijklmnopqrstuvwxyz"
                                     "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                     "0123456789._/:+-=,@%";
  if (!w.empty() && w.find_first_not_of(plain) == std::string_view::npos)
    return std::string(w);
  std::string out = "'";
  for (char c : w)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// "tollivan --ask ..." from the entry, "--aka N" before it for another.
std::string ask_command(int entry, std::string_view commands) {
  std::string out = "tollivan ";
  if (entry != 0)
    out += "--aka " + std::to_string(entry) + " ";
  return out + "--ask " + std::string(commands);
}

// The most tags one printed command names.
constexpr std::size_t tags_in_command = 10;

// The request lines of a command, as a shell takes them back: at most
// tags_in_command of them, then how many there are in all.
std::string command_words(const std::vector<std::string> &lines) {
  std::string words;
  for (std::size_t k = 0; k < lines.size() && k < tags_in_command; ++k)
    words += (k ? " " : "") + shell_word(lines[k]);
  if (lines.size() > tags_in_command)
    words += " ... (" + grouped(lines.size()) + " in all)";
  return words;
}

// "tollivan --ask +A +B" for each entry the rows' echoes would be asked
// of: the entry of their uplink's word, the primary one without.
std::vector<std::string> ask_for(const status_view &v,
                                 const std::vector<std::size_t> &rows) {
  std::map<int, std::vector<std::string>> by_entry;
  for (std::size_t i : rows)
    by_entry[v.rows[i].uplink.entry].push_back("+" + v.rows[i].tag);
  std::vector<std::string> out;
  for (const auto &[entry, lines] : by_entry)
    out.push_back(ask_command(entry, command_words(lines)));
  return out;
}

// The newest list reply that names one of the rows' echoes, to be used as
// the echo list that defines them; null when none does.
const found_reply *list_naming(const status_view &v, const status_sides &s,
                               const std::vector<std::size_t> &rows) {
  if (!s.netmail)
    return nullptr;
  std::unordered_set<std::string_view> wanted;
  for (std::size_t i : rows)
    wanted.insert(v.rows[i].tag);
  // A tag in upper case, as robots mostly write them, is looked up as it is.
  auto named = [&wanted](const listed_area &a) {
    bool lower = std::any_of(a.tag.begin(), a.tag.end(),
                             [](char c) { return c >= 'a' && c <= 'z'; });
    return wanted.contains(lower ? std::string_view(upper(a.tag))
                                 : std::string_view(a.tag));
  };
  const found_reply *best = nullptr;
  for (const found_reply &f : s.netmail->replies) {
    bool newer = !best || std::tie(best->said.date, best->number) <
                              std::tie(f.said.date, f.number);
    if (newer && std::any_of(f.said.list.begin(), f.said.list.end(), named))
      best = &f;
  }
  return best;
}

// "tollivan -l REPLY AREAS.CTL TOSSER", or the request for a list that
// would name the rows' echoes.
std::vector<std::string> define_from_list(const status_view &v,
                                          const status_sides &s,
                                          const status_files &files,
                                          const std::vector<std::size_t> &rows,
                                          std::string_view ask) {
  std::string files_given = shell_word(files.area_file);
  if (!files.tosser_file.empty())
    files_given += " " + shell_word(files.tosser_file);
  const found_reply *list = list_naming(v, s, rows);
  if (!list)
    return {ask_command(v.rows[rows.front()].uplink.entry, ask),
            "then tollivan -l REPLY " + files_given +
                ", REPLY the file of its reply"};
  return {"tollivan -l " + shell_word(list->files.front()) + " " + files_given};
}

// The requests that wait too long, asked again: "tollivan --ask +A -B"
// for each entry they went out from.
std::vector<std::string> ask_again(const status_view &v,
                                   const std::vector<std::size_t> &rows) {
  std::map<int, std::vector<std::string>> by_entry;
  for (std::size_t i : rows)
    by_entry[v.rows[i].asked->entry].push_back(v.rows[i].asked->sign +
                                               v.rows[i].tag);
  std::vector<std::string> out;
  for (const auto &[entry, lines] : by_entry)
    out.push_back(ask_command(entry, command_words(lines)));
  return out;
}

// Appends a day as day_shown() gives it, without a text of its own: a
// table has one for each row.
void append_day(std::string &out, const reply_date &d) {
  if (d.year == 0) {
    out += "no date";
    return;
  }
  auto digits = [&out](int n, int width) {
    char b[8];
    for (int i = width - 1; i >= 0; --i, n /= 10)
      b[i] = static_cast<char>('0' + n % 10);
    out.append(b, static_cast<std::size_t>(width));
  };
  digits(d.year, 4);
  out += '-';
  digits(d.month, 2);
  out += '-';
  digits(d.day, 2);
}

// The Uplink column of a row: its word and the day of the reply.
void uplink_cell(std::string &cell, const status_row &r) {
  cell.clear();
  if (r.uplink.said == word::none) {
    cell = "-";
    return;
  }
  cell = word_text(r.uplink.said);
  cell += ' ';
  append_day(cell, r.uplink.date);
}

// The Asked column: a request of ours that waits, and its day.
void asked_cell(std::string &cell, const status_row &r) {
  cell.clear();
  if (!r.asked)
    return;
  cell = r.asked->sign == '-' ? "asked to unlink " : "asked ";
  append_day(cell, r.asked->date);
}

// The table, in aligned columns two blanks apart: Tag, BBS, Tosser (when
// the run names a tosser file), Uplink, Hub (with several uplinks) and
// Asked (when a request waits). Each line is written straight into the
// text, which a view of many echoes holds once.
std::string table_of(const status_view &v, const status_sides &s,
                     const status_files &files) {
  bool hubs = files.uplinks > 1;
  bool asks = std::any_of(v.rows.begin(), v.rows.end(),
                          [](const status_row &r) { return r.asked; });
  std::array<std::string, entries> hub_of;
  for (std::size_t e = 0; e < entries; ++e)
    if (hubs)
      hub_of[e] = hub_shown(static_cast<int>(e));
  auto hub = [&](const status_row &r) -> std::string_view {
    if (r.uplink.said != word::none)
      return hub_of[static_cast<std::size_t>(r.uplink.entry)];
    if (r.asked)
      return hub_of[static_cast<std::size_t>(r.asked->entry)];
    return "-";
  };
  std::size_t tag_w = 3, bbs_w = 3, tosser_w = 6, uplink_w = 6, hub_w = 3;
  std::string cell;
  for (const status_row &r : v.rows) {
    tag_w = std::max(tag_w, r.tag.size());
    bbs_w = std::max(bbs_w, defines_text(r.bbs).size());
    tosser_w = std::max(tosser_w, defines_text(r.tosser).size());
    // The word, a blank and the day (10 characters, "no date" 7); "-".
    std::size_t said = r.uplink.said == word::none
                           ? 1
                           : word_text(r.uplink.said).size() +
                                 (r.uplink.date.year == 0 ? 8 : 11);
    uplink_w = std::max(uplink_w, said);
    if (hubs)
      hub_w = std::max(hub_w, hub(r).size());
  }
  std::string out;
  out.reserve((tag_w + bbs_w + tosser_w + uplink_w + hub_w + 30) *
              (v.rows.size() + 1));
  auto put = [&out](std::string_view text, std::size_t width) {
    out += text;
    out.append(width - text.size() + 2, ' ');
  };
  // Ends a line without the blanks its last columns left.
  auto end_line = [&out] {
    out.erase(out.find_last_not_of(' ') + 1);
    out += '\n';
  };
  put("Tag", tag_w);
  put("BBS", bbs_w);
  if (s.tosser)
    put("Tosser", tosser_w);
  put("Uplink", uplink_w);
  if (hubs)
    put("Hub", hub_w);
  if (asks)
    out += "Asked";
  end_line();
  for (const status_row &r : v.rows) {
    put(r.tag, tag_w);
    put(defines_text(r.bbs), bbs_w);
    if (s.tosser)
      put(defines_text(r.tosser), tosser_w);
    uplink_cell(cell, r);
    put(cell, uplink_w);
    if (hubs)
      put(hub(r), hub_w);
    if (asks) {
      asked_cell(cell, r);
      out += cell;
    }
    end_line();
  }
  return out;
}

// The lines not understood of each reply.
std::string not_understood_notes(const netmail_read *n) {
  std::string out;
  if (!n)
    return out;
  for (const found_reply &f : n->replies)
    if (f.said.not_understood > 0)
      out += "Note: " + grouped(f.said.not_understood) +
             (f.said.not_understood == 1 ? " line" : " lines") + " of " +
             shown_name(f.files.front()) + " not understood (" +
             places_shown(f) + ")\n";
  return out;
}

// ---- the rows --------------------------------------------------------------

// The rows of the view, each made once however many sides know its echo,
// and which uplinks have a word of their own on it.
class row_set {
public:
  explicit row_set(std::size_t expected) { at_.reserve(expected); }

  // The place of the row of `tag`, made when there is none yet.
  std::size_t place(std::string_view tag) {
    auto found = at_.find(tag);
    if (found != at_.end())
      return found->second;
    status_row &r = rows_.emplace_back();
    r.tag = tag;
    at_.emplace(r.tag, rows_.size() - 1);
    spoke_.push_back(0);
    return rows_.size() - 1;
  }
  status_row &operator[](std::size_t i) { return rows_[i]; }
  std::size_t size() const { return rows_.size(); }
  // Marks that the uplink of `entry` has a word of its own on row i.
  void spoke(std::size_t i, std::size_t entry) { spoke_[i] |= 1u << entry; }
  bool spoke_of(std::size_t i, std::size_t entry) const {
    return spoke_[i] >> entry & 1u;
  }

  // The rows sorted by tag.
  std::vector<status_row> sorted() {
    std::vector<status_row *> order;
    order.reserve(rows_.size());
    for (status_row &r : rows_)
      order.push_back(&r);
    // Merge sort: the tags often come in runs already sorted, on which
    // quicksort's pivots can go wrong.
    std::stable_sort(order.begin(), order.end(),
                     [](const status_row *a, const status_row *b) {
                       return a->tag < b->tag;
                     });
    std::vector<status_row> out;
    out.reserve(order.size());
    for (status_row *r : order)
      out.push_back(std::move(*r));
    return out;
  }

private:
  std::deque<status_row> rows_; // a deque: a row never moves, nor its tag
  std::unordered_map<std::string_view, std::size_t> at_;
  std::vector<std::uint16_t> spoke_; // a bit for each entry
};

// What a file defines, marked on the rows of its tags through `side`.
void take_file(row_set &rows, const known_file *f,
               defines &(*side)(status_row &), bool tosser) {
  if (!f)
    return;
  auto mark = [&](defines d) {
    return
        [&rows, side, d](std::string_view t) { side(rows[rows.place(t)]) = d; };
  };
  f->tags.each_held(mark(defines::yes));
  for (const std::string &t : f->tags.added)
    side(rows[rows.place(t)]) = defines::yes;
  f->local.each_held(mark(defines::local));
  if (tosser)
    f->passthrough.each_held(mark(defines::passthrough));
}

} // namespace

status_view status_of(const status_sides &s) {
  std::array<uplink_state, entries> up;
  for (const event &e : events_of(s)) {
    if (e.is_reply)
      up[static_cast<std::size_t>(*e.reply->said.entry)].hear(*e.reply);
    else
      up[static_cast<std::size_t>(e.request->entry)].ask(*e.request);
  }
  row_set rows(up[0].said.size());
  take_file(
      rows, s.bbs, [](status_row &r) -> defines & { return r.bbs; }, false);
  take_file(
      rows, s.tosser, [](status_row &r) -> defines & { return r.tosser; },
      true);
  for (std::size_t e = 0; e < up.size(); ++e) {
    for (const auto &[tag, h] : up[e].said) {
      std::size_t i = rows.place(tag);
      take_word(rows[i].uplink, h.said);
      rows.spoke(i, e);
    }
    for (const auto &[tag, a] : up[e].waiting)
      take_ask(rows[rows.place(tag)].asked, a);
  }
  // What the full lists of an uplink say of the echoes they leave out; a
  // local area takes no word from them.
  for (std::size_t e = 0; e < up.size(); ++e) {
    if (up[e].left_out.said == word::none)
      continue;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      status_row &r = rows[i];
      bool local = (r.bbs == defines::local || r.tosser == defines::local) &&
                   r.bbs != defines::yes && r.tosser != defines::yes;
      if (!local && !rows.spoke_of(i, e))
        take_word(r.uplink, up[e].left_out);
    }
  }
  status_view v;
  v.rows = rows.sorted();
  v.violations = violations_of(s.netmail);
  judge(v, s);
  return v;
}

bool disagrees(const status_view &v) {
  return !v.violations.empty() ||
         std::any_of(
             std::begin(v.kinds), std::end(v.kinds),
             [](const std::vector<std::size_t> &k) { return !k.empty(); });
}

std::string status_text(const status_view &v, const status_sides &s,
                        const status_files &files) {
  std::string out;
  for (const found_reply *f : v.violations) {
    int entry = *f->said.entry;
    out += "Security violation: " + shown_name(f->files.front()) + " of " +
           date_shown(f->said.date) + " from " + hub_shown(entry) + ": " +
           outside_text(f->said.violation) + "\n";
    out += "    nothing is linked or unlinked until the password or the "
           "address of entry " +
           std::to_string(entry) +
           " in TOLLIVAN.CFG is mended (tollivan "
           "SETUP)\n";
  }
  if (!v.violations.empty())
    out += "\n";
  out +=
      v.rows.empty() ? "No echo is known to any side\n" : table_of(v, s, files);
  std::string notes = not_understood_notes(s.netmail);
  if (s.netmail)
    notes += unreadable_notes(s.netmail->unreadable);
  if (v.unknown > 0)
    notes += "Note: the uplink has said nothing yet of " + grouped(v.unknown) +
             (v.unknown == 1 ? " echo" : " echoes") +
             " defined here: tollivan --ask %QUERY\n";
  if (!notes.empty())
    out += "\n" + notes;
  out += "\n";
  struct kind_text {
    disagreement kind;
    std::string_view what;
  };
  static constexpr kind_text kinds[] = {
      {disagreement::not_linked, "defined here but not linked"},
      {disagreement::not_in_bbs, "linked but not in the BBS"},
      {disagreement::not_in_tosser, "in the BBS but not in the tosser"},
      {disagreement::unanswered, "asked and not answered for more than 7 days"},
  };
  for (const kind_text &k : kinds) {
    const std::vector<std::size_t> &rows =
        v.kinds[static_cast<std::size_t>(k.kind)];
    if (rows.empty())
      continue;
    out += grouped(rows.size()) + " " + std::string(k.what) + ":\n";
    std::vector<std::string> commands;
    switch (k.kind) {
    case disagreement::not_linked:
      commands = ask_for(v, rows);
      break;
    case disagreement::not_in_bbs:
      commands = define_from_list(v, s, files, rows, "%QUERY");
      break;
    case disagreement::not_in_tosser:
      commands = define_from_list(v, s, files, rows, "%LIST");
      break;
    case disagreement::unanswered:
      commands = ask_again(v, rows);
      break;
    }
    for (const std::string &c : commands)
      out += "    " + c + "\n";
  }
  if (!disagrees(v))
    out += "Every side agrees\n";
  return out;
}

} // namespace tollivan
