// The Windows side of the platform layer: the Win32 calls behind the same
// interface as posix.cpp. Names are UTF-8 inside the program and UTF-16 at
// the system. Everything is binary: no C runtime text mode anywhere.
#include "platform/detail.h"
#include "platform/platform.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace tollivan {

namespace {

std::wstring wide(std::string_view s) {
  if (s.empty())
    return {};
  int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(),
                                static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()),
                        out.data(), n);
  return out;
}

std::string narrow(std::wstring_view s) {
  if (s.empty())
    return {};
  int n =
      ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()),
                            nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()),
                        out.data(), n, nullptr, nullptr);
  return out;
}

// The errno value nearest to a Windows error, so that every failure reads
// the same on both systems.
int errno_of(DWORD error) {
  switch (error) {
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
  case ERROR_INVALID_DRIVE:
  case ERROR_BAD_NETPATH:
  case ERROR_BAD_NET_NAME:
  case ERROR_INVALID_NAME:
  case ERROR_BAD_PATHNAME:
    return ENOENT;
  case ERROR_ACCESS_DENIED:
  case ERROR_SHARING_VIOLATION:
  case ERROR_LOCK_VIOLATION:
  case ERROR_WRITE_PROTECT:
  case ERROR_CANNOT_MAKE:
    return EACCES;
  case ERROR_FILE_EXISTS:
  case ERROR_ALREADY_EXISTS:
    return EEXIST;
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL:
    return ENOSPC;
  case ERROR_DIRECTORY:
    return ENOTDIR;
  case ERROR_FILE_TOO_LARGE:
    return EFBIG;
  case ERROR_BROKEN_PIPE:
  case ERROR_NO_DATA:
    return EPIPE;
  case ERROR_NOT_ENOUGH_MEMORY:
  case ERROR_OUTOFMEMORY:
    return ENOMEM;
  case ERROR_INVALID_HANDLE:
    return EBADF;
  default:
    return EIO;
  }
}

// The failure of the Win32 call that has just failed.
failure last_error() { return failure::from_code(errno_of(::GetLastError())); }

HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// Writes all of data to a handle, going on after a short write.
failure write_handle(HANDLE h, std::string_view data) {
  while (!data.empty()) {
    DWORD chunk =
        data.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(data.size());
    DWORD n = 0;
    if (!::WriteFile(h, data.data(), chunk, &n, nullptr))
      return last_error();
    if (n == 0)
      return failure::from_code(EIO);
    data.remove_prefix(n);
  }
  return {};
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

} // namespace

// ---- the process -----------------------------------------------------------

std::vector<std::string> program_arguments(int argc, char **argv) {
  int n = 0;
  std::unique_ptr<LPWSTR, HLOCAL (*)(HLOCAL)> words(
      ::CommandLineToArgvW(::GetCommandLineW(), &n),
      [](HLOCAL p) { return ::LocalFree(p); });
  std::vector<std::string> out;
  if (!words) { // no wide command line: the C runtime's words as they are
    for (int i = 0; i < argc; ++i)
      out.emplace_back(argv[i]);
    return out;
  }
  for (int i = 0; i < n; ++i)
    out.push_back(narrow(words.get()[i]));
  return out;
}

const bool native_crlf = true;
const bool permission_bits = false;

void binary_standard_streams() {
  for (int fd : {0, 1, 2})
    ::_setmode(fd, _O_BINARY);
}

void ignore_file_size_signal() {} // Windows has no such signal

std::tm local_now() {
  std::time_t t = std::time(nullptr);
  std::tm out{};
  ::localtime_s(&out, &t);
  return out;
}

void detail::remove_now(const char *path) { ::DeleteFileW(wide(path).c_str()); }

// ---- the terminal ----------------------------------------------------------

