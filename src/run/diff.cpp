// The unified diff: the lines both sides begin and end with are kept, the
// lines between are matched by their longest common subsequence (files
// here are small, or change only at their end), and the changes are shown
// in hunks of three lines of context, as diff -u shows them.
#include "run/diff.h"

#include <algorithm>
#include <cstddef>

namespace tollivan {

namespace {

constexpr std::size_t context = 3;
// Past this many cells of the matching table the middle is shown as taken
// out whole and put in whole: still a true diff, only a longer one.
constexpr std::size_t most_cells = std::size_t{1} << 22;

// One step of the edit: a line kept, taken out or put in.
enum class step { keep, out, in };

// The steps from a[0..n) to b[0..m), by their longest common subsequence.
void middle_steps(const std::vector<diff_line> &a, std::size_t a0,
                  std::size_t n, const std::vector<diff_line> &b,
                  std::size_t b0, std::size_t m, std::vector<step> &steps) {
  if (n * m > most_cells || n == 0 || m == 0) {
    steps.insert(steps.end(), n, step::out);
    steps.insert(steps.end(), m, step::in);
    return;
  }
  // lcs[i][j]: the common subsequence of a[i..n) and b[j..m).
  std::vector<std::size_t> lcs((n + 1) * (m + 1), 0);
  auto at = [&](std::size_t i, std::size_t j) -> std::size_t & {
    return lcs[i * (m + 1) + j];
  };
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      at(i, j) = a[a0 + i] == b[b0 + j] ? at(i + 1, j + 1) + 1
                                        : std::max(at(i + 1, j), at(i, j + 1));
  std::size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (a[a0 + i] == b[b0 + j]) {
      steps.push_back(step::keep);
      ++i, ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      steps.push_back(step::out);
      ++i;
    } else {
      steps.push_back(step::in);
      ++j;
    }
  }
  steps.insert(steps.end(), n - i, step::out);
  steps.insert(steps.end(), m - j, step::in);
}

// "@@ -3,4 +3,9 @@": a range of `count` lines from line `start` (counted
// from 0), as diff -u numbers it: from 1, the count left out when it is 1,
// an empty range numbered by the line before it.
std::string range(long start, std::size_t count) {
  std::string r = std::to_string(count == 0 ? start : start + 1);
  if (count != 1)
    r += "," + std::to_string(count);
  return r;
}

} // namespace

std::vector<diff_line> split_lines(std::string_view bytes) {
  std::vector<diff_line> lines;
  while (!bytes.empty()) {
    std::size_t nl = bytes.find('\n');
    diff_line l;
    std::string_view t = bytes.substr(0, nl);
    l.lf = nl != std::string_view::npos;
    bytes.remove_prefix(l.lf ? nl + 1 : bytes.size());
    if (l.lf && !t.empty() && t.back() == '\r') {
      l.cr = true;
      t.remove_suffix(1);
    }
    l.text = t;
    lines.push_back(std::move(l));
  }
  return lines;
}

std::string
unified_diff(std::string_view name, const std::vector<diff_line> &old,
             const std::vector<diff_line> &now, long first,
             const std::function<std::string(std::string_view)> &shown) {
  std::size_t head = 0;
  while (head < old.size() && head < now.size() && old[head] == now[head])
    ++head;
  std::size_t tail = 0;
  while (tail < old.size() - head && tail < now.size() - head &&
         old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
    ++tail;
  if (head == old.size() && head == now.size())
    return {};
  std::vector<step> steps(head, step::keep);
  middle_steps(old, head, old.size() - head - tail, now, head,
               now.size() - head - tail, steps);
  steps.insert(steps.end(), tail, step::keep);

  std::string out =
      "--- " + std::string(name) + "\n+++ " + std::string(name) + "\n";
  auto line = [&](char mark, const diff_line &l) {
    out += mark;
    out += shown(l.text);
    if (l.cr)
      out += "[CR]";
    out += "\n";
    if (!l.lf)
      out += "\\ No newline at end of file\n";
  };
  // Each hunk runs from three lines before a change to three after the
  // last change that lies within six lines of the one before it.
  for (std::size_t s = 0; s < steps.size();) {
    if (steps[s] == step::keep) {
      ++s;
      continue;
    }
    std::size_t begin = s >= context ? s - context : 0;
    std::size_t end = s;
    for (std::size_t kept = 0; end < steps.size() && kept <= 2 * context; ++end)
      kept = steps[end] == step::keep ? kept + 1 : 0;
    // `end` stands after the run of more than six kept lines, or at the
    // end: keep three of that run.
    while (end > s && steps[end - 1] == step::keep)
      --end;
    std::size_t stop = std::min(steps.size(), end + context);
    std::size_t a = 0, b = 0; // lines of each side before `begin`
    for (std::size_t k = 0; k < begin; ++k) {
      a += steps[k] != step::in;
      b += steps[k] != step::out;
    }
    std::size_t a_count = 0, b_count = 0;
    for (std::size_t k = begin; k < stop; ++k) {
      a_count += steps[k] != step::in;
      b_count += steps[k] != step::out;
    }
    out += "@@ -" + range(first + static_cast<long>(a), a_count) + " +" +
           range(first + static_cast<long>(b), b_count) + " @@\n";
    std::size_t i = a, j = b;
    for (std::size_t k = begin; k < stop; ++k) {
      if (steps[k] == step::keep) {
        line(' ', old[i++]);
        ++j;
      } else if (steps[k] == step::out) {
        line('-', old[i++]);
      } else {
        line('+', now[j++]);
      }
    }
    s = stop;
  }
  return out;
}

} // namespace tollivan
