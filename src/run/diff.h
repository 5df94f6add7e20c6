// A unified diff of a file's lines, as a dry run shows what a write would
// change.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// One line of a file.
struct diff_line {
  std::string text; // without its line end
  bool cr = false;  // a CR stood before its line feed
  bool lf = true;   // it ended in a line feed (the last line may not)
  bool operator==(const diff_line &) const = default;
};

// The lines of `bytes`, split after each line feed.
std::vector<diff_line> split_lines(std::string_view bytes);

// The unified diff of the file `name` from the lines `old` to `now`, both
// starting after line `first` of the file (the lines before are the same in
// both and not given): "--- NAME", "+++ NAME", then hunks with three lines
// of context. Each line's text is shown through `shown`, a CR before its
// line end as "[CR]", a last line without a line end followed by "\ No
// newline at end of file". Empty when the lines are the same.
std::string
unified_diff(std::string_view name, const std::vector<diff_line> &old,
             const std::vector<diff_line> &now, long first,
             const std::function<std::string(std::string_view)> &shown);

} // namespace tollivan
