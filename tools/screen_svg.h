// The 80x25 text screen as an SVG picture, so that the README can show Velko's coloured
// report as a user sees it: each cell's background, and its code page 437 glyph in its text
// colour in a monospace font; text that blinks on the PC is underlined.
#pragma once
#include <string>

#include "platform/console/screen.h"

namespace tools {

std::string screen_svg(const platform::console::Screen& screen);

}  // namespace tools
