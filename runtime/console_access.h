// The console as the program sees it: colours, clearing, writing at the cursor, ending
// the line, reading a line and the break-key check.
#pragma once
#include <cstdint>
#include <string_view>

#include "runtime/lstring.h"

namespace platform::console {
class Console;
}

namespace runtime {

class ConsoleAccess {
 public:
  explicit ConsoleAccess(platform::console::Console& console) : console_(console) {}

  void text_colour(uint8_t colour);  // 0-31
  void background(uint8_t colour);   // 0-7
  void clear_screen();
  void write(std::string_view text);
  void write_char(char c);
  void end_line();
  LString read_line();  // at most 126 characters
  void break_check(bool on);

 private:
  platform::console::Console& console_;
};

}  // namespace runtime
