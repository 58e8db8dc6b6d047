#include "platform/console/terminal_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/names/cp437.h"
#include "platform/console/screen_console.h"
#include "platform/keys/scripted_keys.h"

namespace platform::console {
namespace terminal_device_test {
namespace {

// A console on a terminal device whose bytes land in a pipe; they are all there once the
// console is gone.
class TerminalBytes {
 public:
  explicit TerminalBytes(std::string keys = {}, bool colours = true) {
    EXPECT_EQ(::pipe(fds_), 0);
    ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    console_ = std::make_unique<ScreenConsole>(std::make_unique<TerminalDevice>(fds_[1], colours),
                                               std::make_unique<keys::ScriptedKeys>(std::move(keys)));
  }
  ~TerminalBytes() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }

  ScreenConsole& console() { return *console_; }

  std::string bytes() {
    console_.reset();
    std::string out;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(fds_[0], chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<size_t>(n));
    return out;
  }

 private:
  int fds_[2] = {-1, -1};
  std::unique_ptr<ScreenConsole> console_;
};

constexpr std::string_view light_grey = "\x1b[0;37;40m";

void write_coloured_sequence(ScreenConsole& console) {
  console.set_text_colour(7);
  console.set_background(0);
  console.clear_screen();
  console.set_text_colour(9);
  console.write("Hi ");
  console.set_text_colour(12);  // replaced before anything is written in it
  console.set_text_colour(27);
  console.write("x");
  console.set_text_colour(9);
  console.write("y\a");
  console.end_line();
  console.set_text_colour(13);
  console.set_background(4);
  console.write("\x01\xB0");
}

TEST(TerminalDevice, ExactBytesOfAColouredSequence) {
  TerminalBytes terminal;
  write_coloured_sequence(terminal.console());
  EXPECT_EQ(terminal.bytes(),
            "\x1b[0;37;40m\x1b[2J\x1b[H"
            "\x1b[0;94;40mHi "
            "\x1b[0;96;40;5mx"
            "\x1b[0;94;40my\a\r\n"
            "\x1b[0;95;41m☺░");
}

// Without colours the same screen sends no colour or blink, and still clears.
TEST(TerminalDevice, WithoutColoursOnlyTheClearIsASequence) {
  TerminalBytes terminal({}, false);
  write_coloured_sequence(terminal.console());
  EXPECT_EQ(terminal.bytes(), "\x1b[2J\x1b[HHi xy\a\r\n☺░");
}

// After a stop the terminal's attributes are its own again, and the device cannot know.
TEST(TerminalDevice, ForgottenAttributesAreSelectedAgainByTheNextGlyph) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    TerminalDevice device(fds[1], true);
    device.glyphs("a", 0x0C);
    device.glyphs("b", 0x0C);
    device.forget_attributes();
    device.glyphs("c", 0x0C);
  }
  char bytes[64] = {};
  const ssize_t n = ::read(fds[0], bytes, sizeof bytes);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(bytes, static_cast<size_t>(n)), "\x1b[0;91;40mab\x1b[0;91;40mc");
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(TerminalDevice, MirrorsTheWrapAndTheLineEndsWithCrLf) {
  TerminalBytes terminal;
  terminal.console().write(std::string(80, '=') + "z");
  terminal.console().end_line();
  terminal.console().write(std::string(80, '-'));
  terminal.console().end_line();
  EXPECT_EQ(terminal.bytes(), std::string(light_grey) + std::string(80, '=') + "\r\nz\r\n" +
                                  std::string(80, '-') + "\r\n\r\n");
}

