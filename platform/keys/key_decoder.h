// The keys of a terminal's keyboard in raw mode, decoded from the bytes it sends: UTF-8
// characters as code page 437 keys, DEL as Backspace, Esc as an ESC followed by silence;
// the escape sequences of cursor, function and Alt keys are taken whole and ignored.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/keys/utf8_keys.h"

namespace platform {

class KeyDecoder {
 public:
  // The key that this byte completes, if any.
  std::optional<uint8_t> push(uint8_t byte);
  // True after an ESC that may begin a sequence: the caller waits a moment for more.
  bool after_escape() const { return state_ == State::escape; }
  // Nothing more came: an ESC alone was the Esc key; a sequence cut short is dropped.
  std::optional<uint8_t> silence();

 private:
  enum class State { ground, escape, control_sequence, one_more };

  std::optional<uint8_t> ground(uint8_t byte);
  std::optional<uint8_t> in_control_sequence(uint8_t byte);

  State state_ = State::ground;
  bool first_of_sequence_ = false;
  Utf8Keys utf8_;
};

}  // namespace platform
