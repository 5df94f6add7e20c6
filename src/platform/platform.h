// The one place that talks to the operating system: files, directories,
// the terminal, the clock and the standard streams. posix.cpp and
// windows.cpp implement it alike (common.cpp holds what they share);
// everything else in the program reaches the system only through here. Paths
// are UTF-8. Every operation that fails leaves the reason in errno (a Windows
// error is translated to the nearest errno value).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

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
// interrupted one and an output that is full for now; false, with errno,
// when the rest cannot go out. Safe to call from a signal handler.
bool write_all(int fd, std::string_view data);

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

// ---- files and directories -------------------------------------------------

// The system's own text line end: CR LF on Windows, a bare LF elsewhere. A
// new file, or one with no line end yet, gets it.
extern const bool native_crlf;

enum class path_kind { none, regular, directory, other };

// What the path names, following symbolic links; none, with errno, when
// nothing can be found there. `mode`, when given, receives its permission
// bits.
path_kind kind_of(const std::string &path, unsigned *mode = nullptr);

// True when a directory entry of that name exists, even a symbolic link to
// nothing.
bool name_exists(const std::string &path);

// The permission bits a new file made with `mode` gets under the process's
// file mode mask.
unsigned masked_mode(unsigned mode);

// True when the program may write to the file, or for a directory create
// files in it, as the system judges for the user it runs as; false with
// errno (EACCES, EROFS ...). Nothing is opened or created.
bool may_write(const std::string &path);

// The file a name finally stands for: a symbolic link is followed to its
// target, which need not exist yet. Nothing, with errno, when a link cannot
// be read, or ELOOP after too many links. In a directory that others may
// write to and that is sticky (such as /tmp) only a link owned by the user
// the program runs as or by the directory's owner is followed, as the
// system itself follows links there safely; any other sets `refused` and
// gives nothing.
std::optional<std::string> final_target(const std::string &path, bool &refused);

// Calls each() with the name of every entry of the directory ("" for the
// current one) until it returns false. False, with errno, when the directory
// cannot be listed to the end.
bool list_dir(const std::string &dir,
              const std::function<bool(std::string_view)> &each);

// A byte in the other ASCII letter case; every other byte stays as it is.
// Names and keywords change case so, as DOS and Windows compare them.
constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether two texts are the same regardless of ASCII letter case (other
// bytes compare as they are), as DOS and Windows compare file names.
bool iequals(std::string_view a, std::string_view b);

// The entry of the directory whose name equals `name` regardless of ASCII
// letter case. Nothing, with errno, when there is none (ENOENT) or the
// directory cannot be listed.
std::optional<std::string> entry_like(const std::string &dir,
                                      std::string_view name);

// The name under which to open a file named `name`: the name itself when a
// file of exactly that name exists or none of any letter case does, else the
// directory's entry whose name differs from it only in letter case. Windows
// finds the file under any case and gives its name as stored. Nothing, with
// errno, when the directory cannot be listed.
std::optional<std::string> find_name(const std::string &name);

// ---- appending -------------------------------------------------------------

// What open_append gives for a name that stands for neither a regular file
// nor a directory (a FIFO, a device, a socket): it is not written.
inline constexpr int not_regular_file = -2;

// Opens a regular file for appending, creating it when missing, without
// waiting for anything (a FIFO would otherwise hold the run until a reader
// comes); -1 with errno, or not_regular_file.
int open_append(const std::string &path);

// Appends the data in one write under an exclusive lock that every copy of
// the program takes around its append, and flushes it to disk before the
// lock is let go. Gives the reason when it did not go out whole, or an empty
// text; `before` receives the file's length before the append. What a
// failed write or flush left behind is cut off again, but only when the
// file holds exactly the old bytes and this write's: a program that
// appended without the lock keeps its bytes.
std::string append_whole(int fd, std::string_view data, std::int64_t &before);

// Cuts an append off the file `path` again after its descriptor `fd` failed
// to close: through `fd` where the failed close left it open (and locked),
// else through the file opened once more and locked again; the file is cut
// back to `before` and flushed only when it is exactly `before` plus `added`
// bytes long. False when it was not.
bool take_back(int fd, const std::string &path, std::int64_t before,
               std::size_t added);

// Closes a descriptor; false, with errno, when the close fails.
bool close_file(int fd);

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
  // the run forever); false with errno (ENOENT when there is no such file).
  bool open(const std::string &path);
  // True when what was opened is a regular file.
  bool regular() const { return regular_; }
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
  // True once the text has ended: after next() gave a last line that had
  // no line feed, or gave false.
  bool ended() const { return ended_; }
  // True when the end came from a failed read (reason in errno).
  bool failed() const { return failed_; }

private:
  // Reads the next chunk into buf_; false at the end or on a failure.
  bool fill();

  std::intptr_t file_ = -1;
  bool regular_ = false;
  bool failed_ = false;
  bool ended_ = false;
  char watched_ = '\0';
  bool seen_ = false;
  bool nul_ = false;
  char buf_[65536];
  std::size_t pos_ = 0, len_ = 0;
};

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
//   f.create("netmail/", 0666) && f.write(data) && f.publish("7.msg");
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
  bool create(const std::string &dir, unsigned mode);
  // Gives the file the owner and group of the file `model`, as far as the
  // system lets this user (root may give any; another user only a group of
  // his own); false, with errno, only when `model` cannot be looked at.
  bool own_like(const std::string &model);
  // Writes all of data, going on after a short write.
  bool write(std::string_view data);
  // Flushes the file to disk and gives it the name `name`, which must not
  // exist yet: false with errno EEXIST when it is taken (another name may
  // then be tried). A failing close takes the name away again. The name
  // itself is on disk once flush_folder() of the file's directory follows
  // (one flush serves every file published there).
  bool publish(const std::string &name);
  // After a publish, the temporary name that could not be removed again,
  // with the reason; empty when none is left.
  const std::string &left_behind() const { return left_; }
  const std::string &left_reason() const { return left_reason_; }
  // Flushes the file to disk and renames it over `target`, replacing
  // whatever file stands there (on Windows keeping that file's permissions).
  bool replace(const std::string &target);
  // Closes and removes the file unless it has been published or renamed.
  void discard();

private:
  bool sync_and_close();

  std::intptr_t file_ = -1;
  std::string dir_;  // where the file is being made, closed with a separator
  std::string temp_; // its temporary name; empty for an unnamed file
  std::string left_, left_reason_;
};

} // namespace tollivan