namespace {

// The console's state, global for the control handler, which runs on a
// thread of its own: the modes and code pages found at start, and which of
// them were changed.
HANDLE console_in = INVALID_HANDLE_VALUE, console_out = INVALID_HANDLE_VALUE;
DWORD saved_input = 0, saved_output = 0;
UINT saved_input_cp = 0, saved_output_cp = 0;
volatile LONG input_set = 0, output_set = 0, drawing = 0;
volatile LONG redraw = 0;

void say(const detail::farewell_text &t) {
  if (!t.view().empty())
    write_handle(console_out, t.view());
}

void restore_modes() {
  if (drawing)
    say(detail::reset_text);
  if (output_set) {
    ::SetConsoleMode(console_out, saved_output);
    ::SetConsoleOutputCP(saved_output_cp);
  }
  if (input_set) {
    ::SetConsoleMode(console_in, saved_input);
    ::SetConsoleCP(saved_input_cp);
  }
}

// Ctrl-C, Ctrl-Break, the console window closed, a logoff or a shutdown end
// the run as a terminating signal does on POSIX.
BOOL WINAPI on_console_event(DWORD) {
  say(detail::below_text); // plain text too: the line it stopped in ends
  restore_modes();
  detail::pending_files_remove();
  ::ExitProcess(130);
  return TRUE;
}

// Appends the UTF-8 form of one UTF-16 unit to out; a high surrogate waits
// for the low one that completes it.
void put_utf8(wchar_t unit, std::string &out) {
  static wchar_t high = 0;
  std::wstring chars;
  if (unit >= 0xd800 && unit < 0xdc00) {
    high = unit;
    return;
  }
  if (unit >= 0xdc00 && unit < 0xe000) {
    if (!high)
      return;
    chars = {high, unit};
  } else {
    chars = {unit};
  }
  high = 0;
  out += narrow(chars);
}

// What a terminal sends for a key that gives no character: the arrow keys
// Up and Down, PgUp, PgDn, Home and End as xterm's sequences, any other key
// nothing.
std::string_view sequence_of(WORD virtual_key) {
  switch (virtual_key) {
  case VK_UP:
    return "\x1b[A";
  case VK_DOWN:
    return "\x1b[B";
  case VK_PRIOR:
    return "\x1b[5~";
  case VK_NEXT:
    return "\x1b[6~";
  case VK_HOME:
    return "\x1b[H";
  case VK_END:
    return "\x1b[F";
  }
  return {};
}

// The keys typed on the console as a terminal gives them: characters as
// UTF-8, the keys that move through a list as their VT100 sequences, other
// keys without a character (a function key, a key let go) nothing; a resize
// asks for a redraw.
long read_console(HANDLE h, char *buf, std::size_t size, int timeout_ms) {
  static std::string pending; // typed, not yet taken
  ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(timeout_ms);
  while (pending.empty()) {
    if (timeout_ms >= 0) {
      ULONGLONG now = ::GetTickCount64();
      DWORD wait = now >= until ? 0 : static_cast<DWORD>(until - now);
      if (::WaitForSingleObject(h, wait) == WAIT_TIMEOUT)
        return read_timeout;
    }
    INPUT_RECORD records[64];
    DWORD n = 0;
    if (!::ReadConsoleInputW(h, records, 64, &n))
      return 0;
    bool resized = false;
    for (DWORD i = 0; i < n; ++i) {
      const INPUT_RECORD &r = records[i];
      if (r.EventType == WINDOW_BUFFER_SIZE_EVENT)
        resized = true;
      if (r.EventType != KEY_EVENT || !r.Event.KeyEvent.bKeyDown)
        continue;
      const KEY_EVENT_RECORD &key = r.Event.KeyEvent;
      for (WORD k = 0; k < key.wRepeatCount; ++k) {
        if (key.uChar.UnicodeChar)
          put_utf8(key.uChar.UnicodeChar, pending);
        else
          pending += sequence_of(key.wVirtualKeyCode);
      }
    }
    if (resized) {
      redraw = 1;
      if (pending.empty())
        return read_interrupted;
    }
  }
  std::size_t take = pending.size() < size ? pending.size() : size;
  std::memcpy(buf, pending.data(), take);
  pending.erase(0, take);
  return static_cast<long>(take);
}

} // namespace

bool is_terminal(int fd) {
  DWORD mode;
  return ::GetConsoleMode(handle_of(fd), &mode) != 0;
}

std::optional<terminal_size> size_of_terminal(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(handle_of(fd), &info))
    return std::nullopt;
  int cols = info.srWindow.Right - info.srWindow.Left + 1;
  int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (cols <= 0 || rows <= 0)
    return std::nullopt;
  return terminal_size{cols, rows};
}

// A line feed on a console always returns the carriage too: wine's console
// ignores DISABLE_NEWLINE_AUTO_RETURN, so it is not asked for.
bool bare_line_feed(int) { return false; }

void guard_terminal() { ::SetConsoleCtrlHandler(on_console_event, TRUE); }

terminal_set terminal_modes(bool keys, bool draw) {
  terminal_set set;
  console_in = handle_of(0);
  console_out = handle_of(1);
  bool in_console = keys && ::GetConsoleMode(console_in, &saved_input);
  bool out_console = draw && ::GetConsoleMode(console_out, &saved_output);
  if (in_console) {
    // Keys one by one, without echo; Ctrl-C still goes to the handler, and
    // a resize comes as an event.
    DWORD raw = (saved_input &
                 ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                     ENABLE_VIRTUAL_TERMINAL_INPUT)) |
                ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
    saved_input_cp = ::GetConsoleCP();
    if (::SetConsoleMode(console_in, raw)) {
      input_set = 1;
      ::SetConsoleCP(CP_UTF8);
      set.keys = true;
    }
  }
  if (out_console) {
    // UTF-8 out, drawn or plain; VT100 sequences where the console has them
    // (Windows 10 and later).
    saved_output_cp = ::GetConsoleOutputCP();
    output_set = 1;
    ::SetConsoleOutputCP(CP_UTF8);
    if (::SetConsoleMode(console_out, saved_output | ENABLE_PROCESSED_OUTPUT |
                                          ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
      drawing = 1;
      set.vt100 = true;
    } else {
      set.no_vt = true;
    }
  }
  std::atexit(restore_modes);
  return set;
}

