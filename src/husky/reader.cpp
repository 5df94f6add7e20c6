// Reading a Husky configuration once, before the first area is confirmed:
// the file named on the command line and every file it includes, in the
// order the tosser reads them, line by line (memory grows with the longest
// line, not with the files). Only what the area line depends on is kept:
// the tags defined, the node's addresses and the links known where the line
// will go, the file that gets it, and the comment characters and
// EchoAreaDefaults in force there.
//
// The rules fidoconfig reads by, as followed here:
// - A line ends at its line feed, or at a NUL byte before it; every CR is
//   dropped. A line that ends in a blank and a backslash goes on in the
//   next one (the backslash dropped), before anything else is looked at:
//   a comment that ends so takes the next line with it.
// - A comment is the whole line when its first non-blank is the comment
//   character, else the rest from a comment character with a blank or tab
//   before it and a blank, a tab or the line's end after it. `commentChar`
//   sets the first character of its word when it is one of ! # $ % ;.
// - Keywords count in any letter case; words are split at blanks and tabs.
//   An area line's tag is its second word, without its double quotes when
//   it starts and ends with one.
// - `if`, `ifdef` and `ifndef` open a conditional block, `endif` closes it
//   (`elseif`, `elif` and `else` begin its next branch). The branch hpt
//   takes depends on its own environment, so what stands in a block, or in
//   a file included from one, is read as maybe there: its tags count as
//   defined, its comment characters and passthrough defaults as maybe in
//   force, its include as maybe missing; its addresses, links and area
//   lines do not count.
// - `include FILE` reads FILE (the rest of the line) from the current
//   folder, a leading [configdir] standing for the top file's folder.
//   fidoconfig refuses a file included twice in one pass, a loop included:
//   certainly so when both includes stand outside blocks. A file included
//   again from a block is not read again.
// - `EchoAreaDefaults` gives the EchoArea lines after it its options and
//   links, until the next one; `off` or nothing clears them.
// - `LockFile FILE` names the file the tosser holds while it runs.
// - For the remove run every EchoArea and LocalArea line is listed with
//   the physical lines it takes, the comment character in force there, and
//   whether it must stay as it is: inside a conditional block, in a file
//   included from one, or where a commentChar inside one may be in force.
#include "husky/husky.h"
#include "husky/words.h"

#include "model/address.h"
#include "model/model.h"
#include "platform/platform.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tollivan {

namespace {

// Lines are read whole.
constexpr std::size_t whole_line = std::numeric_limits<std::size_t>::max() - 1;

// The comment characters fidoconfig takes.
constexpr std::string_view comment_characters = "!#$%;";

// What an area keyword defines: an area whose file can get the new line,
// or one whose tag only counts.
enum class area_line { none, echo_or_local, other };

area_line area_keyword(std::string_view k) {
  if (iequals(k, "EchoArea") || iequals(k, "LocalArea"))
    return area_line::echo_or_local;
  if (iequals(k, "NetmailArea") || iequals(k, "BadArea") ||
      iequals(k, "DupeArea"))
    return area_line::other;
  return area_line::none;
}

// Which file a name stands for, so that a file is known however it is
// named: the file a link leads to, without "./" steps.
std::string identity(const std::string &name) {
  bool refused = false;
  result<std::string> target = final_target(name, refused);
  std::string id = target ? *target : name;
  while (id.starts_with("./"))
    id.erase(0, 2);
  for (std::size_t at; (at = id.find("/./")) != std::string::npos;)
    id.erase(at, 2);
  return id;
}

// Includes nest at most this deep: each open file holds a piece of itself.
constexpr int deepest_include = 64;

// What one EchoAreaDefaults line gives: its links, and whether it makes
// the areas passthrough.
struct defaults_line {
  std::vector<std::string> links;
  bool passthrough = false;
};

// The words after EchoAreaDefaults.
defaults_line read_defaults(std::string_view rest) {
  defaults_line d;
  std::vector<std::string_view> w = words(rest);
  if (w.empty() || iequals(w[0], "off"))
    return d;
  d.links = links_in(w, 0, d.passthrough);
  return d;
}

// The EchoAreaDefaults in force at a point, whichever branches were taken.
struct defaults_state {
  std::vector<std::string> links; // given in every branch
  std::string passthrough;        // the file of one that maybe is
};

class husky_scanner {
public:
  husky_scanner(known_file &f, husky_areas *areas) : f_(f), areas_(areas) {
    std::string_view top = f.name;
    configdir_ = std::string(top.substr(0, leaf_start(top)));
    if (configdir_.empty())
      configdir_ = "./";
  }

