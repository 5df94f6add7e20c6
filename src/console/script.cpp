#include "console/script.h"

#include "console/backend.h"

#include <optional>
#include <utility>

namespace tollivan {

namespace {

class script_keys : public key_source {
public:
  script_keys(std::string keys, bool terminal)
      : keys_(std::move(keys)), terminal_(terminal) {}
  // The timeout is ignored, since a used-up string gives key_end at once; the cast keeps byte 0xE9
  // at 233 where char is signed.
  int next(int) override {
    return pos_ < keys_.size() ? static_cast<unsigned char>(keys_[pos_++])
                               : key_end;
  }
  bool ready() const override { return pos_ < keys_.size(); }
  bool terminal() const override { return terminal_; }
  std::size_t left() const { return keys_.size() - pos_; }

private:
  std::string keys_;
  std::size_t pos_ = 0;
  bool terminal_;
};

// What a drawn screen is sent, or what a transcript gets besides (the
// asides), as written.
class transcript_display : public display {
public:
  explicit transcript_display(bool drawn) : drawn_(drawn) {}
  void wrote(std::string_view s, place, place) override { text += s; }
  void control(std::string_view s, place) override { text += s; }
  void bell() override { ++bells; }
  void aside(std::string_view line) override {
    if (drawn_)
      return;
    if (!text.empty() && text.back() != '\n')
      text += '\n';
    (text += line) += '\n';
  }
  bool draws() const override { return drawn_; }
  terminal_size room() const override { return room_of(); }
  std::string text;
  int bells = 0;
  std::function<terminal_size()> room_of;

private:
  bool drawn_;
};

} // namespace

struct scripted_console::impl {
  console_state saved;
  script_keys *keys;
  transcript_display *out;
  // The terminal's size, and the one it takes once so many keys are left.
  terminal_size room{tollivan::screen::form_cols, tollivan::screen::form_rows};
  std::optional<std::pair<std::size_t, terminal_size>> resize{};
};

scripted_console::scripted_console(std::string keys, bool terminal)
    : scripted_console(std::move(keys), terminal, terminal) {}

scripted_console::scripted_console(std::string keys, bool terminal, bool drawn)
    : p_(std::make_unique<impl>()) {
  console_state &c = console_now();
  p_->saved = std::move(c);
  auto k = std::make_unique<script_keys>(std::move(keys), terminal);
  auto o = std::make_unique<transcript_display>(drawn);
  p_->keys = k.get();
  p_->out = o.get();
  o->room_of = [p = p_.get()] {
    if (p->resize && p->keys->left() <= p->resize->first) {
      p->room = p->resize->second;
      p->resize.reset();
    }
    return p->room;
  };
  c = console_state{std::make_unique<tollivan::screen>(), std::move(k),
                    std::move(o),
                    [](int status) { throw program_exit{status}; }};
}

scripted_console::~scripted_console() { console_now() = std::move(p_->saved); }

std::string scripted_console::row(int r) const {
  return console_now().scr->row_text(r);
}

std::string scripted_console::at(int col, int r, int len) const {
  std::string out;
  for (int c = col; c < col + len && c <= console_now().scr->cols(); ++c)
    out += console_now().scr->cell(c, r);
  return out;
}

std::string scripted_console::screen() const {
  std::string out;
  for (int r = 1; r <= console_now().scr->rows(); ++r)
    out += row(r) + "\n";
  return out;
}

int scripted_console::col() const { return console_now().scr->col(); }

int scripted_console::row() const { return console_now().scr->row(); }

bool scripted_console::cursor_hidden() const {
  return !console_now().scr->cursor_visible();
}

const std::string &scripted_console::transcript() const {
  return p_->out->text;
}

std::size_t scripted_console::keys_left() const { return p_->keys->left(); }

void scripted_console::terminal_size_is(int cols, int rows, std::size_t left) {
  if (left == npos)
    p_->room = {cols, rows};
  else
    p_->resize = {left, {cols, rows}};
}

int scripted_console::bells() const { return p_->out->bells; }

// Any exception other than program_exit passes on to the caller.
int run_to_exit(const std::function<void()> &f) {
  try {
    f();
  } catch (const program_exit &e) {
    return e.status;
  }
  return -1;
}

} // namespace tollivan
