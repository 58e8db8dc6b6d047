// Host text arriving byte by byte, turned into code page 437 keys: a one-byte character is
// its own code (control keys included); a longer UTF-8 character is the code of its glyph.
// A character that the code page cannot hold, one whose glyph is a picture of a control
// code or of DEL (a typed "♪" must not act as Enter), and each byte of a malformed
// sequence is typed as a "?".
#pragma once
#include <cstdint>

#include "platform/keys/pending_keys.h"
#include "platform/names/utf8_decoder.h"

namespace platform::keys {

class Utf8Keys {
 public:
  // The keys that this byte completes join `keys`.
  void push(uint8_t byte, PendingKeys& keys);
  // The text breaks off here (the input ended, or a control came that the caller takes
  // itself): each byte of a character begun and not complete is a "?".
  void end(PendingKeys& keys);

 private:
  names::Utf8Decoder decoder_;
};

}  // namespace platform::keys
