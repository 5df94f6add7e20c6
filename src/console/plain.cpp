// The plain-text output: what the console writes when stdout is not a
// terminal that can be drawn on (a pipe, a log, TERM=dumb). It gets the text
// the forms write, never the screen, and makes a transcript of it: a move of
// the cursor to another row becomes a line break, a move within the row a
// blank, so each prompt stands on its own line with its answer.
#include "console/backend.h"

#include "model/text.h"
#include "platform/platform.h"

#include <optional>
#include <string>

namespace tollivan {

std::string plain_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    // A run of printable ASCII and line ends goes out as it is, at once.
    std::size_t plain = i;
    while (plain < s.size() &&
           ((s[plain] >= 0x20 && s[plain] < 0x7F) || s[plain] == '\n' ||
            s[plain] == '\r' || s[plain] == '\t'))
      ++plain;
    out.append(s, i, plain - i);
    if ((i = plain) == s.size())
      break;
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = utf8_sequence_length(s.substr(i));
    if (n >= 2) {
      // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
      bool c1 = b == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
      out += c1 ? std::string_view("?") : s.substr(i, n);
      i += n;
      continue;
    }
    bool control = (b < 0x20 && b != '\t' && b != '\n' && b != '\r') ||
                   (b >= 0x7F && b <= 0x9F);
    out += control ? '?' : s[i];
    ++i;
  }
  return out;
}

namespace {

class plain : public display {
public:
  // A signal that ends the run ends the transcript's line first.
  explicit plain(int fd) : fd_(fd) { terminal_farewell("", "\n"); }

  void wrote(std::string_view s, place from, place to) override {
    if (s.empty())
      return;
    // Text goes on in the row it is written to when it starts right of
    // where that row's text began (a word over a number, a default, a
    // refusal beside the answer); else it starts a line of its own.
    if (held_) {
      // The line end after an answer waits for what follows it.
      if (from.line() == held_->line() && from.col > line_col_)
        blank(s);
      else
        put("\n");
      held_.reset();
    } else if (!line_start() &&
               (from.line() != end_.line() || from.col != end_.col)) {
      if (from.line() == end_.line() && from.col > line_col_)
        blank(s);
      else
        put("\n");
    }
    if (line_start())
      line_col_ = from.col;
    end_ = to;
    if (s == "\n") {
      held_ = from;
      return;
    }
    put(plain_text(s));
  }

  void control(std::string_view s, place to) override {
    flush_held();
    put(s);
    end_ = to;
  }

  // A reader that has gone loses the text; the program's files do not. A
  // line end held back stays so until the next text decides where it goes,
  // so the transcript does not depend on when the program waits.
  void show(const screen &) override {
    write_all(fd_, for_terminal(pending_));
    pending_.clear();
  }
  void aside(std::string_view line) override {
    flush_held();
    if (!line_start())
      put("\n");
    put(plain_text(line));
    put("\n");
  }
  void leave(const screen &s) override {
    flush_held();
    show(s);
  }

private:
  void put(std::string_view s) {
    pending_ += s;
    if (!s.empty())
      last_ = s.back();
  }
  bool line_start() const { return last_ == '\n' || last_ == '\r'; }
  // One blank between two texts of a row, none before a line end.
  void blank(std::string_view next) {
    if (last_ != ' ' && !line_start() && next.front() != '\n')
      put(" ");
  }
  void flush_held() {
    if (held_)
      put("\n");
    held_.reset();
  }

  int fd_;
  std::string pending_;
  char last_ = '\n';          // the last byte of the transcript
  place end_{1, 1, 0};        // where its text left the cursor
  int line_col_ = 1;          // the column the transcript's line began in
  std::optional<place> held_; // where a line end held back was written
};

} // namespace

std::unique_ptr<display> plain_display(int fd) {
  return std::make_unique<plain>(fd);
}

} // namespace tollivan
