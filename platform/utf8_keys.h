// Host text arriving byte by byte, turned into code page 437 keys: a one-byte character is
// its own code (control keys included); a longer UTF-8 character is the code of its glyph,
// or nothing when it has none or its glyph is one of the pictures of a control code (a
// typed "♪" must not act as Enter). Malformed sequences give nothing.
#pragma once
#include <cstdint>
#include <optional>

namespace platform {

class Utf8Keys {
 public:
  std::optional<uint8_t> push(uint8_t byte);

 private:
  std::optional<uint8_t> start(uint8_t byte);
  std::optional<uint8_t> finish() const;

  char32_t value_ = 0;
  char32_t smallest_ = 0;  // below this the sequence was an overlong form
  int missing_ = 0;        // continuation bytes still expected
};

}  // namespace platform
