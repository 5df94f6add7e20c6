// The one place that talks to the operating system: files, directories,
// the terminal, the clock and the standard streams. posix.cpp and
// windows.cpp implement it alike (common.cpp holds what they share);
// everything else in the program reaches the system only through here. Paths
// are UTF-8. An operation that fails says why in what it gives back: a
// `failure`, or a `result` holding either its value or the failure. Nothing
// outside this layer reads or sets errno.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tollivan {

// ---- failures --------------------------------------------------------------

// The failures the program tells apart by kind, whatever the system.
enum class sys_error {
  missing,      // nothing of that name
  not_folder,   // a part of the path is no folder
  is_folder,    // a folder where a file is wanted
  exists,       // the name is taken
  overflow,     // a number past the largest
  bad_argument, // a call the layer does not take
  no_access,    // not allowed
  no_room,      // the layer's own room (pending files) is full
  not_regular,  // a FIFO, a device or a socket where a file is wanted
  unsafe_link,  // a link or a name's case twin that anyone could have put
                // there (see write_target)
  busy,         // another program holds it
};

// Why a call to the system failed: the system's error number (on Windows
// the errno value nearest to its error), or a reason of the program's own.
// A default-made failure is none: `if (failure f = call()) ...` reads as
// "if the call failed".
class failure {
public:
  failure() = default;
  static failure of(sys_error e);
  static failure because(std::string reason);
  // The failure of the call that has just failed here, from errno (for the
  // platform layer itself).
  static failure from_code(int code);

  explicit operator bool() const { return code_ != 0 || !reason_.empty(); }
  bool is(sys_error e) const;
  // What a sysop reads: the system's words for the error, or the reason.
  std::string text() const;

private:
  int code_ = 0;
  std::string reason_;
};