  void run() {
    bool ok = read(f_.name, nullptr);
    if (!ok)
      return;
    husky_facts &h = f_.husky;
    h.target = last_area_.empty() ? f_.name : last_area_;
    for (const file_end &e : ends_) {
      if (e.name != h.target)
        continue;
      h.target_crlf = e.crlf;
      h.target_breaks = e.breaks;
      h.target_in_block = e.in_block;
      h.comments = e.comments;
      h.default_links = e.defaults.links;
      h.passthrough = e.defaults.passthrough;
      h.addresses.assign(addresses_.begin(),
                         addresses_.begin() + static_cast<long>(e.addresses));
      h.links.assign(links_.begin(),
                     links_.begin() + static_cast<long>(e.links));
    }
  }

private:
  // Where a file was read to its end, and what was in force there.
  struct file_end {
    std::string name;
    bool crlf;
    int breaks;    // see husky_facts::target_breaks
    bool in_block; // a conditional block is open there
    std::string comments;
    defaults_state defaults;
    std::size_t addresses, links; // how many were known
  };

  // The include line that names a file.
  struct include_line {
    const std::string &file;
    long number;
    std::string_view written;
  };

  bool fail(std::string text) {
    f_.husky.failure = std::move(text);
    return false;
  }

  // A line fidoconfig refuses, which stops hpt: the run ends before the form.
  bool refused(const std::string &name, long number, std::string_view address) {
    return fail(shown_name(name) + " line " + std::to_string(number) + ": " +
                std::string(address) +
                " is not an address (zone:net/node[.point], each number 0 to "
                "65535): fidoconfig refuses this configuration");
  }

  // A file that cannot be read: the end of the run, unless fidoconfig may
  // never look for it, being included from inside a conditional block.
  bool unreadable(const std::string &name, const include_line *from,
                  std::string_view reason) {
    if (from && maybe())
      return not_followed(*from, std::string(from->written) + " (" +
                                     std::string(reason) + ")");
    return fail("Can't read " + shown_name(name) + ": " + std::string(reason));
  }

  // Tags that may be defined by a file not read: the line waits for them.
  bool not_followed(const include_line &from, const std::string &what) {
    f_.husky.unfollowed.push_back(shown_name(from.file) + " line " +
                                  std::to_string(from.number) +
                                  " is not followed: " + what);
    return true;
  }

  // Reads one file (`from`: the include line that names it, none for the top
  // file); false when the run cannot go on.
  bool read(const std::string &name, const include_line *from) {
    result<std::string> found = find_name(name);
    if (!found)
      return unreadable(name, from, found.error().text());
    // On the heap: a reader holds a piece of its file, and includes nest.
    auto r = std::make_unique<text_reader>();
    if (failure why = r->open(*found))
      return unreadable(name, from, why.text());
    if (!r->regular())
      return unreadable(name, from, "not a regular file");
    // Read once, unless it was read only as maybe there before and is read
    // for certain now.
    auto [seen, first] = included_.try_emplace(identity(*found), !maybe());
    if (!first) {
      if (maybe())
        return true;
      if (seen->second)
        return fail(shown_name(name) +
                    " is included twice: fidoconfig refuses this "
                    "configuration");
      seen->second = true;
    }
    if (open_ == deepest_include)
      return unreadable(name, from,
                        "includes nested more than " +
                            std::to_string(deepest_include) + " deep");
    bool outer_maybe = maybe_;
    maybe_ = maybe();
    std::size_t outer_file = file_;
    if (areas_) {
      file_ = areas_->files.size();
      areas_->files.push_back(name);
    }
    ++open_;
    bool ok = read_lines(name, *r);
    --open_;
    maybe_ = outer_maybe;
    file_ = outer_file;
    if (!ok)
      return false;
    if (r->failed())
      return unreadable(name, from, r->error().text());
    result<file_id> id = r->id();
    f_.husky.files.push_back(
        {*found, id ? id->device : 0, id ? id->inode : 0, r->read_so_far()});
    return true;
  }

