#include "run/status.h"

#include "console/console.h"
#include "model/text.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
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

using word_map = std::unordered_map<std::string, uplink_word>;
using ask_map = std::unordered_map<std::string, waiting_ask>;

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
  word_map said;
  ask_map waiting;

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
      hear_linked(r, full);
      break;
    case reply_kind::unlinked:
      for (const listed_area &a : r.list)
        set(upper(a.tag), word::unlinked);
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
  void set(const std::string &tag, word w) {
    said[tag] = {w, date_, entry_};
    waiting.erase(tag);
  }

  void hear_results(const reply &r) {
    for (const tag_result &t : r.results)
      if (std::optional<word> w = word_of(t.status))
        set(upper(t.tag), *w);
  }

  // A list of what the uplink offers: an echo it does not mark linked is
  // available, but SBBSecho marks none, so its list leaves a link as it is.
  // What a full list leaves out it offers no more.
  void hear_available(const reply &r, bool full) {
    std::unordered_set<std::string> listed;
    for (const listed_area &a : r.list) {
      std::string tag = upper(a.tag);
      word w = a.linked ? word::linked : word::available;
      auto known = said.find(tag);
      if (!a.linked && r.from == robot::sbbsecho && known != said.end() &&
          linked_now(known->second.said))
        w = known->second.said;
      set(tag, w);
      listed.insert(std::move(tag));
    }
    if (!full)
      return;
    for (auto &[tag, w] : said)
      if ((linked_now(w.said) || w.said == word::available ||
           w.said == word::unlinked) &&
          !listed.contains(tag))
        w = {word::not_found, date_, entry_};
    answer_left_out(listed, '+', word::not_found);
    answer_left_out(listed, '-', word::not_found);
  }

  // A list of the echoes linked: what a full one leaves out is linked no
  // more, and a request to unlink it is answered. A request to link one it
  // leaves out may still wait at the uplink's own uplink.
  void hear_linked(const reply &r, bool full) {
    std::unordered_set<std::string> listed;
    for (const listed_area &a : r.list) {
      std::string tag = upper(a.tag);
      set(tag, word::linked);
      listed.insert(std::move(tag));
    }
    if (!full)
      return;
    for (auto &[tag, w] : said)
      if (linked_now(w.said) && !listed.contains(tag))
        w = {word::unlinked, date_, entry_};
    answer_left_out(listed, '-', word::unlinked);
  }

  // The requests with `sign` for an echo that a full list leaves out are
  // answered with `w`.
  void answer_left_out(const std::unordered_set<std::string> &listed, char sign,
                       word w) {
    std::vector<std::string> answered;
    for (const auto &[tag, a] : waiting)
      if (a.sign == sign && !listed.contains(tag))
        answered.push_back(tag);
    for (const std::string &tag : answered)
      set(tag, w);
  }

  reply_date date_;
  int entry_ = 0;
};

// The word a row shows: a link wherever it is, else the newest word. A
// local area takes no word from the lists that leave it out.
uplink_word shown_word(const std::array<uplink_state, entries> &up,
                       const std::string &tag, bool local) {
  static const uplink_word none;
  uplink_word best;
  for (const uplink_state &u : up) {
    auto found = u.said.find(tag);
    const uplink_word &w = found != u.said.end() ? found->second
                           : local               ? none
                                                 : u.left_out;
    if (w.said == word::none)
      continue;
    bool better = linked_now(w.said) != linked_now(best.said)
                      ? linked_now(w.said)
                      : best.said == word::none || best.date < w.date;
    if (better)
      best = w;
  }
  return best;
}

