#include "platform/console/terminal_device.h"

#include <array>

namespace platform::console {

namespace {
// ANSI numbers its colours red = 1, green = 2, blue = 4; the PC blue = 1, green = 2, red = 4.
constexpr std::array<char, 8> ansi_colour = {'0', '4', '2', '6', '1', '5', '3', '7'};

// "ESC [ 0 ; fg ; bg [; 5] m": starting from 0 leaves nothing of an earlier attribute.
std::string select_graphic_rendition(uint8_t attribute) {
  std::string sgr = "\x1b[0;";
  sgr += (attribute & 0x08) ? '9' : '3';
  sgr += ansi_colour[attribute & 0x07];
  sgr += ";4";
  sgr += ansi_colour[(attribute >> 4) & 0x07];
  if (attribute & 0x80) sgr += ";5";
  sgr += 'm';
  return sgr;
}

// The last column, 1-based: reached by an absolute move, which also ends the terminal's
// pending wrap after a character written there.
constexpr std::string_view to_last_column = "\x1b[80G";
constexpr std::string_view one_line_up = "\x1b[A";
}  // namespace

void TerminalDevice::use(uint8_t attribute) {
  if (!colours_ || attribute_.load() == attribute) return;
  out_.append(select_graphic_rendition(attribute));
  attribute_.store(attribute);
}

void TerminalDevice::glyphs(std::string_view codes, uint8_t attribute) {
  use(attribute);
  out_.append_glyphs(codes);
}

// The terminal fills a cleared screen with the background colour in use.
void TerminalDevice::clear(uint8_t attribute) {
  use(attribute);
  out_.append("\x1b[2J\x1b[H");
}

void TerminalDevice::erase_back(bool previous_row, uint8_t attribute) {
  use(attribute);
  if (previous_row) {
    out_.append(one_line_up);
    out_.append(to_last_column);
    out_.append(' ');
    out_.append(to_last_column);
  } else {
    out_.append("\b \b");
  }
}

}  // namespace platform::console
