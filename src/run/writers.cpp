// Writing a run's areas: each file gets its areas' bytes from the builder
// of its kind, in one append, and remembers what it now defines. The areas
// come one at a time from their list, and their bytes go out a piece at a
// time: built once for the journal's record and once more for the file.
#include "run/writers.h"

#include "areasbbs/areas_bbs.h"
#include "console/console.h"
#include "husky/husky.h"
#include "maximus/area_file.h"
#include "platform/platform.h"
#include "run/dry_run.h"
#include "run/files.h"
#include "run/journal.h"
#include "squish/squish_cfg.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_set>

namespace tollivan {

namespace {

// The bytes of an append go out in writes of about this many, each ending
// at one of the file's 4 KiB boundaries, where a write that a signal or a
// power loss cuts short ends too: the journal tells such a start of the
// append by the sums of those pieces.
constexpr std::size_t piece_size = 1 << 20;
constexpr std::int64_t page = 4096;
// How often an append goes to a file that another program renamed over the
// one it was written to, before it fails.
constexpr int write_tries = 4;
// How long an append waits for a lock file that another program holds.
constexpr int lock_wait_ms = 60000;
constexpr int lock_poll_ms = 100;
// The echoes left out that are named one by one; the rest are counted.
constexpr std::size_t named_left_out = 10;

// The text in the file's line end: each line feed as CR LF when `crlf`.
void append_in(std::string &out, std::string_view text, bool crlf) {
  if (!crlf) {
    out += text;
    return;
  }
  for (std::size_t nl; (nl = text.find('\n')) != std::string_view::npos;) {
    out.append(text.substr(0, nl));
    out += "\r\n";
    text.remove_prefix(nl + 1);
  }
  out.append(text);
}

std::size_t count_of(const std::vector<bool> &v) {
  return static_cast<std::size_t>(std::count(v.begin(), v.end(), true));
}

// True when the blocks of the areas went to the area control file; else
// says that `file` (the tosser's) is not told of them.
bool announced(std::string_view file) {
  if (block_written)
    return true;
  console_write(" Not announced to ");
  console_write(shown_name(file));
  console_write(": the area block was not written\n");
  return false;
}

// Whether the name still stands for the file `id`.
bool still_named(const std::string &path, const file_id &id) {
  result<file_id> named = id_of_name(path);
  return named && *named == id;
}

// Takes the lock file `path`, waiting a while, and saying so, when another
// program holds it.
failure take_lock(lock_file &held, const std::string &path) {
  failure why = held.take(path);
  if (!why.is(sys_error::busy))
    return why;
  console_write(" Waiting for " + shown_name(path) +
                ", which another program holds\n");
  console_show_now();
  for (int waited = 0; waited < lock_wait_ms; waited += lock_poll_ms) {
    pause_for(lock_poll_ms);
    why = held.take(path);
    if (!why.is(sys_error::busy))
      return why;
  }
  return failure::because(shown_name(path) + " is still held by another " +
                          "program");
}

// One append job at work: which areas are still to go out, and what has
// become of each.
class appender {
public:
  explicit appender(const append_job &job)
      : job_(job), areas_(*job.areas),
        todo_(areas_.count), w_{false, std::vector<bool>(areas_.count),
                                std::vector<bool>(areas_.count)} {
    for (std::size_t i = 0; i < areas_.count; ++i)
      todo_[i] = !areas_.wanted || areas_.wanted(i);
  }

