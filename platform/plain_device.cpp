/*
 * Appends each character as the text of its code page 437 glyph and drops the attribute, since
 * plain text has no colours.
 */
#include "platform/plain_device.h"

#include "platform/cp437.h"

namespace platform {

void PlainDevice::glyph(uint8_t code, uint8_t) { out_.append(cp437::glyph(code)); }

}  // namespace platform