  // The lines of the open file `name`, each statement taken whole.
  bool read_lines(const std::string &name, text_reader &r) {
    bool crlf = native_crlf, line_end_seen = false, open = false;
    long number = 0, first = 0; // lines read, and where the statement began
    std::string joined;         // a statement continued over lines
    std::string clean;          // a line without its CRs
    text_reader::line l;
    while (r.next_line(l, whole_line)) {
      ++number;
      if (!line_end_seen && l.lf) {
        line_end_seen = true;
        crlf = l.cr;
      }
      open = !l.lf;
      std::string_view text = l.text;
      if (!l.plain) {
        text = text.substr(0, text.find('\0'));
        if (text.find('\r') != std::string_view::npos) {
          clean.assign(text);
          std::erase(clean, '\r');
          text = clean;
        }
      }
      if (joined.empty())
        first = number;
      bool continues = text.size() >= 2 && text.back() == '\\' &&
                       text[text.size() - 2] == ' ';
      if (continues) {
        joined.append(text.substr(0, text.size() - 1));
        continue;
      }
      if (!joined.empty()) {
        joined.append(text);
        text = joined;
      }
      bool ok = take(name, first, number, text);
      joined.clear();
      if (!ok)
        return false;
    }
    // A last line that goes on in no next one.
    bool continued = !joined.empty();
    if (continued && !take(name, first, number, joined))
      return false;
    if (area_here_ == &name) {
      last_area_ = name;
      area_here_ = nullptr;
    }
    ends_.push_back({name, crlf, open + continued, depth_ > 0, possible_,
                     defaults_, addresses_.size(), links_.size()});
    return true;
  }

  // Whether what is read now may not be read by hpt.
  bool maybe() const { return maybe_ || depth_ > 0; }

  // One statement of the file `name`, on lines `number` to `last`; false
  // when the run cannot go on.
  bool take(const std::string &name, long number, long last,
            std::string_view s) {
    auto [keyword, after] = next_word(s);
    if (keyword.empty() || keyword[0] == comment_)
      return true;
    area_line kind = area_keyword(keyword);
    if (kind != area_line::none) {
      // A comment can start no sooner than the tag, and only when the tag
      // is a comment character: read so by every character that may be in
      // force, the tag is defined unless it is the only one.
      auto [tag, past_tag] = next_word(after);
      if (tag != possible_) {
        add_tag(tag);
        kind_of_tag(keyword, tag, next_word(past_tag).first);
      }
      if (kind == area_line::echo_or_local) {
        if (areas_ && !tag.empty() && tag != possible_)
          list_area(keyword, tag, number, last);
        if (!maybe())
          area_here_ = &name;
        return true;
      }
    }
    std::string_view rest = next_word(without_comment(s, comment_)).second;
    auto [word, past] = next_word(rest);
    note_offer(keyword, word, past);
    if (kind != area_line::none)
      return true;
    if (iequals(keyword, "if") || iequals(keyword, "ifdef") ||
        iequals(keyword, "ifndef")) {
      ++depth_;
    } else if (iequals(keyword, "endif")) {
      depth_ = std::max(0, depth_ - 1);
    } else if (iequals(keyword, "commentChar")) {
      set_comment(word);
    } else if (iequals(keyword, "include")) {
      std::string_view file = trim(rest);
      if (!file.empty())
        return include(name, number, file);
    } else if (iequals(keyword, "Address")) {
      if (!maybe() && !word.empty()) {
        if (!parse_address(word))
          return refused(name, number, word);
        addresses_.push_back(husky_address(word));
      }
    } else if (iequals(keyword, "Link")) {
      in_link_ = true;
    } else if (iequals(keyword, "Aka")) {
      if (in_link_ && !maybe() && !word.empty()) {
        if (!parse_address(word))
          return refused(name, number, word);
        links_.push_back(husky_address(word));
      }
    } else if (iequals(keyword, "EchoAreaDefaults")) {
      set_defaults(name, read_defaults(rest));
    } else if (iequals(keyword, "LockFile")) {
      if (!maybe() && !word.empty())
        f_.husky.lock_file = std::string(word);
    }
    return true;
  }

