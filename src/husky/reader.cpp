// Reading a Husky configuration once, before the first area is confirmed:
// the file named on the command line and every file it includes, in the
// order the tosser reads them, line by line and in bounded memory. Only
// what the area line depends on is kept: the tags defined, the node's
// addresses and the links known where the line will go, the file that gets
// it and the comment character in force there.
#include "husky/husky.h"

#include "model/address.h"
#include "model/model.h"
#include "platform/platform.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tollivan {

namespace {

// What is looked at of a line: far more than a keyword, a tag, an address
// or an included file's name.
constexpr std::size_t kept_line = 4096;

// The line without its comment: nothing when its first non-blank is the
// comment character, else what stands before a comment character that has
// a blank or tab on both sides.
std::string_view without_comment(std::string_view l, char comment) {
  std::size_t first = 0;
  while (first < l.size() && is_blank(l[first]))
    ++first;
  if (first < l.size() && l[first] == comment)
    return {};
  for (std::size_t i = first + 1; i + 1 < l.size(); ++i)
    if (l[i] == comment && is_blank(l[i - 1]) && is_blank(l[i + 1]))
      return l.substr(0, i);
  return l;
}

// Which file a name stands for, so that a file is read once however often
// it is included: the file a link leads to, without "./" steps.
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

// Something read at a point of the tosser's reading order.
struct placed {
  long at;
  std::string value;
};

class husky_scanner {
public:
  explicit husky_scanner(known_file &f) : f_(f) {
    std::string_view top = f.name;
    configdir_ = std::string(top.substr(0, leaf_start(top)));
    if (configdir_.empty())
      configdir_ = "./";
  }

  void run() {
    if (!read(f_.name))
      return;
    husky_facts &h = f_.husky;
    h.target = last_area_.empty() ? f_.name : last_area_;
    long end = 0;
    for (const file_end &e : ends_)
      if (e.name == h.target) {
        end = e.at;
        h.target_crlf = e.crlf;
      }
    for (const placed &a : addresses_)
      if (a.at <= end)
        h.addresses.push_back(a.value);
    for (const placed &l : links_)
      if (l.at <= end)
        h.links.push_back(l.value);
    for (auto [at, c] : comments_)
      if (at <= end)
        h.comment = c;
    f_.tags.seal();
    f_.local.seal();
    f_.passthrough.seal();
  }

private:
  struct file_end {
    std::string name;
    long at;
    bool crlf;
  };

  bool fail(const std::string &name, std::string_view reason) {
    f_.husky.failure =
        "Can't read " + shown_name(name) + ": " + std::string(reason);
    return false;
  }

  // A line fidoconfig refuses, which stops hpt: the run ends before the form.
  bool refused(const std::string &name, long number, std::string_view address) {
    f_.husky.failure = shown_name(name) + " line " + std::to_string(number) +
                       ": " + std::string(address) +
                       " is not an address (zone:net/node[.point], each "
                       "number 0 to 65535): fidoconfig refuses this "
                       "configuration";
    return false;
  }

  // Reads one file, unless it has been read already; false when it or a
  // file it includes cannot be read.
  bool read(const std::string &name) {
    result<std::string> found = find_name(name);
    if (!found)
      return fail(name, found.error().text());
    if (!seen_.insert(identity(*found)).second)
      return true;
    if (open_ == deepest_include)
      return fail(name, "includes nested more than " +
                            std::to_string(deepest_include) + " deep");
    // On the heap: a reader holds a piece of its file, and includes nest.
    auto r = std::make_unique<text_reader>();
    if (failure why = r->open(*found))
      return fail(name, why.text());
    if (!r->regular())
      return fail(name, "not a regular file");
    r->watch_for('\r');
    bool crlf = true, line_end_seen = false, continued = false;
    long number = 0;
    ++open_;
    for (std::string line; r->next(line, kept_line);) {
      ++number;
      ++at_;
      if (!line_end_seen && !r->ended()) {
        line_end_seen = true;
        crlf = r->saw_watched();
      }
      bool cut = line.size() >= kept_line;
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      std::string_view l = without_comment(line, comment_);
      // A line that ends in " \" goes on in the next one, which therefore
      // starts no statement of its own.
      bool continues =
          l.size() >= 2 && l.back() == '\\' && is_blank(l[l.size() - 2]);
      bool statement = !continued;
      continued = continues;
      if (statement && !take(name, number, l, cut))
        return false;
    }
    --open_;
    if (r->failed())
      return fail(name, r->error().text());
    ends_.push_back({name, at_, crlf});
    return true;
  }

