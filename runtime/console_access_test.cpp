/*
 * Runs the console operations against a console held in memory with its input given beforehand,
 * then reads the cells, the cursor and the break setting back from that console.
 */
#include "runtime/console_access.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"

namespace runtime {
namespace console_access_test {
namespace {

TEST(ConsoleAccess, ColoursTextAndLinesReachTheScreen) {
  auto console = platform::console::Console::in_memory("typed\r");
  ConsoleAccess access(*console);
  access.text_colour(27);
  access.background(1);
  access.clear_screen();
  access.write(" Size: ");
  access.write_char('\0');
  access.text_colour(13);
  access.write("-126");
  access.end_line();
  access.text_colour(12);
  EXPECT_EQ(access.read_line().view(), "typed");
  const platform::console::Screen& screen = console->screen();
  // Colour 27 is 16 + 11: the 16 becomes the blink bit 80h and 11 stays as 0Bh. With background 1
  // as 10h that makes 9Bh.
  EXPECT_EQ(screen.at(0, 0), (platform::console::Cell{' ', 0x9B}));
  // " Size: " fills columns 0 to 6, so the zero character stands in column 7 and "-126" starts in
  // column 8.
  EXPECT_EQ(screen.at(0, 7), (platform::console::Cell{'\0', 0x9B}));
  EXPECT_EQ(screen.at(0, 8), (platform::console::Cell{'-', 0x1D}));
  // The typed line is echoed on row 1 in colour 12, and its Enter moves the cursor on to row 2.
  EXPECT_EQ(screen.row_text(1).substr(0, 6), "typed ");
  EXPECT_EQ(screen.at(1, 0).attribute, 0x1C);
  EXPECT_EQ(screen.at(24, 79).attribute, 0x9B);  // cleared in the colours of that moment
  EXPECT_EQ(screen.cursor_row(), 2);
}

TEST(ConsoleAccess, BreakCheckStartsOnAndCanBeSwitchedOff) {
  auto console = platform::console::Console::in_memory();
  ConsoleAccess access(*console);
  EXPECT_TRUE(console->break_check());
  access.break_check(false);
  EXPECT_FALSE(console->break_check());
}

}  // namespace
}  // namespace console_access_test
}  // namespace runtime
