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

class echo_list {
public:
  echo_list() = default;
  // The echoes point into the list's own text: a list is moved, not copied.
  echo_list(echo_list &&) = default;
  echo_list &operator=(echo_list &&) = default;
  echo_list(const echo_list &) = delete;
  echo_list &operator=(const echo_list &) = delete;

  // Takes the text of a list file piece by piece, and every echo it lists;
  // finish() takes its last line. A line whose first non-blank is ';', '%'
  // or '#' is a comment and an empty line is passed over; a DOS end-of-file
  // byte ends the text. False once the text has ended.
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
  void take_line(std::string &t, std::size_t begin, std::size_t end,
                 long number);
  void drop_duplicates();

  // The texts the echoes point into, each kept whole where it was put: the
  // file's pieces, each with the start of the line the piece before ended
  // in.
  std::list<std::string> text_;
  std::string carry_; // the start of a line that goes on in the next piece
  long lines_ = 0;    // lines taken so far
  bool ended_ = false;
};

// How many skipped line numbers a list keeps to show.
inline constexpr std::size_t skipped_shown = 5;

// Reads the echo list `name` (found as the run finds its other files),
// piece by piece as echo_list::take_piece() takes it. False, with the
// reason in `why`, when the file cannot be read.
bool read_echo_list(const std::string &name, echo_list &list, std::string &why);

} // namespace tollivan
