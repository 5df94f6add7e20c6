// The run journal: records in the user's state folder of what a run is
// about to do (an append to a file, the echoes of an echo-list run, the
// messages of a request), each on disk before the work begins and removed
// once the work is whole on disk. A record stays when its run was killed,
// lost its terminal or failed; a later run finds it there and finishes or
// repairs what it describes, and a run that writes nothing reports it.
//
// Each record is held (locked) by the run that made it while that run
// lives, so a record is acted on only once its run has ended; a record that
// is not the user's own, or a torn one, is never acted on.
#pragma once

#include "journal/journal.h"
#include "platform/platform.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tollivan {

// What stands in the way of keeping the journal: "Can't keep the journal in
// FOLDER" and the reason, each line ended; empty when nothing does. The
// folder is made when it is missing.
std::string journal_problem();

// A text made piece by piece, as often as it is asked for: it gives `each`
// every piece in order, and stops at the first failure `each` gives, which
// it gives back.
using text_source =
    std::function<failure(const std::function<failure(std::string_view)> &)>;

// The record of an append to a file, on disk (the file and its folder
// flushed) before the first byte goes out, removed once the append is
// whole on disk or taken out again.
class append_record {
public:
  // Records that `text` goes to the end of the open file `path`, which is
  // `st` now; gives the length of the text in `length`.
  failure begin(const std::string &path, const file_state &st,
                const text_source &text, std::uint64_t &length);
  void end() { record_.remove(); }

private:
  held_file record_;
};

// A file of the run: as the run names it, and the file that name stands
// for.
struct run_file {
  std::string name;
  std::string path;
};

// Before the form, under each file's append lock: what ended runs left
// unfinished in the files of this run. A tail that is a start of what was
// being appended (perhaps followed by NUL bytes, as a power loss leaves it)
// is cut off, with a note (then `cut`); a whole append is kept. A file that
// changed otherwise is left as it is, its record set aside so that it is
// reported once, with a note that says what was found where: then not
// `sound`, and the run is to end with status 5. The notes are written, each
// on a line of its own.
struct repair_result {
  bool sound = true;
  bool cut = false;
};
repair_result repair_interrupted(const std::vector<run_file> &files);

// What the journal holds of ended runs, for a run that writes nothing: a
// line for each append left unfinished, for the echoes of interrupted
// echo-list runs and for the echoes of requests not yet stored.
std::vector<std::string> journal_pending();

// The record of an echo-list run: its files and the echoes it chose, kept
// until each file has all of them.
class run_record {
public:
  failure begin(const std::vector<run_file> &files,
                const std::vector<std::string> &tags);
  void end() { record_.remove(); }

private:
  held_file record_;
};

// The echoes that interrupted echo-list runs of a file of this run chose,
// with their records, which this run holds until it settles them.
class unfinished_runs {
public:
  explicit unfinished_runs(const std::vector<run_file> &files);
  const std::unordered_set<std::string> &tags() const { return tags_; }
  // Removes each record every echo of which `done` says is in every file.
  void settle(const std::function<bool(const std::string &tag)> &done);

private:
  std::vector<held_file> records_;
  std::vector<std::vector<std::string>> chosen_; // the tags of each record
  std::unordered_set<std::string> tags_;
};

// An address entry, as a request record names it: the own address and the
// hub's, each as zone:net/node.point.
struct request_entry {
  std::string node, hub;
};

// The records of a request about to be stored: one for each message of it
// (`per_message` tags), so that a message on disk takes its own record
// away and a kill between messages leaves the rest.
class request_records {
public:
  failure begin(const request_entry &entry, char sign,
                const std::vector<std::string> &tags, std::size_t per_message);
  // The message of tags [first, first + count) is on disk.
  void stored(std::size_t message);

private:
  std::vector<held_file> records_;
};

// The echoes of requests from the same entry that interrupted runs did not
// store, held while this run asks for them.
class unasked_echoes {
public:
  explicit unasked_echoes(const request_entry &entry);
  // Each record's lines ("-TAG" for an echo to unlink), one request each.
  const std::vector<std::vector<std::string>> &requests() const {
    return lines_;
  }
  std::size_t count() const;
  // The request i is stored: its record goes.
  void stored(std::size_t i);

private:
  std::vector<held_file> records_;
  std::vector<std::vector<std::string>> lines_;
};

} // namespace tollivan
