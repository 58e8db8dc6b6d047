// UTF-8 decoded a byte at a time, for text that arrives in pieces (typed keys) as much as
// for a whole text. A malformed sequence (a stray or missing continuation byte, an invalid
// lead byte, an overlong form, a surrogate, beyond U+10FFFF) gives no character, and its
// bytes are counted so that a caller can mark each of them.
#pragma once
#include <cstdint>
#include <optional>

namespace platform::names {

class Utf8Decoder {
 public:
  struct Step {
    // The bytes given up as malformed: those of a sequence that broke off before this byte,
    // or of the sequence (or lone byte) that this byte ends.
    uint8_t malformed = 0;
    std::optional<char32_t> character;  // the character that this byte completes
  };

  Step push(uint8_t byte);
  // The bytes of a sequence begun and not yet complete; at the end of a text they are
  // malformed.
  uint8_t open() const { return seen_; }

 private:
  Step start(uint8_t byte);
  Step finish();

  char32_t value_ = 0;
  char32_t smallest_ = 0;  // below this the sequence was an overlong form
  uint8_t seen_ = 0;       // bytes of the open sequence so far
  uint8_t missing_ = 0;    // continuation bytes still expected
};

}  // namespace platform::names
