#include "tools/screen_svg.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/names/cp437.h"

namespace tools {
namespace {

using platform::console::Cell;
using platform::console::Screen;

// In the picture's own units. A monospace glyph is 0.6 of the font size wide, so a viewer
// that does not place each glyph where the text asks (librsvg does not) still keeps the
// columns; the picture is shown at a sixth of that size, cells of 10 by 20 pixels.
constexpr int cell_width = 60;
constexpr int cell_height = 120;
constexpr int font_size = 100;
constexpr int baseline = 90;  // below the cell's top: room for the descenders
constexpr int width = Screen::columns * cell_width;
constexpr int height = Screen::rows * cell_height;
constexpr int scale = 6;

// The sixteen colours as the PC's colour text modes show them: the dark ones at AAh, the
// bright ones lifted by 55h, and brown, not dark yellow, at 6.
constexpr std::array<std::string_view, 16> palette = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};
constexpr uint8_t blink_bit = 0x80;

std::string_view text_colour(uint8_t attribute) { return palette[attribute & 0x0F]; }
uint8_t background(uint8_t attribute) { return (attribute >> 4) & 0x07; }
bool blank(const Cell& cell) { return cell.character == ' ' || cell.character == 0; }

// Calls emit(first, end) for each run of cells of a row whose neighbours agree by `same`.
template <typename Same, typename Emit>
void for_each_run(const Screen& screen, int row, Same same, Emit emit) {
  int first = 0;
  for (int column = 1; column <= Screen::columns; ++column) {
    if (column < Screen::columns && same(screen.at(row, first), screen.at(row, column))) continue;
    emit(first, column);
    first = column;
  }
}

void append_escaped(std::string& out, std::string_view glyph) {
  for (const char c : glyph) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out += c;
    }
  }
}

void append_backgrounds(std::string& out, const Screen& screen, int row) {
  const auto same = [](const Cell& a, const Cell& b) { return background(a.attribute) == background(b.attribute); };
  for_each_run(screen, row, same, [&](int first, int end) {
    const uint8_t colour = background(screen.at(row, first).attribute);
    if (colour == 0) return;  // the picture's own black
    out += "<rect x=\"" + std::to_string(first * cell_width) + "\" y=\"" + std::to_string(row * cell_height) +
           "\" width=\"" + std::to_string((end - first) * cell_width) + "\" height=\"" +
           std::to_string(cell_height) + "\" fill=\"" + std::string(palette[colour]) + "\"/>\n";
  });
}

// One text element per run of a colour, without the blanks at its ends, with each glyph
// placed at its own cell, so that the columns line up whatever the viewer's monospace font.
void append_texts(std::string& out, const Screen& screen, int row) {
  const auto same = [](const Cell& a, const Cell& b) {
    return (a.attribute & (blink_bit | 0x0F)) == (b.attribute & (blink_bit | 0x0F));
  };
  for_each_run(screen, row, same, [&](int first, int end) {
    while (first < end && blank(screen.at(row, first))) ++first;
    while (end > first && blank(screen.at(row, end - 1))) --end;
    if (first == end) return;
    const uint8_t attribute = screen.at(row, first).attribute;
    out += "<text x=\"";
    for (int column = first; column < end; ++column) {
      if (column > first) out += ' ';
      out += std::to_string(column * cell_width);
    }
    out += "\" y=\"" + std::to_string(row * cell_height + baseline) + "\" fill=\"" +
           std::string(text_colour(attribute)) + "\"";
    if (attribute & blink_bit) out += " text-decoration=\"underline\"";
    out += ">";
    for (int column = first; column < end; ++column) {
      append_escaped(out, platform::names::cp437::glyph(screen.at(row, column).character));
    }
    out += "</text>\n";
  });
}

}  // namespace

std::string screen_svg(const Screen& screen) {
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width / scale) +
                    "\" height=\"" + std::to_string(height / scale) + "\" viewBox=\"0 0 " + w + " " + h +
                    "\" font-family=\"'DejaVu Sans Mono', Menlo, Consolas, monospace\" font-size=\"" +
                    std::to_string(font_size) + "\" xml:space=\"preserve\">\n";
  out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + std::string(palette[0]) + "\"/>\n";
  for (int row = 0; row < Screen::rows; ++row) append_backgrounds(out, screen, row);
  for (int row = 0; row < Screen::rows; ++row) append_texts(out, screen, row);
  out += "</svg>\n";
  return out;
}

}  // namespace tools