  // One statement of the file `name`; false when an included file cannot be
  // read. `cut` when the line was longer than what was kept of it.
  bool take(const std::string &name, long number, std::string_view l,
            bool cut) {
    auto [keyword, rest] = next_word(l);
    auto [word, after] = next_word(rest);
    // A word that reaches the end of a cut line may go on past it.
    if (cut && after.empty())
      word = {};
    if (keyword.empty())
      return true;
    if (iequals(keyword, "if") || iequals(keyword, "ifdef") ||
        iequals(keyword, "ifndef")) {
      ++depth_;
    } else if (iequals(keyword, "endif")) {
      depth_ = std::max(0, depth_ - 1);
    } else if (iequals(keyword, "commentChar")) {
      // fidoconfig refuses any other character, and then hpt does not run.
      constexpr std::string_view valid = "#;!%$\\";
      if (word.size() == 1 && valid.find(word[0]) != std::string_view::npos) {
        comment_ = word[0];
        comments_.emplace_back(at_, word[0]);
      }
    } else if (iequals(keyword, "include")) {
      std::size_t from = rest.find_first_not_of(" \t");
      if (from == std::string_view::npos || cut)
        return true;
      std::string_view file = rest.substr(from);
      return include(name, number,
                     file.substr(0, file.find_last_not_of(" \t") + 1));
    } else if (iequals(keyword, "Address")) {
      if (depth_ == 0 && !word.empty()) {
        if (!parse_address(word))
          return refused(name, number, word);
        addresses_.push_back({at_, husky_address(word)});
      }
    } else if (iequals(keyword, "Link")) {
      in_link_ = true;
    } else if (iequals(keyword, "Aka")) {
      if (in_link_ && depth_ == 0 && !word.empty()) {
        if (!parse_address(word))
          return refused(name, number, word);
        links_.push_back({at_, husky_address(word)});
      }
    } else if (iequals(keyword, "EchoArea") || iequals(keyword, "LocalArea")) {
      add_tag(word, f_.tags);
      bool local = iequals(keyword, "LocalArea");
      if (local)
        add_tag(word, f_.local);
      else if (iequals(next_word(after).first, "passthrough"))
        add_tag(word, f_.passthrough);
      last_area_ = name;
    } else if (iequals(keyword, "NetmailArea") || iequals(keyword, "BadArea") ||
               iequals(keyword, "DupeArea")) {
      add_tag(word, f_.tags);
      add_tag(word, f_.local);
    }
    return true;
  }

  // Follows `include FILE`, FILE being the rest of the line: a leading
  // [configdir] stands for the top file's folder; any other variable and a
  // command are not expanded here, so their file is named in a note instead.
  bool include(const std::string &name, long number, std::string_view word) {
    constexpr std::string_view configdir = "[configdir]";
    std::string file(word);
    if (iequals(word.substr(0, configdir.size()), configdir))
      file = configdir_ + std::string(word.substr(configdir.size()));
    if (file.find_first_of("[`") != std::string::npos) {
      f_.husky.unfollowed.push_back(shown_name(name) + " line " +
                                    std::to_string(number) +
                                    " is not followed: " + std::string(word));
      return true;
    }
    return read(file);
  }

  void add_tag(std::string_view tag, defined_words &to) {
    if (!tag.empty())
      to.held.push_back(defined_words::entry_of(upper(tag)));
  }

  known_file &f_;
  std::string configdir_;         // the top file's folder, closed
  std::set<std::string> seen_;    // the files read so far
  int open_ = 0;                  // the files being read, one in another
  std::vector<file_end> ends_;    // where each file read ended
  std::vector<placed> addresses_; // Address lines outside if-blocks
  std::vector<placed> links_;     // Aka lines of links, the same
  std::vector<std::pair<long, char>> comments_; // commentChar lines
  std::string last_area_; // the file of the last area line so far
  long at_ = 0;           // lines read so far, all files together
  int depth_ = 0;         // if-blocks open
  char comment_ = '#';
  bool in_link_ = false;
};

} // namespace

std::string husky_address(std::string_view address) {
  std::optional<fido_address> a = parse_address(address);
  return a ? four_d(*a) : std::string(address);
}

void read_husky(known_file &f) { husky_scanner(f).run(); }

} // namespace tollivan
