// The run journal in the state folder: each record a file named
// "journal-KIND-RANDOM", held by its run while that run lives; a record set
// aside after it was reported is renamed "aside-KIND-RANDOM" and never read
// again.
#include "run/journal.h"

#include "console/console.h"
#include "model/address.h"
#include "model/text.h"

#include <algorithm>
#include <optional>
#include <random>

namespace tollivan {

namespace {

constexpr std::size_t piece = 1 << 20;

std::string_view kind_name(record_kind k) {
  switch (k) {
  case record_kind::append:
    return "append";
  case record_kind::run:
    return "run";
  case record_kind::request:
    break;
  }
  return "request";
}

std::string random_part() {
  static std::mt19937_64 pick{std::random_device{}()};
  static constexpr char digits[] = "0123456789abcdef";
  std::uint64_t v = pick();
  std::string out;
  for (int i = 0; i < 16; ++i, v >>= 4)
    out += digits[v & 15];
  return out;
}

// Writes a whole record into the new file `r`: the header, the data that
// `data` gives and the trailer, flushed to disk, with its name unless
// `alone` is false (the caller flushes the folder once for several).
// `length` gets the length of the data.
failure write_record(held_file &r, const journal_header &h,
                     const text_source &data, std::uint64_t &length,
                     bool alone) {
  record_sum sum;
  std::string head = header_bytes(h);
  sum.add(head);
  if (failure why = r.write(head))
    return why;
  length = 0;
  if (failure why = data([&](std::string_view bytes) {
        sum.add(bytes);
        length += bytes.size();
        return r.write(bytes);
      }))
    return why;
  std::string tail = trailer_bytes(length, sum.value());
  if (failure why = r.write(tail))
    return why;
  return r.flush(alone);
}

// A new record of the kind, written whole in the state folder; when
// `folder_of` is given, it gets the folder's name, which the caller flushes
// once the records it makes together are written.
failure new_record(held_file &r, const journal_header &h,
                   const text_source &data, std::uint64_t &length,
                   std::string *folder_of = nullptr) {
  result<std::string> folder = state_folder(true);
  if (!folder)
    return folder.error();
  if (folder_of)
    *folder_of = *folder;
  for (int tries = 0;; ++tries) {
    std::string name = *folder + "journal-" + std::string(kind_name(h.kind)) +
                       "-" + random_part();
    failure why = r.create(name);
    if (!why)
      break;
    if (!why.is(sys_error::exists) || tries == 100)
      return why;
  }
  if (failure why = write_record(r, h, data, length, !folder_of)) {
    r.remove();
    return why;
  }
  return {};
}

// The tags as a record's data, one a line.
text_source tag_lines(const std::vector<std::string> &tags, std::size_t from,
                      std::size_t count) {
  return [&tags, from, count](const auto &each) -> failure {
    std::string out;
    for (std::size_t i = from; i < from + count && i < tags.size(); ++i) {
      out += tags[i] + "\n";
      if (out.size() >= piece) {
        if (failure why = each(out))
          return why;
        out.clear();
      }
    }
    return out.empty() ? failure() : each(out);
  };
}

// A record read back whole and found sound.
struct loaded {
  journal_header header;
  std::int64_t data_at = 0;
  std::uint64_t length = 0;
};

// The record held in `r`, when it is whole: its header and trailer read and
// the sum of all of it as the trailer gives it.
std::optional<loaded> load(const held_file &r) {
  result<std::int64_t> size = r.size();
  if (!size)
    return std::nullopt;
  result<std::string> start = r.read(0, 65536);
  std::int64_t tail_at =
      std::max<std::int64_t>(0, *size - static_cast<std::int64_t>(trailer_max));
  result<std::string> end = r.read(tail_at, trailer_max);
  if (!start || !end)
    return std::nullopt;
  std::optional<read_header_result> head = read_header(*start);
  std::optional<read_trailer_result> tail = read_trailer(*end);
  if (!head || !tail)
    return std::nullopt;
  std::int64_t summed = *size - static_cast<std::int64_t>(tail->size);
  if (static_cast<std::int64_t>(head->data_at + tail->length) != summed)
    return std::nullopt;
  record_sum sum;
  for (std::int64_t at = 0; at < summed;) {
    result<std::string> bytes = r.read(
        at,
        static_cast<std::size_t>(std::min<std::int64_t>(piece, summed - at)));
    if (!bytes || bytes->empty())
      return std::nullopt;
    sum.add(*bytes);
    at += static_cast<std::int64_t>(bytes->size());
  }
  if (sum.value() != tail->sum)
    return std::nullopt;
  return loaded{head->header, static_cast<std::int64_t>(head->data_at),
                tail->length};
}

// All of a record's data (the tags of a run or a request).
std::string data_of(const held_file &r, const loaded &l) {
  result<std::string> bytes =
      r.read(l.data_at, static_cast<std::size_t>(l.length));
  return bytes ? *bytes : std::string();
}

// Calls each() with every sound record of the kind that no running program
// holds, taken (the caller may keep it by moving it). A torn one of this
// program's, which describes nothing that began (its work starts only once
// it is whole), is removed when `tidy`, else passed over; a file that is no
// record of this program's is left alone.
void each_ended(record_kind kind, bool tidy,
                const std::function<void(held_file &, const loaded &)> &each) {
  result<std::string> folder = state_folder(false);
  if (!folder)
    return;
  std::string prefix = "journal-" + std::string(kind_name(kind)) + "-";
  std::vector<std::string> names;
  list_dir(*folder, [&](std::string_view name) {
    if (name.starts_with(prefix))
      names.emplace_back(name);
    return true;
  });
  std::sort(names.begin(), names.end());
  for (const std::string &name : names) {
    held_file r;
    if (r.take(*folder + name))
      continue;
    std::optional<loaded> l = load(r);
    if (!l || l->header.kind != kind) {
      result<std::string> start = r.read(0, record_magic.size());
      if (tidy && !l && start && *start == record_magic)
        r.remove();
      continue;
    }
    each(r, *l);
  }
}

// Whether the record's file is the file `path`: the same identity, or the
// same absolute path.
bool same_file(const journal_file &recorded, const std::string &path) {
  result<file_id> id = id_of_name(path);
  if (id && id->device == recorded.device && id->inode == recorded.inode)
    return true;
  return absolute_path(path) == recorded.path;
}

journal_file file_of(const run_file &f) {
  result<file_id> id = id_of_name(f.path);
  return {absolute_path(f.path), id ? id->device : 0, id ? id->inode : 0};
}

void note(const std::string &text) {
  console_write(" Note: ");
  console_write(text);
  console_write("\n");
}

// The record set aside: reported once, never read again.
void set_aside(held_file &r) {
  std::string path = r.path();
  std::size_t leaf = leaf_start(path);
  std::string to = path.substr(0, leaf) + "aside-" +
                   path.substr(leaf + std::string_view("journal-").size());
  if (r.rename(to))
    r.remove();
  r.close();
}

failure cut_and_flush(int fd, std::int64_t size) {
  failure why = cut_file(fd, size);
  return why ? why : flush_file(fd);
}

// Repairs the file `f` from the append record `l`, under the file's append
// lock.
repair_result repair_one(held_file &r, const loaded &l, const run_file &f) {
  const journal_file &rec = l.header.files.front();
  std::string shown = shown_name(f.name);
  std::string after = "an interrupted run was writing to " + shown +
                      " after byte " + std::to_string(l.header.before) + "; ";
  auto changed = [&](const std::string &what) {
    note(after + what + ", so it is left as it is: look at it");
    set_aside(r);
    return repair_result{false, false};
  };
  std::optional<std::vector<std::uint64_t>> read = read_sums(data_of(r, l));
  if (!read)
    return {true, false}; // no record this program wrote: passed over
  const std::vector<std::uint64_t> &sums = *read;
  result<file_id> named = id_of_name(f.path);
  // Nothing is left to repair in a file that is gone.
  if (!named && named.error().is(sys_error::missing)) {
    r.remove();
    return {true, false};
  }
  if (!named)
    return changed("it cannot be looked at (" + named.error().text() + ")");
  if (named->device != rec.device || named->inode != rec.inode)
    return changed("it has been replaced since");
  result<append_file> file = open_append(f.name);
  if (!file)
    return changed("it cannot be opened (" + file.error().text() + ")");
  int fd = file->fd;
  repair_result done;
  if (failure why = lock_append(fd)) {
    done = changed("it cannot be locked (" + why.text() + ")");
  } else if (result<file_state> st = state_of(fd); !st) {
    done = changed("it cannot be looked at (" + st.error().text() + ")");
  } else {
    tail_verdict v = judge_tail(l.header.before, l.header.length, sums,
                                st->size, [&](std::int64_t at, std::size_t n) {
                                  result<std::string> b = read_at(fd, at, n);
                                  return b ? *b : std::string();
                                });
    switch (v.kind) {
    case tail_kind::none:
    case tail_kind::whole:
      r.remove();
      break;
    case tail_kind::torn:
      if (failure why = cut_and_flush(fd, l.header.before)) {
        note("an interrupted run left " + shown +
             " cut short in an area; taking the partial area out failed: " +
             why.text());
        done.sound = false;
        break;
      }
      note("an interrupted run left " + shown +
           " cut short in an area; the partial area was taken out");
      r.remove();
      done.cut = true;
      break;
    case tail_kind::shorter:
      done = changed("it is only " + std::to_string(v.at) + " bytes long now");
      break;
    case tail_kind::changed:
      done = changed("at byte " + std::to_string(v.at) +
                     " it holds other bytes than that run wrote");
      break;
    }
    unlock_append(fd);
  }
  close_file(fd);
  return done;
}

// Whether two addresses are the same entry's, as fidoconfig compares them.
bool same_address(std::string_view a, std::string_view b) {
  std::optional<fido_address> x = parse_address(a), y = parse_address(b);
  return x && y ? four_d(*x) == four_d(*y) : a == b;
}

} // namespace

std::string journal_problem() {
  result<std::string> folder = state_folder(true);
  if (folder)
    return {};
  return "Can't keep the run journal\n" + folder.error().text() + "\n";
}

failure append_record::begin(const std::string &path, const file_state &st,
                             const text_source &text, std::uint64_t &length) {
  piece_sums sums(st.size);
  if (failure why = text([&](std::string_view bytes) {
        sums.add(bytes);
        return failure();
      }))
    return why;
  journal_header h;
  h.kind = record_kind::append;
  h.files.push_back({absolute_path(path), st.id.device, st.id.inode});
  h.before = st.size;
  h.length = sums.length();
  length = static_cast<std::uint64_t>(h.length);
  std::string data = sums_bytes(sums.finish());
  std::uint64_t written = 0;
  return new_record(
      record_, h, [&](const auto &each) { return each(data); }, written);
}

repair_result repair_interrupted(const std::vector<run_file> &files) {
  repair_result all;
  each_ended(record_kind::append, true, [&](held_file &r, const loaded &l) {
    if (l.header.files.empty())
      return;
    for (const run_file &f : files)
      if (same_file(l.header.files.front(), f.path)) {
        repair_result one = repair_one(r, l, f);
        all.sound = all.sound && one.sound;
        all.cut = all.cut || one.cut;
        return;
      }
  });
  return all;
}

std::vector<std::string> journal_pending() {
  std::vector<std::string> lines;
  each_ended(record_kind::append, false, [&](held_file &, const loaded &l) {
    if (!l.header.files.empty())
      lines.push_back(" Note: an interrupted run left its write to " +
                      shown_name(l.header.files.front().path) +
                      " unfinished; the next run that writes it repairs it");
  });
  each_ended(record_kind::run, false, [&](held_file &r, const loaded &l) {
    std::string files;
    for (std::size_t i = 0; i < l.header.files.size(); ++i)
      files += (i == 0 ? "" : " and ") + shown_name(l.header.files[i].path);
    std::size_t n = data_tags(data_of(r, l)).size();
    lines.push_back(" Note: an interrupted run chose " + grouped(n) +
                    (n == 1 ? " echo" : " echoes") + " for " + files +
                    "; the same run again finishes them");
  });
  each_ended(record_kind::request, false, [&](held_file &r, const loaded &l) {
    std::size_t n = data_tags(data_of(r, l)).size();
    lines.push_back(" Note: " + grouped(n) + (n == 1 ? " echo" : " echoes") +
                    " of an interrupted run are not asked for yet (a request "
                    "from " +
                    l.header.node + " asks for them too)");
  });
  return lines;
}

failure run_record::begin(const std::vector<run_file> &files,
                          const std::vector<std::string> &tags) {
  journal_header h;
  h.kind = record_kind::run;
  for (const run_file &f : files)
    h.files.push_back(file_of(f));
  std::uint64_t length = 0;
  return new_record(record_, h, tag_lines(tags, 0, tags.size()), length);
}

unfinished_runs::unfinished_runs(const std::vector<run_file> &files) {
  each_ended(record_kind::run, true, [&](held_file &r, const loaded &l) {
    bool shares = false, inside = true;
    for (const journal_file &recorded : l.header.files) {
      bool ours =
          std::any_of(files.begin(), files.end(), [&](const run_file &f) {
            return same_file(recorded, f.path);
          });
      shares = shares || ours;
      inside = inside && ours;
    }
    if (!shares)
      return;
    std::vector<std::string> tags = data_tags(data_of(r, l));
    tags_.insert(tags.begin(), tags.end());
    // Only a record whose every file is this run's can be settled by it.
    if (!inside)
      tags.clear();
    chosen_.push_back(std::move(tags));
    records_.push_back(std::move(r));
  });
}

void unfinished_runs::settle(
    const std::function<bool(const std::string &tag)> &done) {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const std::vector<std::string> &tags = chosen_[i];
    if (!tags.empty() && std::all_of(tags.begin(), tags.end(), done))
      records_[i].remove();
    records_[i].close();
  }
}