  written run() {
    if (count_of(todo_) == 0)
      return w_;
    if (dry_run)
      return noted();
    lock_file held;
    if (!job_.lock.empty())
      if (failure why = take_lock(held, job_.lock))
        return fail(why.text());
    for (int tries = 1;; ++tries) {
      result<append_file> file = open_append(job_.name);
      if (!file)
        return fail(file.error().text());
      if (!once(*file))
        return w_;
      if (tries == write_tries)
        return fail("another program replaced the file " +
                    std::to_string(tries) + " times while Tollivan wrote it");
    }
  }

private:
  // A dry run: the entries as they would go out, noted for the report.
  written noted() {
    result<std::string> target = write_target(job_.name);
    if (!target)
      return fail(target.error().text());
    if (job_.husky)
      append_in(
          prefix_,
          std::string(static_cast<std::size_t>(job_.file->husky.target_breaks),
                      '\n'),
          job_.crlf);
    std::string bytes;
    pieces([&](std::string_view piece) {
      bytes += piece;
      return failure();
    });
    if (count_of(todo_) == 0)
      return w_;
    progress();
    pending_append(job_.name, *target, bytes);
    console_write(" Not written (dry run)\n");
    went_out();
    return w_;
  }

  // The entries still to go out went out.
  void went_out() {
    for (std::size_t i = 0; i < areas_.count; ++i)
      if (todo_[i])
        w_.out[i] = true;
    if (job_.husky)
      job_.file->husky.target_breaks = 0;
  }

  // The progress line, once.
  void progress() {
    if (progress_shown_)
      return;
    progress_shown_ = true;
    std::string n = areas_count(count_of(todo_));
    console_write("Writing ");
    console_write(job_.listed ? n : "input");
    console_write(" to ");
    console_write(shown_name(job_.name));
    console_write("...");
  }

  written fail(const std::string &why, bool left_in = false) {
    progress();
    write_failed = true;
    w_.failed = true;
    std::fill(w_.out.begin(), w_.out.end(), false);
    console_write(" Failed: ");
    console_write(why);
    console_write("\n");
    if (left_in) {
      console_write(" The ");
      console_write(job_.listed ? "text of " + areas_count(count_of(todo_))
                                : std::string(job_.one));
      console_write(" is in ");
      console_write(shown_name(job_.name));
      console_write("; look at it before you run again\n");
    }
    return w_;
  }

  // The entries still to go out, a piece at a time, after the prefix; an
  // area that has no entry is none of them.
  failure pieces(const std::function<failure(std::string_view)> &each) {
    std::string piece;
    piece.reserve(piece_size + 2 * page);
    std::int64_t at = start_; // where the piece goes in the file
    bool first = true;
    for (std::size_t i = 0; i < areas_.count; ++i) {
      if (!todo_[i])
        continue;
      std::string e = job_.entry(areas_.at(i));
      if (e.empty()) {
        todo_[i] = false;
        continue;
      }
      if (first)
        piece += prefix_;
      first = false;
      append_in(piece, e, job_.crlf);
      if (piece.size() >= piece_size) {
        std::size_t over = static_cast<std::size_t>(
            (at + static_cast<std::int64_t>(piece.size())) % page);
        if (failure why =
                each(std::string_view(piece).substr(0, piece.size() - over)))
          return why;
        at += static_cast<std::int64_t>(piece.size() - over);
        piece.erase(0, piece.size() - over);
      }
    }
    return piece.empty() ? failure() : each(piece);
  }

  // Leaves out the areas whose tags another program has defined meanwhile;
  // those this run wrote to a file that another program then copied are
  // in it already.
  void leave_out(const std::vector<std::string> &found) {
    if (found.empty())
      return;
    std::unordered_set<std::string> tags(found.begin(), found.end());
    std::vector<std::string> named;
    for (std::size_t i = 0; i < areas_.count; ++i) {
      if (!todo_[i])
        continue;
      std::string tag = areas_.at(i).values.msgname.str();
      if (!tags.contains(tag))
        continue;
      todo_[i] = false;
      if (carried_.contains(tag)) {
        w_.out[i] = true;
        copied_ = true;
        continue;
      }
      w_.elsewhere[i] = true;
      named.push_back(tag);
    }
    for (std::size_t i = 0; i < std::min(named.size(), named_left_out); ++i)
      console_write(" Note: " + named[i] +
                    " was defined meanwhile by another program; it is left "
                    "out\n");
    if (named.size() > named_left_out)
      console_write(" Note: " + grouped(named.size() - named_left_out) +
                    " more echoes were defined meanwhile by another program; "
                    "they are left out\n");
  }

