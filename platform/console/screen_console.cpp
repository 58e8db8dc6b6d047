// Every change goes to the screen model first; the device is told what the model did, so
// a terminal or a transcript shows the same lines as the model.
#include "platform/console/screen_console.h"

#include <utility>

namespace platform::console {

namespace {
// Used for input that comes a line at a time: nothing shows until the line is complete.
class NoEcho : public keys::LineEcho {
 public:
  void typed(uint8_t) override {}
  void erased() override {}
};
}  // namespace

ScreenConsole::ScreenConsole(std::unique_ptr<OutputDevice> device,
                             std::unique_ptr<keys::KeySource> keys)
    : device_(std::move(device)), keys_(std::move(keys)) {}

ScreenConsole::~ScreenConsole() { device_->flush(); }

void ScreenConsole::clear_screen() {
  screen_.clear();
  device_->clear(screen_.attribute());
}

void ScreenConsole::write(std::string_view cp437_text) {
  for (const char c : cp437_text) put(static_cast<uint8_t>(c));
}

void ScreenConsole::put(uint8_t code) {
  switch (code) {
    case control_code::backspace:
      if (screen_.cursor_column() == 0) return;  // the model does not move
      [[fallthrough]];
    case control_code::bell:
    case control_code::line_feed:
    case control_code::carriage_return:
      screen_.put(code);
      device_->control(code);
      return;
    default: {
      const bool wraps = screen_.cursor_column() == Screen::columns - 1;
      device_->glyph(code, screen_.attribute());
      screen_.put(code);
      if (wraps) device_->new_line();
    }
  }
}

void ScreenConsole::end_line() {
  screen_.put(control_code::carriage_return);
  screen_.put(control_code::line_feed);
  device_->new_line();
}

void ScreenConsole::erased() {
  const bool previous_row = screen_.cursor_column() == 0;
  if (previous_row && screen_.cursor_row() == 0) return;
  screen_.erase_back();
  device_->erase_back(previous_row, screen_.attribute());
}

std::string ScreenConsole::read_line() {
  ++lines_read_;
  std::string line = edit_line();
  if (!keys_->per_key_echo()) write(line);
  end_line();
  return line;
}

// The end of input ends the line as Enter does.
std::string ScreenConsole::edit_line() {
  NoEcho quiet;
  keys::LineEditor editor(keys_->per_key_echo() ? static_cast<keys::LineEcho&>(*this) : quiet);
  for (;;) {
    device_->flush();  // whatever the user answers must be on the screen first
    const auto key = keys_->next_key();
    if (!key || editor.key(*key)) return editor.line();
  }
}

}  // namespace platform::console