bool redraw_requested() { return ::InterlockedExchange(&redraw, 0) != 0; }

// ---- character sets --------------------------------------------------------

namespace {

// The Windows code page number of a code page's name: the names iconv
// knows them by, and CPnnn; 0 for none.
UINT code_page_number(std::string_view name) {
  std::string n;
  for (char c : name)
    n += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  struct known {
    const char *name;
    UINT number;
  };
  static constexpr known names[] = {
      {"LATIN1", 28591},     {"ISO-8859-1", 28591}, {"ISO8859-1", 28591},
      {"ISO-8859-2", 28592}, {"ISO-8859-5", 28595}, {"ISO-8859-15", 28605},
      {"KOI8-R", 20866},     {"KOI8-U", 21866},     {"IBM437", 437},
      {"IBM850", 850},       {"IBM866", 866},
  };
  for (const known &k : names)
    if (n == k.name)
      return k.number;
  if (n.size() < 3 || n.size() > 7 || !n.starts_with("CP"))
    return 0;
  UINT number = 0;
  std::string_view digits = std::string_view(n).substr(2);
  auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() && end == digits.data() + digits.size() ? number
                                                                      : 0;
}

} // namespace

result<std::array<std::string, 256>> code_page_chars(std::string_view name) {
  UINT cp = code_page_number(name);
  CPINFO info;
  if (cp == 0 || cp == CP_UTF8 || !::IsValidCodePage(cp) ||
      !::GetCPInfo(cp, &info))
    return failure::because("no code page of that name here");
  if (info.MaxCharSize != 1)
    return failure::because("not a code page of one byte a character");
  // The code pages 1250 to 1258 hold no C1 control: Windows gives one for
  // each byte they leave undefined (0x98 of CP1251), which iconv refuses.
  bool ansi = cp >= 1250 && cp <= 1258;
  std::array<std::string, 256> chars;
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    wchar_t w[2];
    int n = ::MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, &in, 1, w, 2);
    bool undefined =
        n <= 0 || (ansi && b >= 0x80 && w[0] >= 0x80 && w[0] <= 0x9F);
    if (!undefined)
      chars[static_cast<std::size_t>(b)] =
          narrow(std::wstring_view(w, static_cast<std::size_t>(n)));
  }
  return chars;
}

std::string terminal_charset() { return "UTF-8"; }

// ---- byte streams ----------------------------------------------------------

failure write_all(int fd, std::string_view data) {
  HANDLE h = handle_of(fd);
  if (h == INVALID_HANDLE_VALUE)
    return failure::from_code(EBADF);
  return write_handle(h, data);
}

long read_some(int fd, char *buf, std::size_t size, int timeout_ms) {
  HANDLE h = handle_of(fd);
  if (h == INVALID_HANDLE_VALUE)
    return 0;
  DWORD mode;
  if (::GetConsoleMode(h, &mode))
    return read_console(h, buf, size, timeout_ms);
  if (timeout_ms >= 0 && ::GetFileType(h) == FILE_TYPE_PIPE) {
    // A pipe cannot be waited on: look into it until bytes come, it ends,
    // or the time is up.
    ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(timeout_ms);
    for (;;) {
      DWORD avail = 0;
      if (!::PeekNamedPipe(h, nullptr, 0, nullptr, &avail, nullptr))
        return 0;
      if (avail > 0)
        break;
      if (::GetTickCount64() >= until)
        return read_timeout;
      ::Sleep(5);
    }
  }
  DWORD n = 0;
  DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (!::ReadFile(h, buf, want, &n, nullptr))
    return 0;
  return static_cast<long>(n);
}

// ---- names -----------------------------------------------------------------

std::size_t root_length(std::string_view path) {
  if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
    // \\server\share\: the server, the share and the separator after it.
    std::size_t server = path.find_first_of("/\\", 2);
    if (server == std::string_view::npos)
      return path.size();
    std::size_t share = path.find_first_of("/\\", server + 1);
    return share == std::string_view::npos ? path.size() : share + 1;
  }
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') ||
       (path[0] >= 'a' && path[0] <= 'z')))
    return path.size() >= 3 && is_separator(path[2]) ? 3 : 2;
  return !path.empty() && is_separator(path[0]) ? 1 : 0;
}

std::size_t leaf_start(std::string_view path) {
  std::size_t root = root_length(path);
  std::size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos || cut + 1 < root ? root : cut + 1;
}

std::string_view path_separators() { return "\\/"; }

std::string shown_name(std::string_view name) {
  std::string out(name);
  for (char &c : out)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return out;
}

result<std::string> current_folder() {
  DWORD n = ::GetCurrentDirectoryW(0, nullptr);
  if (n == 0)
    return last_error();
  std::wstring buf(n, L'\0');
  DWORD got = ::GetCurrentDirectoryW(n, buf.data());
  if (got == 0 || got >= n)
    return last_error();
  buf.resize(got);
  return narrow(buf);
}

// ---- files and directories -------------------------------------------------