  // One append to the file opened; false once it has ended (done or
  // failed, and said so), true when the file has been replaced and the
  // append is to go to the file that now has the name.
  bool once(const append_file &file) {
    int fd = file.fd;
    auto closed = [&](bool again) {
      unlock_append(fd);
      close_file(fd);
      return again;
    };
    if (failure why = lock_append(fd)) {
      close_file(fd);
      fail(why.text());
      return false;
    }
    result<file_state> st = state_of(fd);
    if (!st) {
      closed(false);
      fail(st.error().text());
      return false;
    }
    if (!still_named(file.path, st->id))
      return closed(true);
    if (!still_to_go(fd, file.path, *st))
      return closed(false);

    append_record record;
    std::uint64_t length = 0;
    if (failure why = record.begin(
            file.path, *st, [&](const auto &each) { return pieces(each); },
            length)) {
      closed(false);
      fail("can't record it in the journal: " + why.text());
      return false;
    }
    if (count_of(todo_) == 0) {
      record.end();
      return closed(false);
    }
    progress();
    if (!put(fd, *st, length, record)) {
      closed(false);
      return false;
    }
    if (!still_named(file.path, st->id)) {
      taken_back(fd, *st, length);
      record.end();
      return closed(true);
    }
    record.end();
    now_appended(*job_.file, file.path,
                 {st->id, st->size + static_cast<std::int64_t>(length)});
    unlock_append(fd);
    // A close that fails after a whole append: the bytes are on disk, so
    // they are taken out again rather than left for a second run to repeat.
    if (failure why = close_file(fd)) {
      bool left_in = !take_back(fd, file.path, st->size, length);
      fail(why.text(), left_in);
      return false;
    }
    went_out();
    console_write(" Done!\n");
    return false;
  }

  // Under the lock: leaves out what another program defined meanwhile, and
  // gets the line ends the entries need first; false when nothing is left
  // to go out.
  bool still_to_go(int fd, const std::string &path, const file_state &st) {
    leave_out(defined_meanwhile(*job_.file, path, st));
    if (count_of(todo_) == 0) {
      // What went to the file renamed over is in the one that has the name.
      if (copied_) {
        progress();
        console_write(" Done!\n");
      }
      return false;
    }
    start_ = st.size;
    prefix_.clear();
    if (job_.husky) {
      std::int64_t from = std::max<std::int64_t>(0, st.size - 8);
      result<std::string> tail =
          read_at(fd, from, static_cast<std::size_t>(st.size - from));
      append_in(prefix_,
                std::string(static_cast<std::size_t>(husky_line_breaks(
                                tail ? *tail : std::string())),
                            '\n'),
                job_.crlf);
    }
    return true;
  }

  // Writes the entries of `length` bytes at the end of the file `st` was,
  // and flushes them; false when they did not go out whole, and then they
  // are cut off again (and the journal's record let go) when the file holds
  // exactly the old bytes and theirs: a program that appended without the
  // lock keeps its bytes, and what could not be cut off stays in the
  // journal for the next run.
  bool put(int fd, const file_state &st, std::uint64_t length,
           append_record &record) {
    std::uint64_t out = 0;
    bool cut_short = false;
    failure wrote = pieces([&](std::string_view piece) -> failure {
      result<std::size_t> n = write_end(fd, piece);
      if (!n)
        return n.error();
      out += *n;
      cut_short = *n < piece.size();
      return cut_short ? failure::because("short") : failure();
    });
    if (!wrote)
      wrote = flush_file(fd);
    if (!wrote)
      return true;
    std::string why = cut_short ? "wrote " + std::to_string(out) + " of " +
                                      std::to_string(length) + " bytes"
                                : wrote.text();
    result<file_state> now = state_of(fd);
    bool back = out == 0;
    if (out > 0 && now &&
        now->size == st.size + static_cast<std::int64_t>(out)) {
      if (failure cut = cut_file(fd, st.size))
        why += "; cutting it back failed: " + cut.text();
      else
        back = !flush_file(fd);
    }
    if (back)
      record.end();
    fail(why);
    return false;
  }

