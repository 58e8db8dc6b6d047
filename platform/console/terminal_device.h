// The console on a terminal: ANSI colours for the sixteen text colours and eight
// backgrounds, blink for 16-31, and every code page 437 code as its UTF-8 glyph, so that
// no text ever reaches the terminal as a control sequence other than bell, backspace,
// line feed and carriage return. Line ends are written as CR LF, so a terminal wider
// than 80 columns breaks the lines where the screen does.
#pragma once
#include <atomic>

#include "platform/console/output_device.h"
#include "platform/console/output_buffer.h"

namespace platform::console {

class TerminalDevice : public OutputDevice {
 public:
  // Without colours, no colour or blink sequence is sent; clearing and the cursor's moves are.
  TerminalDevice(int out_fd, bool colours) : out_(out_fd), colours_(colours) {}

  void glyphs(std::string_view codes, uint8_t attribute) override;
  void control(uint8_t code) override { out_.append(static_cast<char>(code)); }
  void new_line() override { out_.append("\r\n"); }
  void clear(uint8_t attribute) override;
  void erase_back(bool previous_row, uint8_t attribute) override;
  void flush() override { out_.flush(); }
  void forget_attributes() noexcept override { attribute_.store(unknown); }

 private:
  static constexpr int unknown = -1;

  void use(uint8_t attribute);

  OutputBuffer out_;
  bool colours_;
  std::atomic<int> attribute_{unknown};  // the one the terminal uses now; unknown at start
};

}  // namespace platform::console
