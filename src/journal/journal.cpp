// The records of the run journal, to bytes and back, and what an
// interrupted append left in its file.
#include "journal/journal.h"

#include "model/text.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace tollivan {

namespace {

constexpr std::pair<record_kind, std::string_view> kinds[] = {
    {record_kind::append, "append"},
    {record_kind::run, "run"},
    {record_kind::request, "request"},
    {record_kind::remove, "remove"},
};

// A path on a line of its own: '%', CR and LF as %25, %0D and %0A.
std::string escaped(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '%')
      out += "%25";
    else if (c == '\r')
      out += "%0D";
    else if (c == '\n')
      out += "%0A";
    else
      out += c;
  }
  return out;
}

std::optional<std::string> unescaped(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      out += line[i];
      continue;
    }
    std::string_view code = line.substr(i + 1, 2);
    if (code == "25")
      out += '%';
    else if (code == "0D")
      out += '\r';
    else if (code == "0A")
      out += '\n';
    else
      return std::nullopt;
    i += 2;
  }
  return out;
}

// A length or a size, as the record writes it: decimal, not negative.
std::optional<std::uint64_t> number(std::string_view s) {
  std::optional<std::int64_t> n =
      to_number(s, 0, std::numeric_limits<std::int64_t>::max());
  return n ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(*n))
           : std::nullopt;
}

// A 64-bit value (a sum, a device, an inode) as sixteen hexadecimal digits.
std::string hex(std::uint64_t v) {
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
  return out;
}

std::optional<std::uint64_t> from_hex(std::string_view s) {
  if (s.size() != 16)
    return std::nullopt;
  // Each half fits the number parser's range.
  constexpr std::int64_t half = 0xffffffff;
  std::optional<std::int64_t> high = to_number(s.substr(0, 8), 0, half, nullptr,
                                               16),
                              low =
                                  to_number(s.substr(8), 0, half, nullptr, 16);
  if (!high || !low)
    return std::nullopt;
  return static_cast<std::uint64_t>(*high) << 32 |
         static_cast<std::uint64_t>(*low);
}

// The two values of "A B", each as hex() writes it.
std::optional<std::pair<std::uint64_t, std::uint64_t>>
two_hex(std::string_view s) {
  std::size_t blank = s.find(' ');
  if (blank == std::string_view::npos)
    return std::nullopt;
  auto a = from_hex(s.substr(0, blank));
  auto b = from_hex(s.substr(blank + 1));
  if (!a || !b)
    return std::nullopt;
  return std::pair{*a, *b};
}

// Reads one header line ("key value") into h; false when it is none.
bool take_line(std::string_view key, std::string_view value,
               journal_header &h) {
  if (key == "kind") {
    for (auto [k, name] : kinds)
      if (value == name) {
        h.kind = k;
        return true;
      }
    return false;
  }
  if (key == "file") {
    std::optional<std::string> path = unescaped(value);
    if (!path)
      return false;
    h.files.push_back({*path, 0, 0});
    return true;
  }
  if (key == "id") {
    auto id = two_hex(value);
    if (!id || h.files.empty())
      return false;
    h.files.back().device = id->first;
    h.files.back().inode = id->second;
    return true;
  }
  if (key == "before" || key == "length") {
    auto n = number(value);
    (key == "before" ? h.before : h.length) =
        static_cast<std::int64_t>(n.value_or(0));
    return n.has_value();
  }
  if (key == "sign") {
    h.sign = value == "-" ? '-' : '+';
    return value == "+" || value == "-";
  }
  if (key == "node" || key == "hub") {
    (key == "node" ? h.node : h.hub) = std::string(value);
    return true;
  }
  return false;
}

} // namespace

void record_sum::add(std::string_view bytes) {
  for (char c : bytes) {
    sum_ ^= static_cast<unsigned char>(c);
    sum_ *= 1099511628211ull;
  }
}

std::string header_bytes(const journal_header &h) {
  std::string out(record_magic);
  for (auto [k, name] : kinds)
    if (k == h.kind)
      out += "kind " + std::string(name) + "\n";
  for (const journal_file &f : h.files) {
    out += "file " + escaped(f.path) + "\n";
    out += "id " + hex(f.device) + " " + hex(f.inode) + "\n";
  }
  if (h.kind == record_kind::append) {
    out += "before " + std::to_string(h.before) + "\n";
    out += "length " + std::to_string(h.length) + "\n";
  }
  if (h.kind == record_kind::request) {
    out += std::string("sign ") + h.sign + "\n";
    out += "node " + h.node + "\nhub " + h.hub + "\n";
  }
  return out + "\n";
}