path_info look_at(const std::string &path) {
  DWORD a = ::GetFileAttributesW(wide(path).c_str());
  if (a == INVALID_FILE_ATTRIBUTES)
    return {path_kind::none, 0, last_error()};
  // No mode bits here: a read-only file is the one there is.
  unsigned mode = a & FILE_ATTRIBUTE_READONLY ? 0444 : 0666;
  path_kind kind = a & FILE_ATTRIBUTE_DIRECTORY ? path_kind::directory
                   : a & FILE_ATTRIBUTE_DEVICE  ? path_kind::other
                                                : path_kind::regular;
  return {kind, mode, {}};
}

bool name_exists(const std::string &path) {
  return ::GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

unsigned masked_mode(unsigned mode) { return mode; }

failure check_writable(const std::string &path) {
  DWORD a = ::GetFileAttributesW(wide(path).c_str());
  if (a == INVALID_FILE_ATTRIBUTES)
    return last_error();
  // A folder's access is known only by trying: a file made there says it.
  if (!(a & FILE_ATTRIBUTE_DIRECTORY) && (a & FILE_ATTRIBUTE_READONLY))
    return failure::from_code(EACCES);
  return {};
}

// A link on Windows is replaced like a file: the configuration is seldom one.
result<std::string> final_target(const std::string &path, bool &refused) {
  refused = false;
  return path;
}

failure list_dir(const std::string &dir,
                 const std::function<bool(std::string_view)> &each) {
  std::string pattern = dir;
  if (!pattern.empty() && !is_separator(pattern.back()) &&
      pattern.back() != ':')
    pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW found;
  HANDLE h = ::FindFirstFileExW(wide(pattern).c_str(), FindExInfoBasic, &found,
                                FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE)
    return ::GetLastError() == ERROR_FILE_NOT_FOUND ? failure() : last_error();
  std::unique_ptr<void, BOOL (*)(HANDLE)> closer(h, ::FindClose);
  do
    if (!each(narrow(found.cFileName)))
      return {};
  while (::FindNextFileW(h, &found));
  return ::GetLastError() == ERROR_NO_MORE_FILES ? failure() : last_error();
}

result<std::string> find_name(const std::string &name) {
  if (name.empty() || leaf_start(name) == name.size() ||
      name.find_first_of("*?") != std::string::npos)
    return name;
  WIN32_FIND_DATAW found;
  HANDLE h = ::FindFirstFileExW(wide(name).c_str(), FindExInfoBasic, &found,
                                FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_INVALID_NAME)
      return name; // fails to open just the same
    return last_error();
  }
  ::FindClose(h);
  return name.substr(0, leaf_start(name)) + narrow(found.cFileName);
}

// Links are not looked at here: the system finds the name in any case.
result<std::string> write_target(const std::string &name) {
  return find_name(name);
}

// ---- appending -------------------------------------------------------------

namespace {

result<int> open_for_append(const std::string &path) {
  // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end of
  // the file in one step, whoever else is appending.
  HANDLE h =
      ::CreateFileW(wide(path).c_str(), GENERIC_READ | FILE_APPEND_DATA,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    failure why = last_error();
    if (why.is(sys_error::no_access) &&
        look_at(path).kind == path_kind::directory)
      return failure::of(sys_error::is_folder);
    return why;
  }
  if (::GetFileType(h) != FILE_TYPE_DISK) { // a device such as NUL or COM1
    ::CloseHandle(h);
    return failure::because("not a regular file");
  }
  int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_APPEND);
  if (fd < 0) {
    ::CloseHandle(h);
    return failure::from_code(EMFILE);
  }
  return fd;
}

} // namespace

result<append_file> open_append(const std::string &name) {
  result<std::string> path = write_target(name);
  if (!path)
    return path.error();
  result<int> fd = open_for_append(*path);
  if (!fd)
    return fd.error();
  return append_file{*fd, *path};
}

namespace {

// The lock every copy of the program takes around its append: one byte far
// past any real file, so that readers of the file are never held up.
OVERLAPPED lock_byte() {
  OVERLAPPED o{};
  o.Offset = 0xfffffffe;
  o.OffsetHigh = 0x7fffffff;
  return o;
}

// Cuts the file back to `size` through a handle that may write anywhere.
failure cut_back(HANDLE h, LONGLONG size) {
  HANDLE w =
      ::ReOpenFile(h, GENERIC_WRITE,
                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
  if (w == INVALID_HANDLE_VALUE)
    return last_error();
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  failure why;
  if (!::SetFileInformationByHandle(w, FileEndOfFileInfo, &end, sizeof end))
    why = last_error();
  ::CloseHandle(w);
  return why;
}

} // namespace

namespace {

file_id id_from(const BY_HANDLE_FILE_INFORMATION &info) {
  return {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
              info.nFileIndexLow};
}

result<file_state> state_of_handle(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h, &info))
    return last_error();
  return file_state{id_from(info),
                    static_cast<std::int64_t>(
                        (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                        info.nFileSizeLow)};
}

result<std::string> read_handle_at(HANDLE h, std::int64_t offset,
                                   std::size_t n) {
  std::string out(n, '\0');
  std::size_t got = 0;
  while (got < n) {
    OVERLAPPED at{};
    std::uint64_t from = static_cast<std::uint64_t>(offset) + got;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    DWORD chunk =
        n - got > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n - got);
    DWORD r = 0;
    if (!::ReadFile(h, out.data() + got, chunk, &r, &at)) {
      if (::GetLastError() == ERROR_HANDLE_EOF)
        break;
      return last_error();
    }
    if (r == 0)
      break;
    got += r;
  }
  out.resize(got);
  return out;
}

} // namespace

