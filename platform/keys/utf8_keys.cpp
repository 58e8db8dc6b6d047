#include "platform/keys/utf8_keys.h"

#include "platform/names/cp437.h"

namespace platform {

std::optional<uint8_t> Utf8Keys::push(uint8_t byte) {
  const auto c = decoder_.push(byte).character;
  if (!c) return std::nullopt;
  if (*c < 0x80) return static_cast<uint8_t>(*c);
  const auto code = cp437::from_unicode(*c);
  if (!code || *code < 0x20 || *code == 0x7F) return std::nullopt;
  return code;
}

}  // namespace platform
