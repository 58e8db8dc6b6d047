// The console as plain text, for standard output that is not a terminal: the characters as
// UTF-8 and the lines as the screen breaks them, with no escape sequences.
#pragma once
#include "platform/console_device.h"
#include "platform/output_buffer.h"

namespace platform {

class PlainDevice : public ConsoleDevice {
 public:
  explicit PlainDevice(int out_fd) : out_(out_fd) {}

  void glyph(uint8_t code, uint8_t attribute) override;
  void control(uint8_t code) override { out_.append(static_cast<char>(code)); }
  void new_line() override { out_.append('\n'); }
  // A transcript has no screen to wipe; what follows simply comes after.
  void clear(uint8_t) override {}
  // Plain output takes its input a line at a time, echoed once edited, so no key ever
  // takes back a character on it.
  void erase_back(bool, uint8_t) override {}
  void flush() override { out_.flush(); }

 private:
  OutputBuffer out_;
};

}  // namespace platform