result<file_state> state_of(int fd) { return state_of_handle(handle_of(fd)); }

result<file_id> id_of_name(const std::string &path) {
  HANDLE h = ::CreateFileW(
      wide(path).c_str(), 0,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return last_error();
  result<file_state> st = state_of_handle(h);
  ::CloseHandle(h);
  if (!st)
    return st.error();
  return st->id;
}

std::string absolute_path(const std::string &path) {
  std::wstring w = wide(path);
  DWORD n = ::GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
  if (n == 0)
    return path;
  std::wstring out(n, L'\0');
  n = ::GetFullPathNameW(w.c_str(), n, out.data(), nullptr);
  out.resize(n);
  return narrow(out);
}

failure lock_append(int fd) {
  OVERLAPPED at = lock_byte();
  if (!::LockFileEx(handle_of(fd), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at))
    return last_error();
  return {};
}

void unlock_append(int fd) {
  OVERLAPPED at = lock_byte();
  ::UnlockFileEx(handle_of(fd), 0, 1, 0, &at);
}

result<std::size_t> write_end(int fd, std::string_view data) {
  if (data.size() > 0x40000000)
    return failure::from_code(EFBIG);
  DWORD n = 0;
  if (!::WriteFile(handle_of(fd), data.data(), static_cast<DWORD>(data.size()),
                   &n, nullptr) &&
      n == 0)
    return last_error();
  return static_cast<std::size_t>(n);
}

failure flush_file(int fd) {
  return ::FlushFileBuffers(handle_of(fd)) ? failure() : last_error();
}

failure cut_file(int fd, std::int64_t size) {
  return cut_back(handle_of(fd), size);
}

result<std::string> read_at(int fd, std::int64_t offset, std::size_t n) {
  return read_handle_at(handle_of(fd), offset, n);
}

void pause_for(int ms) { ::Sleep(static_cast<DWORD>(ms)); }

bool take_back(int, const std::string &path, std::int64_t before,
               std::size_t added) {
  HANDLE h =
      ::CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return false;
  OVERLAPPED at = lock_byte();
  LARGE_INTEGER now;
  bool cut = ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at) &&
             ::GetFileSizeEx(h, &now) &&
             now.QuadPart == before + static_cast<LONGLONG>(added) &&
             !cut_back(h, before);
  at = lock_byte();
  ::UnlockFileEx(h, 0, 1, 0, &at);
  ::CloseHandle(h);
  return cut;
}

failure close_file(int fd) {
  return ::_close(fd) == 0 ? failure() : failure::from_code(errno);
}

// ---- reading a text file ---------------------------------------------------

text_reader::~text_reader() {
  if (file_ != -1)
    ::CloseHandle(reinterpret_cast<HANDLE>(file_));
}

failure text_reader::open(const std::string &path) {
  // Backup semantics open a directory too, so that it is refused as not a
  // regular file rather than as a file that cannot be read.
  HANDLE h = ::CreateFileW(
      wide(path).c_str(), GENERIC_READ,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return last_error();
  file_ = reinterpret_cast<std::intptr_t>(h);
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    regular_ = false;
    return {};
  }
  if (!::GetFileInformationByHandle(h, &info))
    return last_error();
  regular_ = !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  return {};
}

failure text_reader::seek(std::int64_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = offset;
  if (!::SetFilePointerEx(reinterpret_cast<HANDLE>(file_), to, nullptr,
                          FILE_BEGIN))
    return last_error();
  offset_ = offset;
  return {};
}

result<file_id> text_reader::id() const {
  result<file_state> st = state_of_handle(reinterpret_cast<HANDLE>(file_));
  if (!st)
    return st.error();
  return st->id;
}

bool text_reader::fill() {
  DWORD n = 0;
  if (!::ReadFile(reinterpret_cast<HANDLE>(file_), buf_, sizeof buf_, &n,
                  nullptr)) {
    error_ = last_error();
    return false;
  }
  pos_ = 0;
  len_ = n;
  offset_ += n;
  return n > 0;
}

// ---- files nobody sees until they are complete -----------------------------

