// What a console shows its screen on: the events of the screen model, passed to a
// terminal, to plain text or to nothing when the model itself is all there is.
#pragma once
#include <cstdint>
#include <string_view>

namespace platform::console {

class OutputDevice {
 public:
  virtual ~OutputDevice() = default;

  // Cells were written at the cursor with these codes and this attribute, all on the
  // cursor's line, and the cursor moved past them.
  virtual void glyphs(std::string_view codes, uint8_t attribute) = 0;
  // 7, 8, 10 or 13 acted on the model (8 only when the cursor did move).
  virtual void control(uint8_t code) = 0;
  // The cursor went to the start of the next line: a wrap past column 80 or an end_line.
  virtual void new_line() = 0;
  // Every cell became a blank with this attribute; the cursor is top left.
  virtual void clear(uint8_t attribute) = 0;
  // The line editor took back the cell before the cursor: the cursor went back one cell
  // (to the last column of the line above when previous_row) and that cell is now a blank
  // with this attribute.
  virtual void erase_back(bool previous_row, uint8_t attribute) = 0;
  // Everything held back is written out.
  virtual void flush() = 0;
  // The terminal's attributes were reset behind the device's back (the run was stopped
  // and has been continued), so what comes next sets its own again. Safe in a signal
  // handler; a device that sends no attributes has nothing to forget.
  virtual void forget_attributes() noexcept {}
};

}  // namespace platform::console