  // Lists the EchoArea or LocalArea statement of the tag `tag` on lines
  // `first` to `last` of the file being read.
  void list_area(std::string_view keyword, std::string_view tag, long first,
                 long last) {
    husky_area a;
    a.file = file_;
    a.echo = {upper(husky_tag(tag)), static_cast<std::size_t>(first),
              static_cast<std::size_t>(last)};
    if (iequals(keyword, "EchoArea") && !defaults_.links.empty()) {
      std::vector<std::vector<std::string>> &sets = areas_->defaults;
      if (sets.back() != defaults_.links)
        sets.push_back(defaults_.links);
      a.defaults = sets.size() - 1;
    }
    a.comment = comment_;
    a.hold = maybe_                 ? husky_hold::included
             : depth_ > 0           ? husky_hold::in_block
             : possible_.size() > 1 ? husky_hold::comment_maybe
                                    : husky_hold::none;
    areas_->areas.push_back(std::move(a));
  }

  // commentChar: fidoconfig takes the first character of the word when it
  // is one of its own, and keeps the one in force otherwise.
  void set_comment(std::string_view word) {
    if (word.empty() ||
        comment_characters.find(word[0]) == std::string_view::npos)
      return;
    comment_ = word[0];
    if (!maybe())
      possible_.assign(1, comment_);
    else if (possible_.find(comment_) == std::string::npos)
      possible_ += comment_;
  }

  // EchoAreaDefaults outside blocks replaces the defaults; one inside a
  // block may replace them or not.
  void set_defaults(const std::string &name, const defaults_line &d) {
    if (!maybe()) {
      defaults_.links = d.links;
      defaults_.passthrough = d.passthrough ? name : std::string();
      return;
    }
    std::erase_if(defaults_.links, [&](const std::string &link) {
      return std::find(d.links.begin(), d.links.end(), link) == d.links.end();
    });
    if (d.passthrough)
      defaults_.passthrough = name;
  }

  // Follows `include FILE`: a leading [configdir] stands for the top file's
  // folder; any other variable and a command are not expanded here, so
  // their file is named in a note instead.
  bool include(const std::string &name, long number, std::string_view word) {
    constexpr std::string_view configdir = "[configdir]";
    std::string file(word);
    if (iequals(word.substr(0, configdir.size()), configdir))
      file = configdir_ + std::string(word.substr(configdir.size()));
    include_line from{name, number, word};
    if (file.find_first_of("[`") != std::string::npos)
      return not_followed(from, std::string(word));
    return read(file, &from);
  }

  // What setup may offer: the Address lines, each link's addresses and
  // passwords, the netmail area; all as written, outside any if-block.
  void note_offer(std::string_view keyword, std::string_view word,
                  std::string_view after) {
    husky_facts::setup_offer &o = f_.husky.offer;
    if (iequals(keyword, "Link"))
      link_offered_ = !maybe();
    if (maybe() || word.empty())
      return;
    if (iequals(keyword, "Address") && parse_address(word)) {
      o.addresses.emplace_back(word);
    } else if (iequals(keyword, "Link")) {
      o.links.emplace_back();
    } else if (link_offered_ && !o.links.empty()) {
      husky_facts::link_offer &l = o.links.back();
      if (iequals(keyword, "Aka"))
        l.aka = word;
      else if (iequals(keyword, "ourAka"))
        l.our_aka = word;
      else if (iequals(keyword, "areafixPwd"))
        l.areafix_pwd = word;
      else if (iequals(keyword, "Password"))
        l.password = word;
    }
    if (iequals(keyword, "NetmailArea") && o.netmail_path.empty()) {
      auto [path, options] = next_word(after);
      o.netmail_path = path;
      std::vector<std::string_view> w = words(options);
      for (std::size_t i = 0; i + 1 < w.size(); ++i)
        if (iequals(w[i], "-b"))
          o.netmail_msg = iequals(w[i + 1], "Msg");
    }
  }