namespace {

// A DACL that lets the current user alone in, as a file mode of 0600 does.
class owner_only {
public:
  owner_only() {
    HANDLE token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
      return;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user_.resize(size);
    bool got = size > 0 && ::GetTokenInformation(token, TokenUser, user_.data(),
                                                 size, &size);
    ::CloseHandle(token);
    if (!got)
      return;
    PSID sid = reinterpret_cast<TOKEN_USER *>(user_.data())->User.Sid;
    acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(sid));
    ACL *acl = reinterpret_cast<ACL *>(acl_.data());
    ok_ = ::InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION) &&
          ::AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid) &&
          ::InitializeSecurityDescriptor(&sd_, SECURITY_DESCRIPTOR_REVISION) &&
          ::SetSecurityDescriptorDacl(&sd_, TRUE, acl, FALSE) &&
          ::SetSecurityDescriptorControl(&sd_, SE_DACL_PROTECTED,
                                         SE_DACL_PROTECTED);
    sa_ = {sizeof sa_, &sd_, FALSE};
  }
  // The attributes to create with; nothing when the DACL could not be made.
  SECURITY_ATTRIBUTES *attributes() { return ok_ ? &sa_ : nullptr; }

private:
  std::vector<unsigned char> user_, acl_;
  SECURITY_DESCRIPTOR sd_{};
  SECURITY_ATTRIBUTES sa_{};
  bool ok_ = false;
};

HANDLE handle(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }

// The absolute form of a path, which ReplaceFileW needs under wine.
std::wstring full_path(const std::string &path) {
  std::wstring w = wide(path);
  DWORD n = ::GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
  if (n == 0)
    return w;
  std::wstring out(n, L'\0');
  n = ::GetFullPathNameW(w.c_str(), n, out.data(), nullptr);
  out.resize(n);
  return out;
}

} // namespace

unseen_file::~unseen_file() { discard(); }

failure unseen_file::create(const std::string &dir, unsigned mode) {
  discard();
  dir_ = dir;
  if (!dir_.empty() && !is_separator(dir_.back()) && dir_.back() != ':')
    dir_ += '\\';
  // The owner's DACL only for a file nobody else may read; it is made in
  // place, since its attributes point into it.
  std::optional<owner_only> owner;
  SECURITY_ATTRIBUTES *sa = nullptr;
  if ((mode & 077) == 0) {
    sa = owner.emplace().attributes();
    if (!sa) // better no file than one that shows the passwords
      return failure::from_code(EACCES);
  }
  // The name is registered for removal before the file exists, so that
  // closing the console at any moment leaves none behind.
  for (int tries = 0; tries < 100; ++tries) {
    std::string name = detail::temp_name(dir_);
    if (!detail::pending_file_add(name.c_str()))
      return failure::of(sys_error::no_room);
    HANDLE h = ::CreateFileW(wide(name).c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_DELETE, sa,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      file_ = reinterpret_cast<std::intptr_t>(h);
      temp_ = name;
      return {};
    }
    DWORD error = ::GetLastError();
    detail::pending_file_drop(name.c_str());
    if (error != ERROR_FILE_EXISTS)
      return failure::from_code(errno_of(error));
  }
  return failure::of(sys_error::exists);
}

// Files here take their folder's access; there is no owner to keep.
failure unseen_file::own_like(const std::string &) { return {}; }

// ReplaceFileW keeps the permissions of the file it replaces.
failure unseen_file::keep_like(const std::string &) { return {}; }

failure unseen_file::write(std::string_view data) {
  return write_handle(handle(file_), data);
}

failure unseen_file::flush() {
  return ::FlushFileBuffers(handle(file_)) ? failure() : last_error();
}

failure unseen_file::sync_and_close() {
  failure why;
  if (!::FlushFileBuffers(handle(file_)))
    why = last_error();
  if (!::CloseHandle(handle(file_)) && !why)
    why = last_error();
  file_ = -1;
  return why;
}

// A name given by a write-through move is on disk already.
void flush_folder(const std::string &) {}

failure unseen_file::publish(const std::string &name) {
  if (file_ != -1)
    if (failure why = sync_and_close())
      return why;
  // Without MOVEFILE_REPLACE_EXISTING the move fails on a name that is
  // taken: the message another program has just stored stays.
  if (!::MoveFileExW(wide(temp_).c_str(), wide(dir_ + name).c_str(),
                     MOVEFILE_WRITE_THROUGH))
    return last_error();
  detail::pending_file_drop(temp_.c_str());
  temp_.clear();
  return {};
}