failure request_records::begin(const request_entry &entry, char sign,
                               const std::vector<std::string> &tags,
                               std::size_t per_message) {
  journal_header h;
  h.kind = record_kind::request;
  h.sign = sign;
  h.node = entry.node;
  h.hub = entry.hub;
  // Each record is on disk before the first message is stored; their
  // names share one flush.
  std::string folder;
  for (std::size_t from = 0; from < tags.size(); from += per_message) {
    held_file &r = records_.emplace_back();
    std::uint64_t length = 0;
    if (failure why = new_record(r, h, tag_lines(tags, from, per_message),
                                 length, &folder)) {
      for (held_file &made : records_)
        made.remove();
      records_.clear();
      return why;
    }
  }
  flush_folder(folder);
  return {};
}

void request_records::stored(std::size_t message) {
  if (message < records_.size())
    records_[message].remove();
}

unasked_echoes::unasked_echoes(const request_entry &entry) {
  each_ended(record_kind::request, true, [&](held_file &r, const loaded &l) {
    if (!same_address(l.header.node, entry.node) ||
        !same_address(l.header.hub, entry.hub))
      return;
    std::vector<std::string> tags = data_tags(data_of(r, l));
    if (l.header.sign == '-')
      for (std::string &t : tags)
        t.insert(0, "-");
    lines_.push_back(std::move(tags));
    records_.push_back(std::move(r));
  });
}

std::size_t unasked_echoes::count() const {
  std::size_t n = 0;
  for (const auto &lines : lines_)
    n += lines.size();
  return n;
}

void unasked_echoes::stored(std::size_t i) {
  if (i < records_.size())
    records_[i].remove();
}

} // namespace tollivan
