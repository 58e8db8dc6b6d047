/*
 * Turns UTF-8 bytes into code page 437 keys, queuing a "?" for each malformed byte ahead of the
 * character completed with it.
 */
#include "platform/keys/utf8_keys.h"

#include "platform/keys/key_source.h"
#include "platform/names/cp437.h"

namespace platform::keys {

namespace {
uint8_t key_of(char32_t c) {
  if (c < 0x80) return static_cast<uint8_t>(c);
  const auto code = names::cp437::from_unicode(c);
  if (!code || *code < 0x20 || *code == 0x7F) return key::unknown;
  return *code;
}
}  // namespace

void Utf8Keys::push(uint8_t byte, PendingKeys& keys) {
  const names::Utf8Decoder::Step step = decoder_.push(byte);
  keys.add(key::unknown, step.malformed);
  if (step.character) keys.add(key_of(*step.character));
}

void Utf8Keys::end(PendingKeys& keys) {
  keys.add(key::unknown, decoder_.open());
  // Without this reset, another call at the end of input would queue the same "?" keys again.
  decoder_ = {};
}

}  // namespace platform::keys
