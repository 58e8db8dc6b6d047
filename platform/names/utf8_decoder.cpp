/*
 * Each lead byte sets how many continuation bytes must follow and the smallest value that length
 * may carry; push() then shifts in six bits per byte, and finish() judges the value only once the
 * last has arrived.
 */
#include "platform/names/utf8_decoder.h"

namespace platform::names {

namespace {
constexpr bool continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

Utf8Decoder::Step Utf8Decoder::push(uint8_t byte) {
  if (missing_ == 0) return start(byte);
  if (!continuation(byte)) {
    // The sequence broke off; the new byte starts afresh.
    const uint8_t broken = seen_;
    // Cleared before start(), which leaves both counters alone for an ASCII or invalid byte.
    missing_ = 0;
    seen_ = 0;
    Step step = start(byte);
    // E2 82 followed by FF gives 2 + 1 = 3.
    step.malformed = static_cast<uint8_t>(step.malformed + broken);
    return step;
  }
  value_ = value_ << 6 | (byte & 0x3F);
  ++seen_;
  if (--missing_ > 0) return {};
  return finish();
}

Utf8Decoder::Step Utf8Decoder::start(uint8_t byte) {
  if (byte < 0x80) return {0, byte};
  if ((byte & 0xE0) == 0xC0) {
    value_ = byte & 0x1F, smallest_ = 0x80, missing_ = 1;
  } else if ((byte & 0xF0) == 0xE0) {
    value_ = byte & 0x0F, smallest_ = 0x800, missing_ = 2;
  } else if ((byte & 0xF8) == 0xF0) {
    value_ = byte & 0x07, smallest_ = 0x10000, missing_ = 3;
  } else {
    return {1, std::nullopt};  // a stray continuation byte or an invalid lead byte
  }
  seen_ = 1;
  return {};
}

Utf8Decoder::Step Utf8Decoder::finish() {
  const uint8_t length = seen_;
  seen_ = 0;
  const bool surrogate = value_ >= 0xD800 && value_ <= 0xDFFF;
  // C0 AF yields 2Fh, below 80h, so both bytes count as malformed.
  if (value_ < smallest_ || surrogate || value_ > 0x10FFFF) return {length, std::nullopt};
  return {0, value_};
}

}  // namespace platform::names
