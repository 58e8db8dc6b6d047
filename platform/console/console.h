// The text console of the PC: an 80x25 screen model of code page 437 cells in front of
// one of three devices (in memory for tests, a terminal, plain text), and the keyboard
// line editor.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console/screen.h"

namespace platform::console {

struct HostTerminal;

class Console {
 public:
  virtual ~Console() = default;

  // An in-memory console whose keyboard yields the given key codes (code page 437 bytes:
  // 8 Backspace, 27 Esc, 13 or 10 Enter, 3 Ctrl-C); when they run out, input has ended.
  static std::unique_ptr<Console> in_memory(std::string keys = {});
  // The console of the host process: a terminal when its output is one and the wishes
  // allow escape sequences, plain text otherwise. When only its input is a terminal, the
  // screen is shown there too once a line is first read, and the output keeps its text.
  static std::unique_ptr<Console> for_host(const HostTerminal& terminal);

  virtual void set_text_colour(uint8_t colour) = 0;  // 0-15; 16-31 that colour less 16, blinking
  virtual void set_background(uint8_t colour) = 0;   // 0-7
  virtual void clear_screen() = 0;
  virtual void write(std::string_view cp437_text) = 0;  // at the cursor; 7, 8, 10, 13 act
  virtual void end_line() = 0;                          // carriage return and line feed
  // Reads one line with the line editor (at most 126 characters), echoing it; Enter moves
  // the cursor to the start of the next line. The line end is not returned.
  virtual std::string read_line() = 0;
  virtual void set_break_check(bool on) = 0;  // off: Ctrl-C and Ctrl-Break end nothing
  virtual bool break_check() const = 0;       // on at start, as DOS has it
  // The lines read so far: each was a wait, while which other programs may have run.
  virtual uint32_t lines_read() const = 0;

  virtual const Screen& screen() const = 0;

  // The program has ended and its process ends now, with nothing unwound: what it wrote
  // goes out, and a terminal it changed is given back.
  virtual void finish() {}
};

}  // namespace platform::console
