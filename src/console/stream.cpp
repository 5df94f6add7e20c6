// The byte-stream input and the plain-text output: what the console uses
// when stdin or stdout is not a terminal (a script, a pipe, a file).
#include "console/backend.h"

#include "platform/platform.h"

#include <string>

namespace tollivan {

namespace {

class stream_source : public key_source {
public:
  explicit stream_source(int fd) : fd_(fd) {}

  int next(int timeout_ms) override {
    if (pos_ == len_) {
      long n = read_some(fd_, buf_, sizeof buf_, timeout_ms);
      if (n == read_timeout)
        return key_timeout;
      if (n == read_interrupted)
        return key_interrupted;
      if (n <= 0)
        return key_end;
      pos_ = 0;
      len_ = static_cast<std::size_t>(n);
    }
    return static_cast<unsigned char>(buf_[pos_++]);
  }
  bool ready() const override { return pos_ < len_; }
  bool terminal() const override { return false; }

protected:
  int fd_;

private:
  char buf_[4096];
  std::size_t pos_ = 0, len_ = 0;
};

class terminal_source : public stream_source {
public:
  using stream_source::stream_source;
  bool terminal() const override { return true; }
};

class plain : public display {
public:
  explicit plain(int fd) : fd_(fd) {}
  void wrote(std::string_view s) override { pending_ += s; }
  // A reader that has gone loses the text; the program's files do not.
  void show(const screen &) override {
    write_all(fd_, pending_);
    pending_.clear();
  }

private:
  int fd_;
  std::string pending_;
};

} // namespace

std::unique_ptr<key_source> stream_keys(int fd) {
  return std::make_unique<stream_source>(fd);
}

std::unique_ptr<key_source> terminal_keys(int fd) {
  return std::make_unique<terminal_source>(fd);
}

std::unique_ptr<display> plain_display(int fd) {
  return std::make_unique<plain>(fd);
}

} // namespace tollivan