// A value, or the failure that kept the call from giving one.
template <class T> class result {
public:
  result(T value) : v_(std::move(value)) {}
  result(failure f) : v_(std::move(f)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T &operator*() { return std::get<0>(v_); }
  const T &operator*() const { return std::get<0>(v_); }
  T *operator->() { return &std::get<0>(v_); }
  const T *operator->() const { return &std::get<0>(v_); }
  // The failure; none when the call gave its value.
  failure error() const { return ok() ? failure() : std::get<1>(v_); }

private:
  std::variant<T, failure> v_;
};

// ---- the process -----------------------------------------------------------

// The command line's words, program name first, as UTF-8.
std::vector<std::string> program_arguments(int argc, char **argv);

// Standard input, output and error pass bytes unchanged: a line feed never
// becomes CR LF, and a CR LF read is two bytes.
void binary_standard_streams();

// A write past a file-size limit fails (EFBIG, or a short write) instead of
// killing the program, so it is reported like a full disk.
void ignore_file_size_signal();

// The local time now.
std::tm local_now();

// The value of an environment variable; empty when it is not set.
std::string environment(const char *name);

// Ends the program with the status, as a return from main would.
[[noreturn]] void exit_program(int status);

// ---- byte streams ----------------------------------------------------------

// Writes all of data to the descriptor, going on after a short write, an
// interrupted one and an output that is full for now; the failure when the
// rest cannot go out. Safe to call from a signal handler.
failure write_all(int fd, std::string_view data);

// Results of read_some besides a count of bytes.
inline constexpr long read_timeout = -2;     // nothing came within the wait
inline constexpr long read_interrupted = -3; // a signal came first

// Reads what the descriptor has, at most size bytes, waiting at most
// timeout_ms for the first (-1: no limit). 0 at the end of input or on an
// error that ends it. A Windows console gives the characters of the keys
// typed, as UTF-8, and the arrow keys Up and Down, PgUp, PgDn, Home and End
// as the VT100 sequences a terminal sends; its resize is read_interrupted,
// as SIGWINCH is here.
long read_some(int fd, char *buf, std::size_t size, int timeout_ms);

// ---- the terminal ----------------------------------------------------------
//
// A terminal on standard input and output, or on Windows a console, which
// the console layer draws on with VT100 sequences. Whatever the program does
// to it is undone on every way out: a normal exit, Ctrl-C, Ctrl-\, SIGTERM,
// SIGHUP and, on Windows, closing the console window; those end the program
// with status 130 and no temporary file left. While the program is stopped
// (Ctrl-Z) the terminal is as it was found.

// True when the descriptor is a terminal; on Windows a console, as
// GetConsoleMode tells (the C runtime's _isatty says so of NUL too).
bool is_terminal(int fd);

struct terminal_size {
  int cols, rows;
};
// The size of the terminal on the descriptor; nothing when it does not say.
std::optional<terminal_size> size_of_terminal(int fd);

// True when a line feed sent to the terminal on the descriptor moves down
// only, with no carriage return added on the way.
bool bare_line_feed(int fd);

// Sets up the program's ways out that put the terminal back, before
// anything is changed. A resize, or a return from a stop, asks for a redraw.
void guard_terminal();

// What terminal_modes() could set.
struct terminal_set {
  bool keys = false;  // stdin gives every key as typed, without echo
  bool vt100 = false; // stdout takes VT100 sequences and bare line feeds
  bool no_vt = false; // stdout is a console that cannot take VT100 at all
};
// Reads the modes of both before changing either (stdin and stdout are often
// the same terminal), then takes a terminal on stdin into raw mode when
// `keys`, and one on stdout into VT100 output when `draw` (on POSIX with
// bare line feeds; on Windows with UTF-8 in and out).
terminal_set terminal_modes(bool keys, bool draw);

// The bytes that leave the screen clean as the program goes: `reset` on
// every way out while stdout is drawn on, then `below` too (the cursor to a
// line of its own below the form) when a signal ends or stops the program.
// While stdout is plain text, `below` alone when a signal ends it. Each is
// cut to 31 bytes.
void terminal_farewell(std::string_view reset, std::string_view below);

// True, once, after a resize or a return from a stop asked for the whole
// screen to be drawn again.
bool redraw_requested();

// ---- character sets --------------------------------------------------------

// Each byte's character in a code page of one byte a character, as UTF-8,
// by the name the system's converter knows it by (iconv's on POSIX: CP866,
// CP437, CP850, CP1251, KOI8-R, LATIN1 ...; on Windows the same names and
// CPnnn for its code page numbers): empty for a byte that is no character
// of it. The failure when the system knows no such code page, or knows it
// as a character set of more bytes a character (UTF-8, Shift-JIS).
result<std::array<std::string, 256>> code_page_chars(std::string_view name);

// The character set the terminal and standard output use, as the user's
// locale names it (LC_ALL, LC_CTYPE or LANG: "UTF-8", "KOI8-R",
// "ANSI_X3.4-1968" for the C locale); the program's own locale is left as
// it was. On Windows "UTF-8", which the program sets its console to.
std::string terminal_charset();

// ---- names -----------------------------------------------------------------

// The length of the root a path begins with: "/" here; on Windows also a
// drive ("C:", "C:\"), or a UNC share ("\\server\share\"). 0 for a relative
// path.
std::size_t root_length(std::string_view path);

// Where the last component of a path begins: after its last separator, or
// after its root.
std::size_t leaf_start(std::string_view path);

// The characters that separate a path's folders here: "/", and on Windows
// a backslash too.
std::string_view path_separators();

// A file's name as the program's texts show it: as typed on POSIX, where
// letter case tells files apart; in upper case on Windows, as DOS showed
// every name.
std::string shown_name(std::string_view name);

// The current folder's absolute name; the failure when it cannot be told.
result<std::string> current_folder();

// ---- files and directories -------------------------------------------------

// The system's own text line end: CR LF on Windows, a bare LF elsewhere. A
// new file, or one with no line end yet, gets it.
extern const bool native_crlf;

// True where a file's permission bits are what the system checks (POSIX);
// Windows checks the file's access list instead.
extern const bool permission_bits;

enum class path_kind { none, regular, directory, other };

// What a path names, following symbolic links: its kind and permission
// bits, or (kind none) why nothing can be found there.
struct path_info {
  path_kind kind = path_kind::none;
  unsigned mode = 0;
  failure why;
};
path_info look_at(const std::string &path);

// True when a directory entry of that name exists, even a symbolic link to
// nothing.
bool name_exists(const std::string &path);

// The permission bits a new file made with `mode` gets under the process's
// file mode mask.
unsigned masked_mode(unsigned mode);

// Whether the program may write to the file, or for a directory create
// files in it, as the system judges for the user it runs as: the failure
// (not allowed, a read-only file system ...) when it may not. Nothing is
// opened or created.
failure check_writable(const std::string &path);

// The file a name finally stands for: a symbolic link is followed to its
// target, which need not exist yet. The failure when a link cannot be read,
// or after too many links. In a directory that others may write to and
// that is sticky (such as /tmp) only a link owned by the user the program
// runs as or by the directory's owner is followed, as the system itself
// follows links there safely; any other sets `refused` and fails.
result<std::string> final_target(const std::string &path, bool &refused);

// Calls each() with the name of every entry of the directory ("" for the
// current one) until it returns false. The failure when the directory
// cannot be listed to the end.
failure list_dir(const std::string &dir,
                 const std::function<bool(std::string_view)> &each);

// The entry of the directory whose name equals `name` regardless of ASCII
// letter case. The failure `missing` when there is none, or the one that
// kept the directory from being listed.
result<std::string> entry_like(const std::string &dir, std::string_view name);

// The name under which to open a file named `name`: the name itself when a
// file of exactly that name exists or none of any letter case does, else the
// directory's entry whose name differs from it only in letter case. Windows
// finds the file under any case and gives its name as stored. The failure
// when the directory cannot be listed.
result<std::string> find_name(const std::string &name);

// The file that a write to the file named `name` goes to: the name itself,
// or, when no entry of exactly that name exists, the directory's entry
// whose name differs from it only in letter case, with a symbolic link
// followed to its target, which need not exist yet (a new file is made
// there). In a directory that others may write to and that is sticky (such
// as /tmp), where anyone could have put an entry, a link is followed and an
// entry of another letter case is taken only when it is owned by the user
// the program runs as or by the directory's owner: any other gives the
// failure `unsafe_link`. Windows finds the name in any letter case and
// follows no link here. The failure when a directory cannot be listed or a
// link cannot be read.
result<std::string> write_target(const std::string &name);

// ---- appending -------------------------------------------------------------

// A file's identity on its file system (on Windows its volume and file
// index): two names stand for the same file when their ids are equal.
struct file_id {
  std::uint64_t device = 0, inode = 0;
  friend bool operator==(const file_id &, const file_id &) = default;
};

// What an open file is now: its identity and its length.
struct file_state {
  file_id id;
  std::int64_t size = 0;
};
result<file_state> state_of(int fd);

// The identity of the file a name stands for, links followed; the failure
// `missing` when nothing is there.
result<file_id> id_of_name(const std::string &path);

// The path from the root: a relative one follows the current folder.
std::string absolute_path(const std::string &path);

// A file opened for appending: its descriptor and the file it is, links
// followed (what take_back opens again).
struct append_file {
  int fd = -1;
  std::string path;
};

// Opens the regular file that write_target(name) finds for appending (and
// reading what others appended), creating it when missing, without waiting
// for anything (a FIFO would otherwise hold the run until a reader comes).
// The file opened is the one found, compared by device and inode, and no
// link is followed on the way: an entry put in its place in between is
// found again, by the same rule, a few times before the open fails. The
// failure (`not_regular` for a FIFO, a device or a socket, which is not
// written; `unsafe_link` as for write_target).
result<append_file> open_append(const std::string &name);

// An append goes out under an exclusive lock that every copy of the
// program takes around its append, in one or more writes at the file's
// end, and is flushed to disk before the lock is let go:
//
//   lock_append(fd); ... write_end(fd, piece) ... flush_file(fd);
//   unlock_append(fd);
//
// Waits for the lock; the failure when it cannot be had.
failure lock_append(int fd);
void unlock_append(int fd);
// Writes `data` at the end of the file in one write: how many bytes went
// out (fewer than all at a file-size limit or a full disk), or the failure
// when none could.
result<std::size_t> write_end(int fd, std::string_view data);
// Flushes what was written to disk.
failure flush_file(int fd);
// Cuts the file back to `size` bytes (flush_file puts that on disk).
failure cut_file(int fd, std::int64_t size);
// Reads at most `n` bytes of the file from `offset`: fewer at its end.
result<std::string> read_at(int fd, std::int64_t offset, std::size_t n);

// Cuts an append off the file `path` again after its descriptor `fd` failed
// to close: through `fd` where the failed close left it open (and locked),
// else through the file opened once more and locked again; the file is cut
// back to `before` and flushed only when it is exactly `before` plus `added`
// bytes long. False when it was not.
bool take_back(int fd, const std::string &path, std::int64_t before,
               std::size_t added);

// Closes a descriptor; the failure when the close fails.
failure close_file(int fd);

// Waits `ms` milliseconds.
void pause_for(int ms);

// ---- the user's own state --------------------------------------------------

// The folder where Tollivan keeps what must outlive a run (its journal):
// $XDG_STATE_HOME/tollivan, else ~/.local/state/tollivan; on Windows
// %LOCALAPPDATA%\tollivan (under %XDG_STATE_HOME% when that is set). It
// is made, with the folders above it that are
// missing, readable by the user alone (0700), when `make` and it is not
// there. Given closed with its separator; the failure when it is not there
// (`missing`), cannot be made, or is not the user's own: a link, or a
// folder of another user (`no_access`).
result<std::string> state_folder(bool make);

// A file of the state folder that the run holding it keeps locked, so that
// another run knows whether the program that wrote it still runs. It is
// made exclusively, readable and writable by the user alone (0600), never
// through a link; another run takes it only when it is a regular file of
// the user's own and no running program holds it. Closing it lets the lock
// go.
class held_file {
public:
  held_file() = default;
  held_file(const held_file &) = delete;
  held_file &operator=(const held_file &) = delete;
  held_file(held_file &&other) noexcept;
  held_file &operator=(held_file &&other) noexcept;
  ~held_file();

  // Makes the file `path`, which must not exist (`exists` when it does).
  failure create(const std::string &path);
  // Opens the existing file `path` and holds it: the failure `busy` while
  // another program holds it, `no_access` when it is a link or not the
  // user's own.
  failure take(const std::string &path);
  // Writes all of `data` at its end.
  failure write(std::string_view data);
  // Flushes the file to disk, and its name in its folder unless records
  // made together share one flush_folder() after the last.
  failure flush(bool name_too = true);
  result<std::int64_t> size() const;
  result<std::string> read(std::int64_t offset, std::size_t n) const;
  // Gives it the name `to` in its folder, which must not be taken.
  failure rename(const std::string &to);
  // Removes the name, then closes the file.
  void remove();
  void close();
  bool is_open() const { return file_ != -1; }
  const std::string &path() const { return path_; }

private:
  std::intptr_t file_ = -1;
  std::string path_;
};

// A lock file as the Husky tosser takes one (its LockFile): the file made
// exclusively while the program holds it, with the program's process
// number in it, and removed when it lets it go, also on every way out that
// can be caught. A file left by a process that no longer runs is taken over.
class lock_file {
public:
  lock_file() = default;
  lock_file(const lock_file &) = delete;
  lock_file &operator=(const lock_file &) = delete;
  ~lock_file() { release(); }

  // Makes the file `path`: the failure `busy` while another program holds
  // it.
  failure take(const std::string &path);
  void release();

private:
  std::string path_; // empty while none is held
};

// ---- reading a text file ---------------------------------------------------

// Reads a regular file line by line, or piece by piece, in bounded memory.
//
//   text_reader r;
//   if (r.open(name) && r.regular())
//     for (std::string line; r.next(line, 4096);) ...
class text_reader {
public:
  text_reader() = default;
  text_reader(const text_reader &) = delete;
  text_reader &operator=(const text_reader &) = delete;
  ~text_reader();

  // Opens the file for reading without waiting (a FIFO would otherwise hold
  // the run forever); the failure (`missing` when there is no such file).
  failure open(const std::string &path);
  // True when what was opened is a regular file.
  bool regular() const { return regular_; }
  // Goes on reading from byte `offset` of the file, before the first read.
  failure seek(std::int64_t offset);
  // The identity of the file opened.
  result<file_id> id() const;
  // Where the reading stands: the offset sought plus the bytes read since.
  std::int64_t read_so_far() const { return offset_; }
  // The next line without its line feed, of which the first `keep` bytes
  // are kept and the rest read past; false at the end. A Ctrl-Z ends the
  // text, as it ends a DOS text file; a last line without a line feed
  // counts.
  bool next(std::string &line, std::size_t keep);
  // Whether the line next() gave last held the byte `c` anywhere, in its
  // kept part or in the part read past. Set it before reading.
  void watch_for(char c) { watched_ = c; }
  bool saw_watched() const { return seen_; }
  // Whether that line held a NUL byte anywhere.
  bool saw_nul() const { return nul_; }
  // The next piece of the file's bytes as they are, Ctrl-Z included, for a
  // reader that splits lines itself; false at the end. Not to be mixed with
  // next().
  bool next_piece(std::string_view &piece);
  // The next line of the file's bytes as they are (a Ctrl-Z is a byte like
  // any other); a last line without a line feed counts. False at the end.
  // Not to be mixed with next() or next_piece().
  struct line {
    std::string_view text; // without its line end, at most `keep` bytes of
                           // it; valid until the next call
    bool cut = false;      // the line was longer than that
    bool cr = false;       // a CR ended the line, before its line feed or
                           // the end of the file (not in text)
    bool lf = false;       // the line ended in a line feed
    bool plain = false;    // it holds no CR and no NUL (false when unsure)
  };
  bool next_line(line &out, std::size_t keep) {
    // The usual case, a whole line inside the chunk read: no copy, no call.
    const char *from = buf_ + pos_;
    const void *nl =
        pos_ < len_ ? std::memchr(from, '\n', len_ - pos_) : nullptr;
    if (!nl)
      return next_line_across(out, keep);
    std::string_view t(
        from, static_cast<std::size_t>(static_cast<const char *>(nl) - from));
    pos_ += t.size() + 1;
    bool cr = !t.empty() && t.back() == '\r';
    t.remove_suffix(cr ? 1 : 0);
    out = {t.substr(0, keep), t.size() > keep, cr, true};
    return true;
  }
  // True once the text has ended: after next() gave a last line that had
  // no line feed, or gave false.
  bool ended() const { return ended_; }
  // True when the end came from a failed read, and the failure.
  bool failed() const { return static_cast<bool>(error_); }
  const failure &error() const { return error_; }

private:
  // Reads the next chunk into buf_; false at the end or on a failure.
  bool fill();
  // next_line() for a line that goes on past the chunk read, or the end.
  bool next_line_across(line &out, std::size_t keep);

  std::intptr_t file_ = -1;
  bool regular_ = false;
  std::int64_t offset_ = 0;
  failure error_;
  std::string carry_;  // next_line(): a line's start from the chunk before
  bool plain_ = false; // next_line(): the chunk holds no CR and no NUL
  bool ended_ = false;
  char watched_ = '\0';
  bool seen_ = false;
  bool nul_ = false;
  char buf_[65536];
  std::size_t pos_ = 0, len_ = 0;
};

// Reads the regular file `path` line by line, as text_reader::next_line
// gives the lines: `each` gets every line, the CR that ends it taken off,
// with `cut` when it was longer than `keep`. `crlf` gets
// whether the first line end is CR LF; it stays as it was when the file
// has none. The failure when the file cannot be opened, is no regular file
// (a device or a pipe put in its place is not read at all, as its bytes
// may never end) or cannot be read to the end. Reading starts at byte
// `from` (what was added after a first reading); `seen`, when given, gets
// the file's identity and the offset its reading ended at.
template <class Each>
failure read_lines(const std::string &path, std::size_t keep, Each each,
                   bool &crlf, std::int64_t from = 0,
                   file_state *seen = nullptr) {
  text_reader r;
  if (failure why = r.open(path))
    return why;
  if (!r.regular())
    return failure::of(sys_error::not_regular);
  if (from > 0)
    if (failure why = r.seek(from))
      return why;
  if (seen) {
    result<file_id> id = r.id();
    if (!id)
      return id.error();
    seen->id = *id;
  }
  text_reader::line l;
  for (bool first = true; r.next_line(l, keep); first = false) {
    if (first && l.lf)
      crlf = l.cr;
    each(l.text, l.cut);
  }
  if (seen)
    seen->size = r.read_so_far();
  return r.error();
}

// ---- files nobody sees until they are complete -----------------------------

// Flushes the names just given in the directory `dir` ("" for the current
// one) to disk; a directory that cannot be flushed costs nothing but that.
void flush_folder(const std::string &dir);

// A new file that no other program sees until it is complete: an unnamed
// file of its directory where the system has them (Linux), else a file
// under a temporary name beginning with "tollivan-", which is removed again
// on every way out that can be caught.
//
//   unseen_file f;
//   failure why = f.create("netmail/", 0666);
//   if (!why) why = f.write(data);
//   if (!why) why = f.publish("7.msg");
//   flush_folder("netmail/");
class unseen_file {
public:
  unseen_file() = default;
  unseen_file(const unseen_file &) = delete;
  unseen_file &operator=(const unseen_file &) = delete;
  // Whatever has not been published is removed.
  ~unseen_file();

  // Creates the file in `dir` ("" for the current directory) with the
  // permission bits `mode`, exactly. On Windows a mode without group and
  // other bits gives the file a DACL that lets its owner alone in; any
  // other mode gives it the directory's inherited permissions.
  failure create(const std::string &dir, unsigned mode);
  // Gives the file the owner and group of the file `model`, as far as the
  // system lets this user (root may give any; another user only a group of
  // his own); fails only when `model` cannot be looked at.
  failure own_like(const std::string &model);
  // Writes all of data, going on after a short write.
  failure write(std::string_view data);
  // Flushes the file to disk and gives it the name `name`, which must not
  // exist yet: the failure `exists` when it is taken (another name may then
  // be tried). A failing close takes the name away again. The name itself
  // is on disk once flush_folder() of the file's directory follows (one
  // flush serves every file published there).
  failure publish(const std::string &name);
  // After a publish, the temporary name that could not be removed again,
  // with the reason; empty when none is left.
  const std::string &left_behind() const { return left_; }
  const std::string &left_reason() const { return left_reason_; }
  // Flushes the file to disk and renames it over `target`, replacing
  // whatever file stands there (on Windows keeping that file's permissions).
  failure replace(const std::string &target);
  // Closes and removes the file unless it has been published or renamed.
  void discard();

private:
  failure sync_and_close();

  std::intptr_t file_ = -1;
  std::string dir_;  // where the file is being made, closed with a separator
  std::string temp_; // its temporary name; empty for an unnamed file
  std::string left_, left_reason_;
};

} // namespace tollivan