// A text written at once reaches the terminal and the screen as its codes written one at a
// time do: across wraps, a scroll on the bottom line, control codes and a colour change.
TEST(TerminalDevice, ATextAtOnceShowsAsItsCodesOneByOne) {
  const std::string texts[] = {
      std::string(79, '.') + "ab\x01\xB0" + std::string(170, 'x') + "\r\n",
      "tab\tend\bX\b\b\b\b\b\b\b\bY\a\n\n\x7F\xFF" + std::string(1, '\0'),
      std::string(25 * 80 + 7, 'z') + "\xC9\xCD\xBB",
  };
  for (const std::string& text : texts) {
    const size_t half = text.size() / 2;
    TerminalBytes whole, by_code;
    whole.console().set_text_colour(12);
    whole.console().write(std::string_view(text).substr(0, half));
    whole.console().set_text_colour(27);
    whole.console().write(std::string_view(text).substr(half));
    for (size_t at = 0; at < text.size(); ++at) {
      by_code.console().set_text_colour(at < half ? 12 : 27);
      by_code.console().write(std::string_view(text).substr(at, 1));
    }
    const Screen& a = whole.console().screen();
    const Screen& b = by_code.console().screen();
    for (int row = 0; row < Screen::rows; ++row) {
      for (int column = 0; column < Screen::columns; ++column) {
        ASSERT_EQ(a.at(row, column), b.at(row, column)) << text << " at " << row << "," << column;
      }
    }
    EXPECT_EQ(a.cursor_row(), b.cursor_row()) << text;
    EXPECT_EQ(a.cursor_column(), b.cursor_column()) << text;
    EXPECT_EQ(whole.bytes(), by_code.bytes()) << text;
  }
}

TEST(TerminalDevice, BackspaceAtTheLeftEdgeSendsNothing) {
  TerminalBytes terminal;
  terminal.console().write("\b\bab\b\b\b");
  EXPECT_EQ(terminal.bytes(), std::string(light_grey) + "ab\b\b");
}

// No byte of a text reaches the terminal as a control code other than bell, backspace,
// line feed and carriage return: every other code goes out as its glyph.
TEST(TerminalDevice, EveryCodeOfATextIsItsGlyphOrOneOfFourControls) {
  for (int code = 0; code < 256; ++code) {
    TerminalBytes terminal;
    terminal.console().write("A");
    terminal.console().write(std::string(1, static_cast<char>(code)));
    const std::string bytes = terminal.bytes();
    const std::string prefix = std::string(light_grey) + "A";
    ASSERT_EQ(bytes.substr(0, prefix.size()), prefix) << code;
    const std::string emitted = bytes.substr(prefix.size());
    const bool control = code == 7 || code == 8 || code == 10 || code == 13;
    EXPECT_EQ(emitted, control ? std::string(1, static_cast<char>(code))
                               : std::string(names::cp437::glyph(static_cast<uint8_t>(code))))
        << code;
    for (const char c : emitted) {
      const auto byte = static_cast<uint8_t>(c);
      EXPECT_TRUE(byte >= 0x20 || byte == 7 || byte == 8 || byte == 10 || byte == 13) << code;
      EXPECT_NE(byte, 0x7F) << code;
    }
  }
}

// And no typed key does either: its echo is a glyph, or Backspace's "\b \b".
TEST(TerminalDevice, NoTypedKeyEchoesAControlCode) {
  for (int code = 0; code < 256; ++code) {
    TerminalBytes terminal(std::string("A") + static_cast<char>(code) + "\r");
    terminal.console().read_line();
    const std::string bytes = terminal.bytes();
    const std::string echo = bytes.substr(light_grey.size() + 1);
    for (const char c : echo) {
      const auto byte = static_cast<uint8_t>(c);
      EXPECT_TRUE(byte >= 0x20 || byte == 8 || byte == 10 || byte == 13) << code;
      EXPECT_NE(byte, 0x7F) << code;
    }
  }
}

TEST(TerminalDevice, LineEditorErasesOnTheTerminalAsOnTheScreen) {
  TerminalBytes terminal(std::string("abc\b") + "\x1b" + "\r");
  terminal.console().set_text_colour(12);
  terminal.console().read_line();
  EXPECT_EQ(terminal.bytes(), "\x1b[0;91;40mabc\b \b\b \b\b \b\r\n");

  // Back over the wrap: up one line to the last column, blank it and stay there.
  TerminalBytes wrapped(std::string("xy\b\b\r"));
  wrapped.console().write(std::string(79, '.'));
  wrapped.console().read_line();
  EXPECT_EQ(wrapped.bytes(), std::string(light_grey) + std::string(79, '.') + "x\r\ny" +
                                 "\b \b" + "\x1b[A\x1b[80G \x1b[80G" + "\r\n");
}

}  // namespace
}  // namespace terminal_device_test
}  // namespace platform::console