std::optional<waiting_ask>
shown_ask(const std::array<uplink_state, entries> &up, const std::string &tag) {
  std::optional<waiting_ask> newest;
  for (const uplink_state &u : up) {
    auto a = u.waiting.find(tag);
    if (a != u.waiting.end() && (!newest || newest->date < a->second.date))
      newest = a->second;
  }
  return newest;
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

defines bbs_defines(const known_file *f, const std::string &tag) {
  if (!f || !f->tags.contains(tag))
    return defines::no;
  return f->local.contains(tag) ? defines::local : defines::yes;
}

defines tosser_defines(const known_file *f, const std::string &tag) {
  if (!f || !f->tags.contains(tag))
    return defines::no;
  if (f->local.contains(tag))
    return defines::local;
  return f->passthrough.contains(tag) ? defines::passthrough : defines::yes;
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
  std::unordered_set<std::string> wanted;
  for (std::size_t i : rows)
    wanted.insert(v.rows[i].tag);
  const found_reply *best = nullptr;
  for (const found_reply &f : s.netmail->replies) {
    bool names = std::any_of(
        f.said.list.begin(), f.said.list.end(),
        [&](const listed_area &a) { return wanted.contains(upper(a.tag)); });
    if (names && (!best || std::tie(best->said.date, best->number) <
                               std::tie(f.said.date, f.number)))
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

std::string table_of(const status_view &v, const status_sides &s,
                     const status_files &files) {
  bool hubs = files.uplinks > 1;
  bool asks = std::any_of(v.rows.begin(), v.rows.end(),
                          [](const status_row &r) { return r.asked; });
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> head{"Tag", "BBS"};
  if (s.tosser)
    head.push_back("Tosser");
  head.push_back("Uplink");
  if (hubs)
    head.push_back("Hub");
  if (asks)
    head.push_back("Asked");
  rows.push_back(std::move(head));
  for (const status_row &r : v.rows) {
    std::vector<std::string> row{r.tag, std::string(defines_text(r.bbs))};
    if (s.tosser)
      row.emplace_back(defines_text(r.tosser));
    row.push_back(r.uplink.said == word::none
                      ? std::string("-")
                      : std::string(word_text(r.uplink.said)) + " " +
                            day_shown(r.uplink.date));
    if (hubs) {
      bool said = r.uplink.said != word::none;
      row.push_back(said || r.asked
                        ? hub_shown(said ? r.uplink.entry : r.asked->entry)
                        : std::string("-"));
    }
    if (asks)
      row.push_back(!r.asked ? std::string()
                    : r.asked->sign == '-'
                        ? "asked to unlink " + day_shown(r.asked->date)
                        : "asked " + day_shown(r.asked->date));
    rows.push_back(std::move(row));
  }
  return aligned(rows, "");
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

} // namespace

status_view status_of(const status_sides &s) {
  std::array<uplink_state, entries> up;
  for (const event &e : events_of(s)) {
    if (e.is_reply)
      up[static_cast<std::size_t>(*e.reply->said.entry)].hear(*e.reply);
    else
      up[static_cast<std::size_t>(e.request->entry)].ask(*e.request);
  }
  std::unordered_set<std::string> tags;
  for (const known_file *f : {s.bbs, s.tosser})
    if (f) {
      for (std::string &t : f->tags.held_words())
        tags.insert(std::move(t));
      tags.insert(f->tags.added.begin(), f->tags.added.end());
    }
  for (const uplink_state &u : up) {
    for (const auto &[tag, w] : u.said)
      tags.insert(tag);
    for (const auto &[tag, a] : u.waiting)
      tags.insert(tag);
  }
  status_view v;
  v.rows.reserve(tags.size());
  for (const std::string &tag : tags) {
    defines bbs = bbs_defines(s.bbs, tag),
            tosser = tosser_defines(s.tosser, tag);
    bool local = (bbs == defines::local || tosser == defines::local) &&
                 bbs != defines::yes && tosser != defines::yes;
    v.rows.push_back(
        {tag, bbs, tosser, shown_word(up, tag, local), shown_ask(up, tag)});
  }
  std::sort(
      v.rows.begin(), v.rows.end(),
      [](const status_row &a, const status_row &b) { return a.tag < b.tag; });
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
