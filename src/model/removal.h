// Taking echoes out of a file that defines them: what each file kind's
// lister and remover give, and the one way lines are commented out.
//
// Nothing is deleted. Each line of a definition gets the file's comment mark
// in front, after one comment line that says when, so the sysop can bring it
// back by hand and every reader passes over it. Every other byte of the file
// stays as it was; the comment line ends as the file's first line ends (the
// line end the readers take as the file's own), or in the platform's line
// end when no line of the file has one. Lines are numbered from 1, as they
// stand in the file that was given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// One definition of an echo in a file: its tag in upper case and the first
// and last line it takes.
struct defined_echo {
  std::string tag;
  std::size_t first = 0;
  std::size_t last = 0;

  friend bool operator==(const defined_echo &, const defined_echo &) = default;
};

// A definition that was asked for and stays, and why, as a text that can
// follow the file's name and the definition ("line 4 would be read as the
// origin line").
struct kept_echo {
  defined_echo echo;
  std::string why;

  friend bool operator==(const kept_echo &, const kept_echo &) = default;
};

// What a definition tells of its echo besides its lines: the message base
// it names, as written (empty for none, a passthrough echo), and the links
// the tosser sends the echo to, each as zone:net/node.point.
struct echo_facts {
  std::string base;
  std::vector<std::string> links;

  friend bool operator==(const echo_facts &, const echo_facts &) = default;
};

// What taking echoes out of a file's bytes gives.
struct removal {
  std::string bytes;                  // the file's new bytes
  std::vector<defined_echo> taken;    // the definitions commented out
  std::vector<kept_echo> kept;        // those asked for that must stay
  std::vector<std::string> not_found; // tags asked for that it never defines
};

// The comment line put before each definition taken out, without its line
// end: "% Taken out by Tollivan on 2027-01-04" for the comment character '%'.
std::string taken_out_note(char comment, std::string_view date);

// The definitions of `defined` (in file order) that a tag of `tags` names,
// in any letter case, with the tags that none names. A definition that
// shares its lines with a chosen one goes with it (a block of two tag lines
// goes as a whole), so it is chosen too. The bytes are left for the caller
// to fill.
removal choose_definitions(const std::vector<defined_echo> &defined,
                           const std::vector<std::string> &tags);

// The bytes with the lines of each definition of `taken` (in file order, as
// from choose_definitions) commented out: `mark` before each of them, and
// the line `note` before the first line of each. `crlf` is the system's
// line end (see own_line_end).
std::string comment_out(std::string_view bytes,
                        const std::vector<defined_echo> &taken,
                        std::string_view mark, std::string_view note,
                        bool crlf);

// The line end the file's readers take as its own: that of its first line,
// or the system's (CR LF when `crlf`) when no line has one. A comment line
// put in ends so.
std::string_view own_line_end(std::string_view bytes, bool crlf);

// Calls `each(i, text)` for each line of the definitions `defs` (in file
// order, as a lister gives them), i being the definition's place in `defs`,
// the lines in file order: one pass over the bytes for all of them.
template <class Each>
void definition_lines(std::string_view bytes,
                      const std::vector<defined_echo> &defs, Each each);

// The links of a tosser's area line: its words from `from` on that name a
// node, each after the one before it (see parse_after), as
// zone:net/node.point. An option ("-$M500") is none; a primary address
// ("-p1:234/56") is none either, but what a node leaves out is taken from
// it.
std::vector<std::string> node_links(const std::vector<std::string_view> &words,
                                    std::size_t from);

// The lines of a file's bytes as they stand, one at a time.
class byte_lines {
public:
  explicit byte_lines(std::string_view bytes) : rest_(bytes) {}
  // The next line: its text without its line end, and that end ("\r\n",
  // "\n", and for a last line without a line feed "\r" or ""); false after
  // the last.
  bool next(std::string_view &text, std::string_view &end);

private:
  std::string_view rest_;
};

template <class Each>
void definition_lines(std::string_view bytes,
                      const std::vector<defined_echo> &defs, Each each) {
  std::vector<std::size_t> open; // the definitions the line may be in
  std::size_t next = 0;
  byte_lines lines(bytes);
  std::string_view text, end;
  for (std::size_t n = 1; lines.next(text, end); ++n) {
    if (!open.empty())
      std::erase_if(open, [&](std::size_t i) { return defs[i].last < n; });
    for (; next < defs.size() && defs[next].first <= n; ++next)
      if (defs[next].last >= n)
        open.push_back(next);
    if (open.empty() && next == defs.size())
      return;
    for (std::size_t i : open)
      each(i, text);
  }
}

} // namespace tollivan
