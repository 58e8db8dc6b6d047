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

ScreenConsole::~ScreenConsole() { flush(); }

void ScreenConsole::flush() {
  to_devices(true, [](OutputDevice& device) { device.flush(); });
}

void ScreenConsole::show_also_on(std::unique_ptr<OutputDevice> view) {
  transcript_ = std::move(device_);
  device_ = std::move(view);
  paint();
}

// The view gets the screen as it stands: cleared, then every row down to the cursor's, each
// up to its last character that is not a blank and the cursor's row up to the cursor.
void ScreenConsole::paint() {
  device_->clear(screen_.attribute());
  const int cursor_row = screen_.cursor_row();
  for (int row = 0; row <= cursor_row; ++row) {
    const int end = row < cursor_row ? static_cast<int>(screen_.row_text(row).find_last_not_of(' ') + 1)
                                     : screen_.cursor_column();
    for (int column = 0; column < end; ++column) {
      const Cell& cell = screen_.at(row, column);
      const char code = static_cast<char>(cell.character);
      device_->glyphs(std::string_view(&code, 1), cell.attribute);
    }
    if (row < cursor_row) device_->new_line();
  }
}

void ScreenConsole::clear_screen() {
  screen_.clear();
  to_devices(true, [&](OutputDevice& device) { device.clear(screen_.attribute()); });
}

void ScreenConsole::write(std::string_view cp437_text) { put(cp437_text, false); }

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

// A text goes to the model and the devices a stretch of glyphs at a time: each stretch ends
// at a control code or at the end of the cursor's line, where the devices are told of the
// wrap.
void ScreenConsole::put(std::string_view cp437_text, bool echo) {
  while (!cp437_text.empty()) {
    const size_t room = static_cast<size_t>(Screen::columns - screen_.cursor_column());
    const std::string_view line = cp437_text.substr(0, room);
    const auto glyphs =
        static_cast<size_t>(std::find_if(line.begin(), line.end(), is_control) - line.begin());
    if (glyphs == 0) {
      control(static_cast<uint8_t>(cp437_text.front()), echo);
      cp437_text.remove_prefix(1);
    } else {
      show(line.substr(0, glyphs), echo);
      cp437_text.remove_prefix(glyphs);
    }
  }
}

void ScreenConsole::control(uint8_t code, bool echo) {
  // A backspace at the left edge does not move the model.
  if (code == control_code::backspace && screen_.cursor_column() == 0) return;
  screen_.put(code);
  to_devices(!echo, [&](OutputDevice& device) { device.control(code); });
}

void ScreenConsole::show(std::string_view glyphs, bool echo) {
  const bool wraps = screen_.cursor_column() + static_cast<int>(glyphs.size()) == Screen::columns;
  const uint8_t attribute = screen_.attribute();
  screen_.put_glyphs(glyphs);
  to_devices(!echo, [&](OutputDevice& device) {
    device.glyphs(glyphs, attribute);
    if (wraps) device.new_line();
  });
}

// The typed line as the screen broke it, from the column where it was typed.
void ScreenConsole::transcribe(std::string_view line, int column) {
  while (!line.empty()) {
    const size_t room = static_cast<size_t>(Screen::columns - column);
    const std::string_view piece = line.substr(0, room);
    transcript_->glyphs(piece, screen_.attribute());
    line.remove_prefix(piece.size());
    column += static_cast<int>(piece.size());
    if (column == Screen::columns) {
      transcript_->new_line();
      column = 0;
    }
  }
}

void ScreenConsole::end_line() {
  screen_.put(control_code::carriage_return);
  screen_.put(control_code::line_feed);
  to_devices(true, [](OutputDevice& device) { device.new_line(); });
}

void ScreenConsole::erased() {
  const bool previous_row = screen_.cursor_column() == 0;
  if (previous_row && screen_.cursor_row() == 0) return;
  screen_.erase_back();
  device_->erase_back(previous_row, screen_.attribute());
}

std::string ScreenConsole::read_line() {
  ++lines_read_;
  const int column = screen_.cursor_column();
  std::string line = edit_line();
  if (!keys_->per_key_echo()) {
    write(line);
  } else if (transcript_) {
    transcribe(line, column);
  }
  end_line();
  return line;
}

// The end of input ends the line as Enter does.
std::string ScreenConsole::edit_line() {
  NoEcho quiet;
  keys::LineEditor editor(keys_->per_key_echo() ? static_cast<keys::LineEcho&>(*this) : quiet);
  for (;;) {
    flush();  // whatever the user answers must be on the screen first
    const auto key = keys_->next_key();
    if (!key || editor.key(*key)) return editor.line();
  }
}

}  // namespace platform::console
