// Where the console's line editor takes its keys from: scripted keys, a terminal's keyboard
// or lines of text from a pipe or file.
#pragma once
#include <cstdint>
#include <optional>

namespace platform::keys {

namespace key {
constexpr uint8_t backspace = 8;
constexpr uint8_t line_feed = 10;
constexpr uint8_t enter = 13;
constexpr uint8_t escape = 27;
// A typed character that code page 437 cannot hold, or a malformed byte: no DOS name and
// no tune number can hold a "?", so the answer that holds it is refused as it was typed.
constexpr uint8_t unknown = '?';
}  // namespace key

class KeySource {
 public:
  virtual ~KeySource() = default;

  // The next key as a code page 437 code; nullopt once input has ended.
  virtual std::optional<uint8_t> next_key() = 0;
  // True when keys come one at a time from a person, so that each is echoed as it comes;
  // false when a whole line arrives at once, and its edited form is echoed at its end.
  virtual bool per_key_echo() const = 0;
};

}  // namespace platform::keys
