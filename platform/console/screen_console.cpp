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
      device_->glyph(cell.character, cell.attribute);
    }
    if (row < cursor_row) device_->new_line();
  }
}

void ScreenConsole::clear_screen() {
  screen_.clear();
  to_devices(true, [&](OutputDevice& device) { device.clear(screen_.attribute()); });
}

void ScreenConsole::write(std::string_view cp437_text) {
  for (const char c : cp437_text) put(static_cast<uint8_t>(c), false);
}

void ScreenConsole::put(uint8_t code, bool echo) {
  switch (code) {
    case control_code::backspace:
      if (screen_.cursor_column() == 0) return;  // the model does not move
      [[fallthrough]];
    case control_code::bell:
    case control_code::line_feed:
    case control_code::carriage_return:
      screen_.put(code);
      to_devices(!echo, [&](OutputDevice& device) { device.control(code); });
      return;
    default: {
      const bool wraps = screen_.cursor_column() == Screen::columns - 1;
      const uint8_t attribute = screen_.attribute();
      screen_.put(code);
      to_devices(!echo, [&](OutputDevice& device) {
        device.glyph(code, attribute);
        if (wraps) device.new_line();
      });
    }
  }
}

// The typed line as the screen broke it, from the column where it was typed.
void ScreenConsole::transcribe(std::string_view line, int column) {
  for (const char c : line) {
    transcript_->glyph(static_cast<uint8_t>(c), screen_.attribute());
    if (++column == Screen::columns) {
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
