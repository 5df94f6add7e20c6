// What a dry run would have written, kept in order until its end. An
// append keeps only the last three lines of its file and their number (the
// diff's context), however large the file; the configuration, which setup
// replaces whole, keeps its lines.
#include "run/dry_run.h"

#include "config/config.h"
#include "console/console.h"
#include "msgbase/msgapi.h"
#include "platform/platform.h"
#include "run/diff.h"
#include "run/show.h"

#include <deque>
#include <string>
#include <vector>

namespace tollivan {

bool dry_run = false;

namespace {

// What a line of a file kept for a diff may hold.
constexpr std::size_t kept_line = 4096;

// A file the run would change.
struct pending_file {
  std::string name, file;
  std::vector<diff_line> old; // its last lines, or all of them
  long before = 0;            // the lines before those
  std::string added;          // what appends would add to it
  bool whole = false;         // replaced whole by `replaced`
  std::string replaced;
};

struct pending_request {
  std::string folder, bytes;
};

std::vector<pending_file> files;
std::vector<pending_request> requests;

diff_line line_of(const text_reader::line &l) {
  return {std::string(l.text), l.cr, l.lf};
}

// The file's lines as they are now: its last `keep` (all of them for 0),
// and the number of those before.
void read_old(pending_file &p, std::size_t keep) {
  text_reader r;
  if (r.open(p.file) || !r.regular())
    return;
  std::deque<diff_line> last;
  for (text_reader::line l; r.next_line(l, kept_line);) {
    last.push_back(line_of(l));
    if (keep != 0 && last.size() > keep) {
      last.pop_front();
      ++p.before;
    }
  }
  p.old.assign(last.begin(), last.end());
}

pending_file &pending(const std::string &name, const std::string &file,
                      std::size_t keep) {
  for (pending_file &p : files)
    if (p.file == file)
      return p;
  pending_file &p = files.emplace_back();
  p.name = name;
  p.file = file;
  read_old(p, keep);
  return p;
}

// The bytes of lines, line ends included.
std::string bytes_of(const std::vector<diff_line> &lines) {
  std::string out;
  for (const diff_line &l : lines) {
    out += l.text;
    if (l.cr)
      out += '\r';
    if (l.lf)
      out += '\n';
  }
  return out;
}

std::string file_diff(const pending_file &p) {
  if (p.whole)
    return unified_diff(
        shown_name(p.name), p.old, split_lines(p.replaced), 0,
        [](std::string_view l) { return outside_text(masked_config_line(l)); });
  return unified_diff(shown_name(p.name), p.old,
                      split_lines(bytes_of(p.old) + p.added), p.before,
                      outside_text);
}

} // namespace

void pending_append(const std::string &name, const std::string &file,
                    std::string_view bytes) {
  pending(name, file, 3).added += bytes;
}

void pending_config(const std::string &name, const std::string &file,
                    std::string bytes) {
  pending_file &p = pending(name, file, 0);
  p.whole = true;
  p.replaced = std::move(bytes);
}

void pending_message(const std::string &folder, std::string bytes) {
  requests.push_back({folder, std::move(bytes)});
}

std::string dry_run_report() {
  std::string out = "\n\n Dry run: nothing was written.";
  std::string diffs;
  for (const pending_file &p : files)
    diffs += file_diff(p);
  if (diffs.empty() && requests.empty())
    return out + " No file would change.\n";
  out += " What the run would write:\n\n" + diffs;
  for (const pending_request &r : requests) {
    result<stored_text> m = parse_stored_message(r.bytes);
    // The folder as configured, as " Stored as" names it.
    out += "\nA request message to store in " + outside_text(r.folder) + ":\n";
    if (m)
      out += message_text(*m, true);
  }
  return out;
}

} // namespace tollivan
