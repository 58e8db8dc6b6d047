// The in-memory console: the screen model is all there is to see, and the keyboard types
// a script. Tests read the screen cell by cell.
#include <memory>

#include "platform/console/console.h"
#include "platform/console/screen_console.h"
#include "platform/keys/scripted_keys.h"

namespace platform::console {

namespace {
class ModelOnly : public OutputDevice {
 public:
  void glyphs(std::string_view, uint8_t) override {}
  void control(uint8_t) override {}
  void new_line() override {}
  void clear(uint8_t) override {}
  void erase_back(bool, uint8_t) override {}
  void flush() override {}
};
}  // namespace

std::unique_ptr<Console> Console::in_memory(std::string keys) {
  return std::make_unique<ScreenConsole>(std::make_unique<ModelOnly>(),
                                         std::make_unique<keys::ScriptedKeys>(std::move(keys)));
}

}  // namespace platform::console
