// The byte-stream input: what the console reads when stdin is not a terminal
// (a script, a pipe, a file), and the same bytes as typed on a terminal.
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

} // namespace

std::unique_ptr<key_source> stream_keys(int fd) {
  return std::make_unique<stream_source>(fd);
}

std::unique_ptr<key_source> terminal_keys(int fd) {
  return std::make_unique<terminal_source>(fd);
}

} // namespace tollivan
