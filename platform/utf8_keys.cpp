/*
 * Collects the bytes of one UTF-8 character across calls and gives a key only at the last of them.
 * The lead byte sets how many bytes are missing and the smallest value that such a length may
 * encode. The finished value is checked before it is looked up in code page 437.
 */
#include "platform/utf8_keys.h"

#include "platform/cp437.h"

namespace platform {

namespace {
constexpr bool continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

std::optional<uint8_t> Utf8Keys::push(uint8_t byte) {
  if (missing_ == 0) return start(byte);
  if (!continuation(byte)) {
    missing_ = 0;  // the sequence broke off; the new byte starts afresh
    return start(byte);
  }
  // Each continuation byte adds six bits: for "é", C3h leaves 3 and A9h adds 29h, which makes E9h.
  value_ = value_ << 6 | (byte & 0x3F);
  if (--missing_ > 0) return std::nullopt;
  return finish();
}

std::optional<uint8_t> Utf8Keys::start(uint8_t byte) {
  if (byte < 0x80) return byte;
  if ((byte & 0xE0) == 0xC0) {
    value_ = byte & 0x1F, smallest_ = 0x80, missing_ = 1;
  } else if ((byte & 0xF0) == 0xE0) {
    value_ = byte & 0x0F, smallest_ = 0x800, missing_ = 2;
  } else if ((byte & 0xF8) == 0xF0) {
    value_ = byte & 0x07, smallest_ = 0x10000, missing_ = 3;
  }
  return std::nullopt;  // a stray continuation byte or an invalid lead byte is dropped
}

std::optional<uint8_t> Utf8Keys::finish() const {
  const bool surrogate = value_ >= 0xD800 && value_ <= 0xDFFF;
  // The bytes C0h 8Dh would make 0Dh, below the smallest value 80h, so an overlong form cannot
  // pass for Enter.
  if (value_ < smallest_ || surrogate || value_ > 0x10FFFF) return std::nullopt;
  const auto code = cp437::from_unicode(value_);
  if (!code || *code < 0x20 || *code == 0x7F) return std::nullopt;
  return code;
}

}  // namespace platform
