// The console as plain text, for standard output that is not a terminal or a terminal that
// takes no escape sequence: the characters as UTF-8 and the lines as the screen breaks
// them, with no escape sequences.
#pragma once
#include "platform/console/output_device.h"
#include "platform/console/output_buffer.h"

namespace platform::console {

class PlainDevice : public OutputDevice {
 public:
  // on_terminal: the keys come one at a time and their echo is taken back on the screen.
  PlainDevice(int out_fd, bool on_terminal) : out_(out_fd), on_terminal_(on_terminal) {}

  void glyphs(std::string_view codes, uint8_t) override { out_.append_glyphs(codes); }
  void control(uint8_t code) override { out_.append(static_cast<char>(code)); }
  void new_line() override { out_.append('\n'); }
  // A transcript has no screen to wipe; what follows simply comes after.
  void clear(uint8_t) override {}
  // Plain output takes its input a line at a time, echoed once edited, so no key ever
  // takes back a character on it. A terminal without escape sequences takes back a
  // character of its own line with a backspace; one on the line above cannot be reached.
  void erase_back(bool previous_row, uint8_t) override;
  void flush() override { out_.flush(); }

 private:
  OutputBuffer out_;
  bool on_terminal_;
};

}  // namespace platform::console
