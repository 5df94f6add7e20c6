// The run journal's records: what a run is about to do to the files it
// extends and to the uplink, kept in the user's state folder until it is
// done, so that a later run finds what an interrupted one left behind.
//
// A record is a file of its own: text lines of its header, an empty line,
// its data, and a trailer that makes a torn record tell itself apart:
//
//   tollivan journal 1          kinds: append, run, request
//   kind append
//   file /srv/bbs/AREAS.CTL     an absolute path ("%" "\r" "\n" as %25 ...)
//   id 2049 1234567             its device and inode
//   before 81920                its length before the append
//   length 260890               the length of the append
//                               (an empty line)
//   ...for an append, the sum of each of its pieces, one a line; for a
//   run or a request, its tags, one a line...
//   end 5678 0123456789abcdef   after a line feed: the length of the data
//                               and a sum (FNV-1a, 64 bits) of all before it
//
// An append's pieces lie between the file's 4 KiB boundaries (the first
// from the old length to the next boundary), where a write cut short by a
// signal or a power loss ends.
//
// A run record names every file of its run ("file" and "id" lines), a
// request record its sign ("sign +"), and its address entry ("node" and
// "hub").
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// How every record of this program begins.
inline constexpr std::string_view record_magic = "tollivan journal 1\n";

enum class record_kind { append, run, request };

// A file a record names: its absolute path and its identity.
struct journal_file {
  std::string path;
  std::uint64_t device = 0, inode = 0;
  friend bool operator==(const journal_file &, const journal_file &) = default;
};

// What a record says before its data.
struct journal_header {
  record_kind kind = record_kind::append;
  std::vector<journal_file> files; // an append's one file; a run's files
  std::int64_t before = 0;         // an append: the file's length before it
  std::int64_t length = 0;         // and its own length
  char sign = '+';                 // a request: '+' to link, '-' to unlink
  std::string node, hub;           // a request: its address entry
  friend bool operator==(const journal_header &,
                         const journal_header &) = default;
};

// The sum a record's trailer holds, taken piece by piece.
class record_sum {
public:
  void add(std::string_view bytes);
  std::uint64_t value() const { return sum_; }

private:
  std::uint64_t sum_ = 14695981039346656037ull;
};

// The header's bytes, its empty line included.
std::string header_bytes(const journal_header &h);
// The trailer after `length` bytes of data, all before it summed to `sum`.
std::string trailer_bytes(std::uint64_t length, std::uint64_t sum);
// The longest trailer there is.
inline constexpr std::size_t trailer_max = 64;

// A header read back from the start of a record: the header and where its
// data begins; nothing when the bytes are no header of a record.
struct read_header_result {
  journal_header header;
  std::size_t data_at = 0;
};
std::optional<read_header_result> read_header(std::string_view start);

// A trailer read back from the last bytes of a record: the length of the
// data and the sum, and how many bytes the trailer takes; nothing when the
// record ends in no trailer (it was torn).
struct read_trailer_result {
  std::uint64_t length = 0, sum = 0;
  std::size_t size = 0;
};
std::optional<read_trailer_result> read_trailer(std::string_view end);

// The tags of a run's or a request's data, one a line.
std::vector<std::string> data_tags(std::string_view data);

// The sums of an append's pieces, taken as its bytes go by.
class piece_sums {
public:
  explicit piece_sums(std::int64_t before) : at_(before) {}
  void add(std::string_view bytes);
  // The sums, the last piece's included; and the append's length.
  std::vector<std::uint64_t> finish();
  std::int64_t length() const { return length_; }

private:
  std::int64_t at_; // where the next byte goes in the file
  std::int64_t length_ = 0;
  record_sum piece_;
  bool open_ = false; // a piece has bytes
  std::vector<std::uint64_t> sums_;
};

// An append record's data: its pieces' sums, one a line; and back.
std::string sums_bytes(const std::vector<std::uint64_t> &sums);
std::optional<std::vector<std::uint64_t>> read_sums(std::string_view data);

// What an interrupted append left in its file, told from the file's length
// now and its bytes after the length it had before.
enum class tail_kind {
  none,    // nothing after the old length: nothing went out
  whole,   // all of the append, perhaps followed by others' bytes
  torn,    // its first pieces, perhaps followed by NUL bytes to the end
  shorter, // the file is shorter than before the append
  changed, // other bytes than the append's, from the piece at `at`
};
struct tail_verdict {
  tail_kind kind = tail_kind::none;
  std::int64_t at = 0; // shorter: the length; changed: where it differs
};

// Compares the file's bytes after `before`, up to its length `size`, with
// the pieces of the append of `length` bytes whose sums are `sums`;
// `file(offset, n)` gives the file's n bytes from `offset` (fewer at its
// end).
using read_bytes = std::function<std::string(std::int64_t, std::size_t)>;
tail_verdict judge_tail(std::int64_t before, std::int64_t length,
                        const std::vector<std::uint64_t> &sums,
                        std::int64_t size, const read_bytes &file);

} // namespace tollivan
