/*
 * Erases an echoed character on the terminal's current line by overwriting it.
 */
#include "platform/console/plain_device.h"

namespace platform::console {

void PlainDevice::erase_back(bool previous_row, uint8_t) {
  if (on_terminal_ && !previous_row) out_.append("\b \b");
}

}  // namespace platform::console
