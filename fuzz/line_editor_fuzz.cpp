// The console's line editor over arbitrary key bytes, typed on a terminal console: every
// line it gives back holds at most 126 printable characters, the screen shows exactly that
// line where it was typed, and the terminal receives no control but the device's own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/finding.h"
#include "fuzz/terminal_stream.h"
#include "platform/console/screen_console.h"
#include "platform/keys/line_editor.h"
#include "platform/keys/scripted_keys.h"
#include "platform/console/screen.h"
#include "platform/console/terminal_device.h"

namespace {

using platform::console::Screen;

bool printable(char c) {
  const auto code = static_cast<uint8_t>(c);
  return code >= 0x20 && code != 0x7F;
}

// The first two screen lines, where a line typed on a clear screen is echoed.
std::string echo_rows(const Screen& screen) { return screen.row_text(0) + screen.row_text(1); }

void check_line(const std::string& line, const Screen& screen) {
  fuzz::expect(line.size() <= platform::keys::LineEditor::capacity, "line longer than 126 characters");
  fuzz::expect(std::all_of(line.begin(), line.end(), printable), "line holds a control code");
  std::string expected = line;
  expected.resize(2 * Screen::columns, ' ');
  fuzz::expect(echo_rows(screen) == expected, "screen does not show the line as typed");
}

// Each Enter ends a line and the end of the keys ends the last one.
size_t lines_in(std::string_view keys) {
  size_t lines = 1;
  for (char c : keys) lines += (c == '\r' || c == '\n') ? 1 : 0;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string keys(reinterpret_cast<const char*>(data), size);
  fuzz::TerminalCapture terminal;
  {
    platform::console::ScreenConsole console(std::make_unique<platform::console::TerminalDevice>(terminal.fd(), true),
                                    std::make_unique<platform::keys::ScriptedKeys>(keys));
    for (size_t n = lines_in(keys); n > 0; --n) {
      console.clear_screen();
      check_line(console.read_line(), console.screen());
    }
  }
  fuzz::expect(!fuzz::first_foreign_control(terminal.take()), "terminal received a foreign control");
  return 0;
}
