// Every change goes to the screen model first; the device is told what the model did, so
// a terminal or a transcript shows the same lines as the model.
#include "platform/console/screen_console.h"

#include <algorithm>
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

namespace {
bool is_control(char c) {
  switch (static_cast<uint8_t>(c)) {
    case control_code::bell:
    case control_code::backspace:
    case control_code::line_feed:
    case control_code::carriage_return:
      return true;
    default:
      return false;
  }
}
}  // namespace

// A text goes to the model and the device a stretch of glyphs at a time: each stretch ends
// at a control code or at the end of the cursor's line, where the device is told of the wrap.
void ScreenConsole::write(std::string_view cp437_text) {
  while (!cp437_text.empty()) {
    const size_t room = static_cast<size_t>(Screen::columns - screen_.cursor_column());
    const std::string_view line = cp437_text.substr(0, room);
    const auto glyphs =
        static_cast<size_t>(std::find_if(line.begin(), line.end(), is_control) - line.begin());
    if (glyphs == 0) {
      control(static_cast<uint8_t>(cp437_text.front()));
      cp437_text.remove_prefix(1);
    } else {
      show(line.substr(0, glyphs));
      cp437_text.remove_prefix(glyphs);
    }
  }
}

void ScreenConsole::control(uint8_t code) {
  // A backspace at the left edge does not move the model.
  if (code == control_code::backspace && screen_.cursor_column() == 0) return;
  screen_.put(code);
  device_->control(code);
}

void ScreenConsole::show(std::string_view glyphs) {
  const bool wraps = screen_.cursor_column() + static_cast<int>(glyphs.size()) == Screen::columns;
  device_->glyphs(glyphs, screen_.attribute());
  screen_.put_glyphs(glyphs);
  if (wraps) device_->new_line();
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
