// The keyboard of a terminal in raw mode as a key source: bytes read as they are typed
// and decoded into keys.
#pragma once
#include "platform/keys/input_buffer.h"
#include "platform/keys/key_decoder.h"
#include "platform/keys/key_source.h"

namespace platform::keys {

class TerminalKeys : public KeySource {
 public:
  explicit TerminalKeys(int in_fd) : input_(in_fd, 64) {}

  std::optional<uint8_t> next_key() override;
  bool per_key_echo() const override { return true; }

 private:
  bool more_within(int milliseconds) const;

  // A terminal sends a key's sequence in one piece; a pause this long after an ESC means
  // the Esc key itself.
  static constexpr int escape_pause_ms = 50;

  InputBuffer input_;
  KeyDecoder decoder_;
};

}  // namespace platform::keys
