#include "platform/keys/key_decoder.h"

#include "platform/keys/key_source.h"

namespace platform {

namespace {
constexpr uint8_t del = 0x7F;
constexpr bool final_byte(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
constexpr bool inside_sequence(uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
}  // namespace

std::optional<uint8_t> KeyDecoder::push(uint8_t byte) {
  switch (state_) {
    case State::ground:
      return ground(byte);
    case State::escape:
      // ESC [ and ESC O start the sequences of cursor and function keys; ESC with any
      // other byte is an Alt key; ESC ESC leaves the second one waiting.
      if (byte == '[') {
        state_ = State::control_sequence;
        first_of_sequence_ = true;
      } else if (byte == 'O') {
        state_ = State::one_more;
      } else if (byte != key::escape) {
        state_ = State::ground;
      }
      return std::nullopt;
    case State::control_sequence:
      return in_control_sequence(byte);
    case State::one_more:
      state_ = State::ground;
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<uint8_t> KeyDecoder::ground(uint8_t byte) {
  if (byte == key::escape) {
    state_ = State::escape;
    return std::nullopt;
  }
  // Most terminals send DEL for the Backspace key.
  if (byte == del) return key::backspace;
  return utf8_.push(byte);
}

// A byte that cannot belong to a sequence ends it and counts as typed.
std::optional<uint8_t> KeyDecoder::in_control_sequence(uint8_t byte) {
  const bool first = first_of_sequence_;
  first_of_sequence_ = false;
  if (first && byte == '[') {
    state_ = State::one_more;  // the Linux console's F1-F5: ESC [ [ letter
    return std::nullopt;
  }
  if (inside_sequence(byte)) return std::nullopt;
  state_ = State::ground;
  if (final_byte(byte)) return std::nullopt;
  return ground(byte);
}

std::optional<uint8_t> KeyDecoder::silence() {
  const bool lone_escape = state_ == State::escape;
  state_ = State::ground;
  if (lone_escape) return key::escape;
  return std::nullopt;
}

}  // namespace platform
