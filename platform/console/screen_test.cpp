/*
 * Drives a fresh Screen through its public calls and reads back the cells, the cursor and the
 * attribute, with no output device involved. Text goes in one code per call, so the wraps and
 * scrolls checked here build up over successive calls. Expected attributes are hex bytes: the low
 * digit is the text colour, the high digit the background, plus 8 when blinking.
 */
#include "platform/console/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::console {
namespace screen_test {
namespace {

// Control codes in the text act on the screen, and the bell result of put is dropped.
void put_text(Screen& screen, std::string_view text) {
  for (const char c : text) screen.put(static_cast<uint8_t>(c));
}

std::string trimmed_row(const Screen& screen, int row) {
  std::string text = screen.row_text(row);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(Screen, StartsBlankLightGreyOnBlackWithTheCursorTopLeft) {
  const Screen screen;
  EXPECT_EQ(screen.at(0, 0), (Cell{' ', 0x07}));
  EXPECT_EQ(screen.at(Screen::rows - 1, Screen::columns - 1), (Cell{' ', 0x07}));
  EXPECT_EQ(screen.cursor_row(), 0);
  EXPECT_EQ(screen.cursor_column(), 0);
}

TEST(Screen, AttributeOfTextColourAndBackground) {
  struct Row {
    uint8_t text, background, attribute;
  };
  // For example 27 is 16 + 11: bit 4 turns into 0x80 and the low four bits stay 0x0B, giving 0x8B.
  const Row rows[] = {
      {7, 0, 0x07},  {15, 0, 0x0F}, {12, 1, 0x1C},
      {16, 0, 0x80},  // 16-31: the colour less 16, blinking
      {27, 0, 0x8B}, {31, 7, 0xFF},
  };
  for (const auto& row : rows) {
    Screen screen;
    screen.set_text_colour(row.text);
    screen.set_background(row.background);
    EXPECT_EQ(screen.attribute(), row.attribute) << int{row.text} << "/" << int{row.background};
  }
}

TEST(Screen, ColoursChangeOnlyWhatIsWrittenAfterwards) {
  Screen screen;
  screen.set_text_colour(15);
  put_text(screen, "ab");
  screen.set_text_colour(27);
  put_text(screen, "c");
  // Nothing is written after this, so cell 3 must still have the attribute it got at construction.
  screen.set_background(1);
  EXPECT_EQ(screen.at(0, 0), (Cell{'a', 0x0F}));
  EXPECT_EQ(screen.at(0, 1), (Cell{'b', 0x0F}));
  EXPECT_EQ(screen.at(0, 2), (Cell{'c', 0x8B}));
  EXPECT_EQ(screen.at(0, 3), (Cell{' ', 0x07}));
}

TEST(Screen, ControlCodesActAndEveryOtherCodeIsAGlyph) {
  Screen screen;
  put_text(screen, "abc\b");
  EXPECT_EQ(screen.cursor_column(), 2);
  EXPECT_TRUE(screen.put(7));  // the bell moves nothing
  EXPECT_EQ(screen.cursor_column(), 2);
  // The backspace moved without erasing, so X overwrites the c in column 2.
  put_text(screen, "X\n");
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 3);  // a line feed keeps the column
  // y lands in column 3 and Z in column 0, with the two cells between them still blank.
  put_text(screen, "y\rZ");
  EXPECT_EQ(trimmed_row(screen, 0), "abX");
  EXPECT_EQ(trimmed_row(screen, 1), "Z  y");

  // Backspace stops at the left edge.
  put_text(screen, "\r\b\b");
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 0);

