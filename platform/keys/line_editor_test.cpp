// The line editor as a user meets it: an in-memory console typing a script.
#include "platform/keys/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"

namespace platform::keys {
namespace line_editor_test {
namespace {

// On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an empty
// string. Blanks typed at the end of a line are cut as well.
std::string trimmed_row(const console::Screen& screen, int row) {
  std::string text = screen.row_text(row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The prompt fills columns 0 to 6, so its last blank still has colour 14, and the eight typed
// characters take columns 7 to 14 in colour 12, the colour set when the read starts.
TEST(LineEditor, EchoesInTheCurrentColourAndEndsTheLineOnEnter) {
  auto console = console::Console::in_memory("Tune.sid\r");
  console->set_text_colour(14);
  console->write(" Name: ");
  console->set_text_colour(12);
  EXPECT_EQ(console->read_line(), "Tune.sid");
  const console::Screen& screen = console->screen();
  EXPECT_EQ(trimmed_row(screen, 0), " Name: Tune.sid");
  EXPECT_EQ(screen.at(0, 6), (console::Cell{' ', 0x0E}));
  EXPECT_EQ(screen.at(0, 7), (console::Cell{'T', 0x0C}));
  EXPECT_EQ(screen.at(0, 14), (console::Cell{'d', 0x0C}));
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 0);
}

// Every read moves the cursor down a row, even the last one, which finds no keys left: four reads
// from row 0 end on row 4.
TEST(LineEditor, EachReadTakesKeysUpToItsOwnEnter) {
  auto console = console::Console::in_memory("name\r3\nrest");
  EXPECT_EQ(console->read_line(), "name");
  EXPECT_EQ(console->read_line(), "3");  // LF is Enter as well
  EXPECT_EQ(console->read_line(), "rest");  // input ends: the line ends as on Enter
  EXPECT_EQ(console->read_line(), "");
  EXPECT_EQ(trimmed_row(console->screen(), 2), "rest");
  EXPECT_EQ(console->screen().cursor_row(), 4);
}

TEST(LineEditor, EditingKeys) {
  struct Row {
    const char* name;
    std::string keys, line;
  };
  // The split literals keep a hex escape from taking in the letters after it, as "\x1bde" would.
  // The row with a zero byte gives its length, 9, because a plain literal would end at that zero.
  const Row rows[] = {
      {"backspace takes the last character", "abc\bd\r", "abd"},
      {"backspace on an empty line does nothing", "\b\ba\r", "a"},
      {"esc clears the whole line", "abc\x1b" "de\r", "de"},
      {"ctrl-c is ignored", "a\x03" "b\r", "ab"},
      {"other control codes and DEL are refused",
       std::string("a\x00\x01\x07\t\x1a\x7f" "b\r", 9), "ab"},
      {"pictures above DEL are characters", "\x82\xff\r", "\x82\xff"},
      {"an empty answer", "\r", ""},
  };
  // A fresh console for each row puts the typed line on screen row 0.
  for (const auto& row : rows) {
    auto console = console::Console::in_memory(row.keys);
    EXPECT_EQ(console->read_line(), row.line) << row.name;
    // What stays on the screen is exactly the line.
    EXPECT_EQ(trimmed_row(console->screen(), 0), row.line) << row.name;
  }
}

TEST(LineEditor, TakesAtMost126CharactersAndRefusesFurtherKeys) {
  const std::string full(126, 'k');
  auto console = console::Console::in_memory(full + "XYZ\r");
  EXPECT_EQ(console->read_line(), full);

  // Backspace makes room again.
  auto edited = console::Console::in_memory(full + "X\bY\r");
  // X is refused at 126 characters, so the Backspace takes the last k, not the X; Y then fills the
  // place it left.
  EXPECT_EQ(edited->read_line(), full.substr(0, 125) + "Y");
}

TEST(LineEditor, BackspaceAndEscReachBackOverTheWrap) {
  // After 70 dots, row 0 has room for ten characters of the 85 typed. Six Backspaces leave 79, so
  // 69 stand on row 1.
  auto console = console::Console::in_memory(std::string(75, 'p') + "0123456789\b\b\b\b\b\b" + "\r");
  console->write(std::string(70, '.'));
  console->set_text_colour(12);
  EXPECT_EQ(console->read_line(), std::string(75, 'p') + "0123");
  const console::Screen& screen = console->screen();
  EXPECT_EQ(screen.row_text(0), std::string(70, '.') + std::string(10, 'p'));
  EXPECT_EQ(trimmed_row(screen, 1), std::string(65, 'p') + "0123");
  EXPECT_EQ(screen.cursor_row(), 2);

  // Ten of the twenty characters lie on each row, so Esc has to erase back across the wrap to
  // column 70 of row 0.
  auto cleared = console::Console::in_memory(std::string(20, 'q') + "\x1b\r");
  cleared->write(std::string(70, '.'));
  EXPECT_EQ(cleared->read_line(), "");
  EXPECT_EQ(cleared->screen().row_text(0), std::string(70, '.') + std::string(10, ' '));
  EXPECT_EQ(trimmed_row(cleared->screen(), 1), "");
  EXPECT_EQ(cleared->screen().cursor_row(), 1);  // Enter on the line where the input began
}

}  // namespace
}  // namespace line_editor_test
}  // namespace platform::keys
