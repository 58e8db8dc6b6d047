// The screen model: 80 columns by 25 lines of cells, a cursor and the current colours.
// Every console device keeps one, so tests read what a user would see.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::console {

// The codes that act on the screen instead of showing their glyph.
namespace control_code {
constexpr uint8_t bell = 7;
constexpr uint8_t backspace = 8;
constexpr uint8_t line_feed = 10;
constexpr uint8_t carriage_return = 13;
}  // namespace control_code

struct Cell {
  uint8_t character = ' ';  // code page 437
  uint8_t attribute = 0x07; // background << 4 | text colour, bit 7 blink
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int columns = 80;
  static constexpr int rows = 25;

  Screen();

  void set_text_colour(uint8_t colour);  // 0-31
  void set_background(uint8_t colour);   // 0-7
  uint8_t attribute() const;             // the attribute that writing uses now
  void clear();
  // Puts one code at the cursor: 7 bell, 8 cursor left, 10 line feed, 13 carriage return
  // act; every other code is a glyph. Returns true for the bell.
  bool put(uint8_t code);
  // Puts every code of the text at the cursor as its glyph, control codes included, with
  // the wraps and scrolls that putting them one by one makes.
  void put_glyphs(std::string_view codes);
  // The line editor's erase: the cursor moves one cell back (from column 0 to the last
  // column of the line above) and that cell becomes a blank in the current colours.
  void erase_back();

  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
  std::string row_text(int row) const;  // the 80 characters of a line
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  uint8_t text_colour() const { return text_colour_; }
  uint8_t background() const { return background_; }

 private:
  void line_feed();
  Cell& cell(int row, int column) { return cells_[index(row, column)]; }
  // Rows and columns count from 0 on the screen, so a cell's place is never negative.
  static size_t index(int row, int column) { return static_cast<size_t>(row * columns + column); }

  std::array<Cell, columns * rows> cells_{};
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  uint8_t text_colour_ = 7;
  uint8_t background_ = 0;
};

}  // namespace platform::console
