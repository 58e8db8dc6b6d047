// Printable characters join the line up to its capacity; Backspace takes the last one
// back, Esc the whole line; Enter (CR or LF) ends it. Every other control code, Ctrl-C
// among them, is refused, so the line never holds a code that would act on the screen.
#include "platform/keys/line_editor.h"

#include "platform/keys/key_source.h"

namespace platform::keys {

namespace {
constexpr bool printable(uint8_t code) { return code >= 0x20 && code != 0x7F; }
}  // namespace

bool LineEditor::key(uint8_t code) {
  switch (code) {
    case key::enter:
    case key::line_feed:
      return true;
    case key::backspace:
      if (!line_.empty()) erase_one();
      return false;
    case key::escape:
      while (!line_.empty()) erase_one();
      return false;
    default:
      if (printable(code) && line_.size() < capacity) {
        line_.push_back(static_cast<char>(code));
        echo_.typed(code);
      }
      return false;
  }
}

void LineEditor::erase_one() {
  line_.pop_back();
  echo_.erased();
}

}  // namespace platform::keys