std::string trailer_bytes(std::uint64_t length, std::uint64_t sum) {
  return "\nend " + std::to_string(length) + " " + hex(sum) + "\n";
}

std::optional<read_header_result> read_header(std::string_view start) {
  if (!start.starts_with(record_magic))
    return std::nullopt;
  read_header_result r;
  std::size_t at = record_magic.size();
  for (;;) {
    std::size_t nl = start.find('\n', at);
    if (nl == std::string_view::npos)
      return std::nullopt;
    std::string_view line = start.substr(at, nl - at);
    at = nl + 1;
    if (line.empty())
      break;
    std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos ||
        !take_line(line.substr(0, blank), line.substr(blank + 1), r.header))
      return std::nullopt;
  }
  r.data_at = at;
  return r;
}

std::optional<read_trailer_result> read_trailer(std::string_view end) {
  if (end.empty() || end.back() != '\n')
    return std::nullopt;
  std::size_t start = end.rfind("\nend ", end.size() - 1);
  if (start == std::string_view::npos)
    return std::nullopt;
  std::string_view words = end.substr(start + 5, end.size() - start - 6);
  std::size_t blank = words.find(' ');
  if (blank == std::string_view::npos)
    return std::nullopt;
  auto length = number(words.substr(0, blank));
  auto sum = from_hex(words.substr(blank + 1));
  if (!length || !sum)
    return std::nullopt;
  return read_trailer_result{*length, *sum, end.size() - start};
}

std::vector<std::string> data_tags(std::string_view data) {
  std::vector<std::string> tags;
  while (!data.empty()) {
    std::size_t nl = std::min(data.find('\n'), data.size());
    if (nl > 0)
      tags.emplace_back(data.substr(0, nl));
    data.remove_prefix(std::min(nl + 1, data.size()));
  }
  return tags;
}

namespace {

// The file's pieces lie between its 4 KiB boundaries.
constexpr std::int64_t page = 4096;

std::int64_t piece_end(std::int64_t at) { return (at / page + 1) * page; }

} // namespace

void piece_sums::add(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(
        piece_end(at_) - at_, static_cast<std::int64_t>(bytes.size())));
    piece_.add(bytes.substr(0, n));
    open_ = true;
    at_ += static_cast<std::int64_t>(n);
    length_ += static_cast<std::int64_t>(n);
    bytes.remove_prefix(n);
    if (at_ % page == 0) {
      sums_.push_back(piece_.value());
      piece_ = {};
      open_ = false;
    }
  }
}

std::vector<std::uint64_t> piece_sums::finish() {
  if (open_)
    sums_.push_back(piece_.value());
  open_ = false;
  return sums_;
}

std::string sums_bytes(const std::vector<std::uint64_t> &sums) {
  std::string out;
  out.reserve(sums.size() * 17);
  for (std::uint64_t v : sums)
    out += hex(v) + "\n";
  return out;
}

std::optional<std::vector<std::uint64_t>> read_sums(std::string_view data) {
  std::vector<std::uint64_t> sums;
  for (const std::string &line : data_tags(data)) {
    std::optional<std::uint64_t> v = from_hex(line);
    if (!v)
      return std::nullopt;
    sums.push_back(*v);
  }
  return sums;
}

tail_verdict judge_tail(std::int64_t before, std::int64_t length,
                        const std::vector<std::uint64_t> &sums,
                        std::int64_t size, const read_bytes &file) {
  if (size < before)
    return {tail_kind::shorter, size};
  if (size == before)
    return {tail_kind::none, 0};
  std::int64_t end = before + length;
  // The first piece that the file does not hold whole, and where it starts.
  std::int64_t at = before;
  for (std::size_t i = 0; i < sums.size() && at < end; ++i) {
    std::int64_t next = std::min(piece_end(at), end);
    if (size < next)
      break;
    record_sum sum;
    sum.add(file(at, static_cast<std::size_t>(next - at)));
    if (sum.value() != sums[i])
      break;
    at = next;
  }
  if (at == end)
    return {tail_kind::whole, 0};
  if (at == size)
    return {tail_kind::torn, 0};
  // What a power loss leaves: the rest of the tail zero-filled.
  bool zeros = size <= end;
  for (std::int64_t from = at; zeros && from < size;) {
    std::string bytes = file(
        from,
        static_cast<std::size_t>(std::min<std::int64_t>(65536, size - from)));
    zeros = !bytes.empty() && std::all_of(bytes.begin(), bytes.end(),
                                          [](char c) { return c == '\0'; });
    from += static_cast<std::int64_t>(bytes.size());
  }
  if (zeros)
    return {tail_kind::torn, 0};
  return {tail_kind::changed, at};
}

} // namespace tollivan
