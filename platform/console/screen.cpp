// The screen model: what a colour text screen of a PC shows after each write, the way
// the BIOS teletype output moves the cursor, wraps and scrolls.
#include "platform/console/screen.h"

#include <algorithm>

namespace platform::console {

namespace {
constexpr uint8_t blink_bit = 0x80;
}  // namespace

Screen::Screen() { clear(); }

void Screen::set_text_colour(uint8_t colour) { text_colour_ = colour & 0x1F; }

void Screen::set_background(uint8_t colour) { background_ = colour & 0x07; }

// Colours 16-31 are the colour less 16 with the blink bit of the attribute.
uint8_t Screen::attribute() const {
  const uint8_t blink = (text_colour_ & 0x10) ? blink_bit : 0;
  return static_cast<uint8_t>(blink | background_ << 4 | (text_colour_ & 0x0F));
}

void Screen::clear() {
  cells_.fill(Cell{' ', attribute()});
  cursor_row_ = 0;
  cursor_column_ = 0;
}

bool Screen::put(uint8_t code) {
  switch (code) {
    case control_code::bell:
      return true;
    case control_code::backspace:
      // The teletype output stops at the left edge; it never goes back a line.
      cursor_column_ = std::max(cursor_column_ - 1, 0);
      return false;
    case control_code::line_feed:
      line_feed();
      return false;
    case control_code::carriage_return:
      cursor_column_ = 0;
      return false;
    default:
      put_glyphs(std::string_view(reinterpret_cast<const char*>(&code), 1));
      return false;
  }
}

// A line's worth of cells at a time, in one attribute.
void Screen::put_glyphs(std::string_view codes) {
  const uint8_t now = attribute();
  while (!codes.empty()) {
    const size_t room = static_cast<size_t>(columns - cursor_column_);
    const size_t length = std::min(room, codes.size());
    Cell* at = &cell(cursor_row_, cursor_column_);
    for (const char code : codes.substr(0, length)) *at++ = Cell{static_cast<uint8_t>(code), now};
    codes.remove_prefix(length);
    cursor_column_ += static_cast<int>(length);
    if (cursor_column_ == columns) {
      cursor_column_ = 0;
      line_feed();
    }
  }
}

void Screen::erase_back() {
  if (cursor_column_ > 0) {
    --cursor_column_;
  } else if (cursor_row_ > 0) {
    --cursor_row_;
    cursor_column_ = columns - 1;
  } else {
    return;
  }
  cell(cursor_row_, cursor_column_) = Cell{' ', attribute()};
}

// At the bottom the lines move up and the new bottom line is blank in the current colours.
void Screen::line_feed() {
  if (cursor_row_ < rows - 1) {
    ++cursor_row_;
    return;
  }
  std::copy(cells_.begin() + columns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - columns, cells_.end(), Cell{' ', attribute()});
}

std::string Screen::row_text(int row) const {
  std::string text(columns, ' ');
  for (int column = 0; column < columns; ++column) {
    text[static_cast<size_t>(column)] = static_cast<char>(at(row, column).character);
  }
  return text;
}

}  // namespace platform::console