failure unseen_file::replace(const std::string &target) {
  if (file_ != -1)
    if (failure why = sync_and_close())
      return why;
  std::wstring from = full_path(temp_), to = full_path(target);
  // ReplaceFileW keeps the permissions and the name of the file it
  // replaces; a target that is not there yet is simply moved to.
  bool ok =
      name_exists(target)
          ? ::ReplaceFileW(to.c_str(), from.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
          : ::MoveFileExW(from.c_str(), to.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok)
    return last_error();
  detail::pending_file_drop(temp_.c_str());
  temp_.clear();
  return {};
}

void unseen_file::discard() {
  if (file_ != -1)
    ::CloseHandle(handle(file_));
  file_ = -1;
  if (!temp_.empty()) {
    ::DeleteFileW(wide(temp_).c_str());
    detail::pending_file_drop(temp_.c_str());
    temp_.clear();
  }
}

// ---- replacing a file whole -----------------------------------------------

namespace {

file_stamp stamp_of(const BY_HANDLE_FILE_INFORMATION &i) {
  auto wide64 = [](DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
  };
  return {id_from(i),
          static_cast<std::int64_t>(wide64(i.nFileSizeHigh, i.nFileSizeLow)),
          static_cast<std::int64_t>(wide64(i.ftLastWriteTime.dwHighDateTime,
                                           i.ftLastWriteTime.dwLowDateTime)) *
              100};
}

// A handle on a file that others may go on reading, writing and renaming,
// closed when it goes.
struct open_handle {
  HANDLE h;
  explicit open_handle(const std::string &path)
      : h(::CreateFileW(wide(path).c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr)) {}
  open_handle(const open_handle &) = delete;
  open_handle &operator=(const open_handle &) = delete;
  ~open_handle() {
    if (h != INVALID_HANDLE_VALUE)
      ::CloseHandle(h);
  }
};

// What the open file is, or why it is no regular file.
result<BY_HANDLE_FILE_INFORMATION> regular_info(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(h) != FILE_TYPE_DISK)
    return failure::of(sys_error::not_regular);
  if (!::GetFileInformationByHandle(h, &info))
    return last_error();
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    return failure::of(sys_error::not_regular);
  return info;
}

// The append lock, held shared or exclusive while it lives.
class held_lock {
public:
  held_lock(HANDLE h, DWORD how) : h_(h) {
    OVERLAPPED at = lock_byte();
    held_ = ::LockFileEx(h, how, 0, 1, 0, &at);
  }
  held_lock(const held_lock &) = delete;
  held_lock &operator=(const held_lock &) = delete;
  ~held_lock() {
    OVERLAPPED at = lock_byte();
    if (held_)
      ::UnlockFileEx(h_, 0, 1, 0, &at);
  }
  bool held() const { return held_; }

private:
  HANDLE h_;
  bool held_;
};

} // namespace

result<whole_file> read_whole(const std::string &path) {
  open_handle f(path);
  if (f.h == INVALID_HANDLE_VALUE)
    return last_error();
  result<BY_HANDLE_FILE_INFORMATION> info = regular_info(f.h);
  if (!info)
    return info.error();
  held_lock lock(f.h, 0);
  if (!lock.held())
    return last_error();
  whole_file w;
  char buf[65536];
  for (DWORD n = 0;; w.bytes.append(buf, n)) {
    if (!::ReadFile(f.h, buf, sizeof buf, &n, nullptr))
      return last_error();
    if (n == 0)
      break;
  }
  info = regular_info(f.h);
  if (!info)
    return info.error();
  w.stamp = stamp_of(*info);
  return w;
}

failure replace_problem(const std::string &path) {
  open_handle f(path);
  if (f.h == INVALID_HANDLE_VALUE)
    return last_error();
  result<BY_HANDLE_FILE_INFORMATION> info = regular_info(f.h);
  if (!info)
    return info.error();
  if (info->nNumberOfLinks > 1)
    return failure::because(
        "It has " + std::to_string(info->nNumberOfLinks) +
        " hard links: a new file renamed over it would take the place of "
        "one of them only");
  if (info->dwFileAttributes & FILE_ATTRIBUTE_READONLY)
    return failure::from_code(EACCES);
  return {};
}

failure replace_whole(const std::string &path, std::string_view bytes,
                      const file_stamp &seen) {
  // The old file is held locked until the new one has its name: a copy of
  // the program that appends waits, and then finds the new file.
  open_handle old(path);
  if (old.h == INVALID_HANDLE_VALUE)
    return last_error();
  held_lock lock(old.h, LOCKFILE_EXCLUSIVE_LOCK);
  if (!lock.held())
    return last_error();
  unseen_file f;
  failure why = f.create(path.substr(0, leaf_start(path)), 0600);
  if (!why)
    why = f.write(bytes);
  if (!why)
    why = f.flush();
  if (why)
    return why;
  open_handle named(path);
  if (named.h == INVALID_HANDLE_VALUE)
    return last_error();
  result<BY_HANDLE_FILE_INFORMATION> opened = regular_info(old.h);
  result<BY_HANDLE_FILE_INFORMATION> now = regular_info(named.h);
  if (!opened || !now || stamp_of(*opened) != seen || stamp_of(*now) != seen)
    return failure::of(sys_error::changed);
  ::CloseHandle(named.h);
  named.h = INVALID_HANDLE_VALUE;
  return f.replace(path);
}

// ---- the user's own state --------------------------------------------------

