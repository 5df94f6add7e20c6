// Echo lists: an uplink's list of the echoes it carries (FIDONET.NA and its
// kin), one echo a line, its tag and then its description.
#pragma once

#include "model/model.h"

#include <deque>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// An echo list read as a stream: of each line only what an echo keeps is
// held (its tag and its description cut to the form's field), so a list
// costs memory by the echoes it lists, never by its comments, the length of
// its lines or the size of its file.
class echo_list {
public:
  echo_list() = default;
  // The echoes point into the list's own storage: a list is moved, not
  // copied.
  echo_list(echo_list &&) = default;
  echo_list &operator=(echo_list &&) = default;
  echo_list(const echo_list &) = delete;
  echo_list &operator=(const echo_list &) = delete;

  // Takes the text of a list file piece by piece, and every echo it lists;
  // finish() takes its last line. A CR, a LF and a CR LF each end a line. A
  // line whose first non-blank is ';', '%' or '#' is a comment and an empty
  // line is passed over; a DOS end-of-file byte ends the text. False once
  // the text has ended.
  bool take_piece(std::string_view piece);
  void finish();
  // Adds an echo at the end, its tag in upper case.
  void add(std::string_view tag, std::string_view description);

  // In list order, each tag once; a deque, which grows without moving what
  // it holds.
  std::deque<listed_echo> echoes;
  long skipped = 0;             // lines whose first word is no tag
  std::vector<long> skipped_at; // the first few of their line numbers

private:
  // Where in its line the reader stands.
  enum class place {
    start,       // in the blanks before the first word
    tag,         // in the first word
    gap,         // in the blanks after it
    description, // in the rest
    skip,        // in a comment: nothing of it is kept
  };
  void end_line();
  std::string_view keep(std::string_view bytes);
  void drop_duplicates();

  // The bytes the echoes point into: tags and descriptions, one after the
  // other in chunks that are filled, never grown, so nothing moves.
  std::list<std::string> kept_;
  place at_ = place::start;
  bool in_line_ = false;    // a byte of the current line was taken
  bool after_cr_ = false;   // the last line ended in a CR: a LF may follow
  std::string tag_;         // the first word, as far as a tag can be long
  bool tag_long_ = false;   // it is longer than any tag
  std::string description_; // the rest, as far as the field can hold it
  bool more_ = false;       // the rest goes on past that with a non-blank
  long lines_ = 0;          // lines ended so far
  bool ended_ = false;
};

// How many skipped line numbers a list keeps to show.
inline constexpr std::size_t skipped_shown = 5;

// Reads the echo list `name` (found as the run finds its other files),
// piece by piece as echo_list::take_piece() takes it. False, with the
// reason in `why`, when the file cannot be read.
bool read_echo_list(const std::string &name, echo_list &list, std::string &why);

} // namespace tollivan