  // Another program renamed a file over the one written to: what this
  // append added to the old file is taken out again, while it is still
  // exactly there, and its tags are known to be this run's when the file
  // that has the name holds them (a copy made after the append).
  void taken_back(int fd, const file_state &st, std::uint64_t length) {
    result<file_state> now = state_of(fd);
    if (now && now->size == st.size + static_cast<std::int64_t>(length) &&
        !cut_file(fd, st.size))
      flush_file(fd);
    for (std::size_t i = 0; i < areas_.count; ++i)
      if (todo_[i])
        carried_.insert(areas_.at(i).values.msgname.str());
    console_write(" Taken back: another program replaced the file "
                  "meanwhile\n");
    progress_shown_ = false;
  }

  const append_job &job_;
  const area_list &areas_;
  std::vector<bool> todo_; // still to go out
  written w_;
  std::unordered_set<std::string> carried_; // written to a replaced file
  std::string prefix_;                      // line ends before the first entry
  std::int64_t start_ = 0;                  // where the entries go in the file
  bool copied_ = false; // some are in it by a copy of the file
  bool progress_shown_ = false;
};

// Appends the lines `line` gives for the areas to the tosser file `name`.
written append_lines(const std::string &name, file_kind kind,
                     const area_list &areas, bool listed,
                     std::string (*line)(const area_def &)) {
  known_file &f = known_as(name, kind);
  if (!announced(name))
    return {true, std::vector<bool>(areas.count),
            std::vector<bool>(areas.count)};
  written w = append_to_file(
      {name, &f, f.crlf, &areas, line, "line", listed, "", false});
  for (std::size_t i = 0; i < areas.count; ++i)
    if (w.out[i])
      f.tags.added.insert(areas.at(i).values.msgname.str());
  return w;
}

} // namespace

area_list one_area(const area_def &a) {
  return {1, [&a](std::size_t) { return a; }, nullptr};
}

written append_to_file(const append_job &job) { return appender(job).run(); }

written write_blocks(const std::string &name, const area_list &areas,
                     bool listed) {
  known_file &ctl = known_as(name, file_kind::area_control);
  console_write("\n\n");
  written w =
      append_to_file({name, &ctl, ctl.crlf, &areas,
                      [&](const area_def &a) { return block_for(a, ctl); },
                      "block", listed, "", false});
  block_written = !w.failed;
  for (std::size_t i = 0; i < areas.count; ++i) {
    if (!w.out[i])
      continue;
    area_def a = areas.at(i);
    ctl.tags.added.insert(a.values.msgname.str());
    ctl.names.added.insert(block_name(a.values.areaname, ctl));
  }
  return w;
}

written write_echoarea_lines(const std::string &name, const area_list &areas,
                             bool listed) {
  return append_lines(name, file_kind::squish_cfg, areas, listed,
                      echoarea_line);
}

written write_areas_lines(const std::string &name, const area_list &areas,
                          bool listed) {
  return append_lines(name, file_kind::areas_bbs, areas, listed, areas_line);
}

written write_husky_lines(const std::string &name, const area_list &areas,
                          bool listed) {
  known_file &f = known_as(name, file_kind::husky);
  std::string target = f.husky.target.empty() ? name : f.husky.target;
  if (!announced(target))
    return {true, std::vector<bool>(areas.count),
            std::vector<bool>(areas.count)};
  // An area that fidoconfig cannot take gets no line.
  written w =
      append_to_file({target, &f, f.husky.target_crlf, &areas,
                      [&](const area_def &a) { return husky_line(a, f).line; },
                      "line", listed, f.husky.lock_file, true});
  for (std::size_t i = 0; i < areas.count; ++i)
    if (w.out[i])
      f.tags.added.insert(areas.at(i).values.msgname.str());
  return w;
}

std::string areas_count(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " area" : " areas");
}

} // namespace tollivan