  void add_tag(std::string_view word) { f_.tags.hold(husky_tag(word)); }

  // An area that carries no echomail (LocalArea, NetmailArea, BadArea,
  // DupeArea), or an echo passed through without a base: by its path, or
  // by EchoAreaDefaults passthrough in force.
  void kind_of_tag(std::string_view keyword, std::string_view tag,
                   std::string_view path) {
    if (!iequals(keyword, "EchoArea"))
      f_.local.hold(husky_tag(tag));
    else if (iequals(path, "passthrough") || !defaults_.passthrough.empty())
      f_.passthrough.hold(husky_tag(tag));
  }

  known_file &f_;
  husky_areas *areas_;    // where the area lines are listed, if anywhere
  std::size_t file_ = 0;  // the file being read, in areas_->files
  std::string configdir_; // the top file's folder, closed
  // Each file read so far, and whether it was read outside blocks.
  std::map<std::string, bool> included_;
  int open_ = 0;                       // the files being read, one in another
  std::vector<file_end> ends_;         // where each file read ended
  std::vector<std::string> addresses_; // Address lines outside blocks
  std::vector<std::string> links_;     // Aka lines of links, the same
  int depth_ = 0;                      // the blocks open here
  bool maybe_ = false;    // the file being read was included from a block
  std::string last_area_; // the file of the last area line outside blocks
  // The name of the file being read, once it holds such a line after the
  // files it included: last_area_ when that file is read.
  const std::string *area_here_ = nullptr;
  char comment_ = '#';         // the comment character set last
  std::string possible_ = "#"; // and every one that may be in force
  defaults_state defaults_;
  bool in_link_ = false;
  bool link_offered_ = false; // the link being read is offered to setup
};

} // namespace

bool husky_area_keyword(std::string_view word) {
  return area_keyword(word) != area_line::none;
}

bool husky_config_keyword(std::string_view word) {
  return iequals(word, "Address") || iequals(word, "Link") ||
         iequals(word, "include");
}

std::string_view husky_tag(std::string_view word) {
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
    return word.substr(1, word.size() - 2);
  return word;
}

std::string husky_address(std::string_view address) {
  std::optional<fido_address> a = parse_address(address);
  return a ? four_d(*a) : std::string(address);
}

void read_husky(known_file &f, husky_areas *areas) {
  husky_scanner(f, areas).run();
}

namespace {

// What is looked at of a line that another program added.
constexpr std::size_t looked_at = 4096;

// The line without the comment any of `comments` may start.
std::string_view without_comments(std::string_view l,
                                  std::string_view comments) {
  for (char c : comments)
    l = without_comment(l, c);
  return l;
}

} // namespace

void husky_bases(const known_file &config,
                 const std::unordered_set<std::string> &tags, base_map &out) {
  for (const file_seen &f : config.husky.files) {
    bool crlf = false;
    read_lines(
        f.path, looked_at,
        [&](std::string_view line, bool) {
          std::vector<std::string_view> w =
              words(without_comments(line, config.husky.comments));
          if (w.size() < 3 || area_keyword(w[0]) != area_line::echo_or_local)
            return;
          std::string tag = upper(husky_tag(w[1]));
          if (!tags.contains(tag))
            return;
          defined_base b{unclosed(w[2]), true, iequals(w[2], "Passthrough")};
          for (std::size_t i = 3; i + 1 < w.size(); ++i)
            if (iequals(w[i], "-b"))
              b.squish = !iequals(w[i + 1], "Msg");
          if (b.passthrough)
            b.file.clear();
          out.emplace(tag, b);
        },
        crlf);
  }
}

failure husky_tags_from(const std::string &file, std::int64_t from,
                        std::string_view comments,
                        std::vector<std::string> &tags, file_state &seen) {
  bool crlf = false;
  return read_lines(
      file, looked_at,
      [&](std::string_view line, bool cut) {
        auto [keyword, rest] = next_word(without_comments(line, comments));
        std::string_view tag = whole_word(rest, cut);
        if (!tag.empty() && area_keyword(keyword) != area_line::none)
          tags.push_back(upper(husky_tag(tag)));
      },
      crlf, from, &seen);
}

} // namespace tollivan
