#include "platform/keys/key_decoder.h"

#include "platform/keys/key_source.h"

namespace platform::keys {

namespace {
constexpr uint8_t del = 0x7F;
constexpr bool final_byte(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
constexpr bool inside_sequence(uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
}  // namespace

void KeyDecoder::push(uint8_t byte) {
  switch (state_) {
    case State::ground:
      return ground(byte);
    case State::escape:
      return escaped(byte);
    case State::control_sequence:
      return in_control_sequence(byte);
    case State::one_more:
      state_ = State::ground;
      return;
  }
}

// The decoder takes ESC and DEL itself, so a character begun before them is broken off.
void KeyDecoder::ground(uint8_t byte) {
  if (byte != key::escape && byte != del) {
    utf8_.push(byte, keys_);
    return;
  }
  utf8_.end(keys_);
  if (byte == key::escape) {
    state_ = State::escape;
  } else {
    keys_.add(key::backspace);  // most terminals send DEL for the Backspace key
  }
}

// ESC [ and ESC O begin the sequences of cursor and function keys. After any other byte
// the ESC was the Esc key, sent in one piece with the next key by a fast typist, a paste
// or a terminal multiplexer; a second ESC may begin a sequence in turn.
void KeyDecoder::escaped(uint8_t byte) {
  if (byte == '[') {
    state_ = State::control_sequence;
    first_of_sequence_ = true;
  } else if (byte == 'O') {
    state_ = State::one_more;
  } else {
    keys_.add(key::escape);
    state_ = State::ground;
    ground(byte);
  }
}

// A byte that cannot belong to a sequence ends it and counts as typed.
void KeyDecoder::in_control_sequence(uint8_t byte) {
  const bool first = first_of_sequence_;
  first_of_sequence_ = false;
  if (first && byte == '[') {
    state_ = State::one_more;  // the Linux console's F1-F5: ESC [ [ letter
    return;
  }
  if (inside_sequence(byte)) return;
  state_ = State::ground;
  if (!final_byte(byte)) ground(byte);
}

void KeyDecoder::silence() {
  if (state_ == State::escape) keys_.add(key::escape);
  state_ = State::ground;
}

}  // namespace platform::keys