result<std::string> state_folder(bool make) {
  // XDG_STATE_HOME, when set, as on the POSIX side (what wine keeps of the
  // environment, which it gives its own LOCALAPPDATA).
  std::string base = environment("XDG_STATE_HOME");
  if (base.empty())
    base = environment("LOCALAPPDATA");
  if (base.empty()) {
    std::string profile = environment("USERPROFILE");
    if (profile.empty())
      return failure::because("no folder to keep the state in");
    base = profile + "\\AppData\\Local";
  }
  std::string dir = base + "\\tollivan";
  auto fails = [&](const failure &why) {
    return failure::because(dir + ": " + why.text());
  };
  DWORD a = ::GetFileAttributesW(wide(dir).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    failure why = last_error();
    if (!make)
      return why.is(sys_error::missing) ? why : fails(why);
    // The folder lets its owner alone in, as a mode of 0700 does.
    owner_only owner;
    if (!::CreateDirectoryW(wide(dir).c_str(), owner.attributes()) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS)
      return fails(last_error());
    a = ::GetFileAttributesW(wide(dir).c_str());
  }
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY) ||
      (a & FILE_ATTRIBUTE_REPARSE_POINT))
    return fails(failure::because("not a folder of the user running Tollivan"));
  return dir + "\\";
}

namespace {

// The held file's lock: its first byte, which every copy asks for.
bool hold(HANDLE h, DWORD how) {
  OVERLAPPED at{};
  return ::LockFileEx(h, how, 0, 1, 0, &at);
}

} // namespace

failure held_file::create(const std::string &path) {
  close();
  owner_only owner;
  HANDLE h = ::CreateFileW(
      wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      owner.attributes(), CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return last_error();
  file_ = reinterpret_cast<std::intptr_t>(h);
  path_ = path;
  if (!hold(h, LOCKFILE_EXCLUSIVE_LOCK)) {
    failure why = last_error();
    remove();
    return why;
  }
  return {};
}

failure held_file::take(const std::string &path) {
  close();
  HANDLE h = ::CreateFileW(
      wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return last_error();
  BY_HANDLE_FILE_INFORMATION info;
  failure why;
  if (!::GetFileInformationByHandle(h, &info))
    why = last_error();
  else if (info.dwFileAttributes &
           (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
    why = failure::of(sys_error::no_access);
  else if (!hold(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY))
    why = ::GetLastError() == ERROR_LOCK_VIOLATION
              ? failure::of(sys_error::busy)
              : last_error();
  else if (result<file_id> named = id_of_name(path);
           !named || !(*named == id_from(info)))
    why = failure::of(sys_error::missing);
  if (why) {
    ::CloseHandle(h);
    return why;
  }
  file_ = reinterpret_cast<std::intptr_t>(h);
  path_ = path;
  return {};
}

failure held_file::write(std::string_view data) {
  LARGE_INTEGER zero{};
  if (!::SetFilePointerEx(handle(file_), zero, nullptr, FILE_END))
    return last_error();
  return write_handle(handle(file_), data);
}

failure held_file::flush(bool) {
  return ::FlushFileBuffers(handle(file_)) ? failure() : last_error();
}

result<std::int64_t> held_file::size() const {
  LARGE_INTEGER n;
  if (!::GetFileSizeEx(handle(file_), &n))
    return last_error();
  return static_cast<std::int64_t>(n.QuadPart);
}

result<std::string> held_file::read(std::int64_t offset, std::size_t n) const {
  return read_handle_at(handle(file_), offset, n);
}

failure held_file::rename(const std::string &to) {
  if (!::MoveFileExW(wide(path_).c_str(), wide(to).c_str(),
                     MOVEFILE_WRITE_THROUGH))
    return last_error();
  path_ = to;
  return {};
}

void held_file::remove() {
  if (file_ != -1)
    ::DeleteFileW(wide(path_).c_str());
  close();
}

void held_file::close() {
  if (file_ != -1)
    ::CloseHandle(handle(file_));
  file_ = -1;
}

failure lock_file::take(const std::string &path) {
  release();
  for (int tries = 0; tries < 2; ++tries) {
    if (!detail::pending_file_add(path.c_str()))
      return failure::of(sys_error::no_room);
    HANDLE h = ::CreateFileW(wide(path).c_str(), GENERIC_WRITE | GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      path_ = path;
      failure why =
          write_handle(h, std::to_string(::GetCurrentProcessId()) + "\r\n");
      ::CloseHandle(h);
      if (why)
        release();
      return why;
    }
    DWORD error = ::GetLastError();
    detail::pending_file_drop(path.c_str());
    if (error != ERROR_FILE_EXISTS)
      return failure::from_code(errno_of(error));
    // A lock left by a process that no longer runs is nobody's.
    HANDLE f =
        ::CreateFileW(wide(path).c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
      return failure::of(sys_error::busy);
    result<std::string> text = read_handle_at(f, 0, 31);
    ::CloseHandle(f);
    unsigned long pid = text ? std::strtoul(text->c_str(), nullptr, 10) : 0;
    HANDLE p = pid ? ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid))
                   : nullptr;
    if (p || pid == 0 || ::GetLastError() != ERROR_INVALID_PARAMETER) {
      if (p)
        ::CloseHandle(p);
      return failure::of(sys_error::busy);
    }
    ::DeleteFileW(wide(path).c_str());
  }
  return failure::of(sys_error::busy);
}

void lock_file::release() {
  if (path_.empty())
    return;
  ::DeleteFileW(wide(path_).c_str());
  detail::pending_file_drop(path_.c_str());
  path_.clear();
}

} // namespace tollivan
