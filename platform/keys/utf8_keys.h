// Host text arriving byte by byte, turned into code page 437 keys: a one-byte character is
// its own code (control keys included); a longer UTF-8 character is the code of its glyph,
// or nothing when it has none or its glyph is one of the pictures of a control code (a
// typed "♪" must not act as Enter). Malformed sequences give nothing.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/names/utf8_decoder.h"

namespace platform {

class Utf8Keys {
 public:
  std::optional<uint8_t> push(uint8_t byte);

 private:
  Utf8Decoder decoder_;
};

}  // namespace platform
