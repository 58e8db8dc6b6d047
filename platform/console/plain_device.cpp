#include "platform/console/plain_device.h"

#include "platform/names/cp437.h"

namespace platform::console {

void PlainDevice::glyph(uint8_t code, uint8_t) { out_.append(names::cp437::glyph(code)); }

void PlainDevice::erase_back(bool previous_row, uint8_t) {
  if (on_terminal_ && !previous_row) out_.append("\b \b");
}

}  // namespace platform::console