  // Codes 0, 1-6, 9, 11, 12, 14-31, 127 and 255 are pictures on the screen.
  Screen glyphs;
  // A character list keeps the leading zero code, at which a string literal would end.
  const std::string codes = {'\0', '\x01', '\t', '\x0B', '\x0C', '\x1B', '\x7F', '\xFF'};
  put_text(glyphs, codes);
  for (size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(glyphs.at(0, static_cast<int>(i)).character, static_cast<uint8_t>(codes[i])) << i;
  }
  EXPECT_FALSE(glyphs.put('A'));
}

TEST(Screen, WrapsAtColumnEighty) {
  Screen screen;
  put_text(screen, std::string(79, '-'));
  EXPECT_EQ(screen.cursor_column(), 79);
  // The 80th character wraps at once, without waiting for another one to arrive.
  put_text(screen, "|");
  EXPECT_EQ(screen.at(0, 79).character, '|');
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 0);
  put_text(screen, "next");
  EXPECT_EQ(trimmed_row(screen, 1), "next");
}

TEST(Screen, ScrollsAtTheBottomWithABlankLineInTheCurrentColours) {
  Screen screen;
  for (int row = 0; row < Screen::rows; ++row) {
    put_text(screen, "line " + std::to_string(row));
    // The last row gets no line end, so all 25 lines are still on the screen and the later line
    // feed scrolls exactly once.
    if (row < Screen::rows - 1) put_text(screen, "\r\n");
  }
  screen.set_text_colour(14);
  screen.set_background(1);
  put_text(screen, "\n");
  EXPECT_EQ(screen.cursor_row(), Screen::rows - 1);
  EXPECT_EQ(trimmed_row(screen, 0), "line 1");
  EXPECT_EQ(trimmed_row(screen, Screen::rows - 2), "line 24");
  EXPECT_EQ(screen.at(Screen::rows - 1, 0), (Cell{' ', 0x1E}));

  // A wrap on the bottom line scrolls too.
  put_text(screen, "\r" + std::string(80, '='));
  EXPECT_EQ(screen.cursor_row(), Screen::rows - 1);
  EXPECT_EQ(screen.cursor_column(), 0);
  // The 80 characters filled row 24, and their wrap moved them up to row 23.
  EXPECT_EQ(screen.row_text(Screen::rows - 2), std::string(80, '='));
  EXPECT_EQ(trimmed_row(screen, 0), "line 2");
}

TEST(Screen, ClearFillsEveryCellInTheCurrentColoursAndHomesTheCursor) {
  Screen screen;
  put_text(screen, "old text\r\nmore");
  screen.set_text_colour(26);
  screen.set_background(4);
  screen.clear();
  for (int row = 0; row < Screen::rows; ++row) {
    for (int column = 0; column < Screen::columns; ++column) {
      // 26 is 16 + 10, so blink 0x80, background 4 << 4 and text 0x0A make 0xCA.
      ASSERT_EQ(screen.at(row, column), (Cell{' ', 0xCA})) << row << "," << column;
    }
  }
  EXPECT_EQ(screen.cursor_row(), 0);
  EXPECT_EQ(screen.cursor_column(), 0);
}

TEST(Screen, EraseBackBlanksTheCellBeforeTheCursorAcrossALineBreak) {
  Screen screen;
  // The 80 x's fill row 0 and wrap, which puts y at the start of row 1 and the cursor in column 1.
  put_text(screen, std::string(80, 'x') + "y");
  screen.set_text_colour(12);
  screen.erase_back();
  EXPECT_EQ(screen.at(1, 0), (Cell{' ', 0x0C}));
  EXPECT_EQ(screen.cursor_column(), 0);
  screen.erase_back();  // back over the wrap to the last column of the line above
  EXPECT_EQ(screen.cursor_row(), 0);
  EXPECT_EQ(screen.cursor_column(), 79);
  EXPECT_EQ(screen.at(0, 79), (Cell{' ', 0x0C}));
  EXPECT_EQ(screen.at(0, 78).character, 'x');

  Screen top;
  top.erase_back();  // nothing before the top left cell
  EXPECT_EQ(top.cursor_row(), 0);
  EXPECT_EQ(top.cursor_column(), 0);
}

}  // namespace
}  // namespace screen_test
}  // namespace platform::console
