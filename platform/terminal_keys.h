// The keyboard of a terminal in raw mode as a key source: bytes read as they are typed
// and decoded into keys.
#pragma once
#include <array>

#include "platform/key_decoder.h"
#include "platform/key_source.h"

namespace platform {

class TerminalKeys : public KeySource {
 public:
  explicit TerminalKeys(int in_fd) : fd_(in_fd) {}

  std::optional<uint8_t> next_key() override;
  bool per_key_echo() const override { return true; }

 private:
  bool fill();
  bool more_within(int milliseconds) const;

  // A terminal sends a key's sequence in one piece; a pause this long after an ESC means
  // the Esc key itself.
  static constexpr int escape_pause_ms = 50;

  int fd_;
  std::array<uint8_t, 64> buffer_{};
  size_t next_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
  KeyDecoder decoder_;
};

}  // namespace platform
