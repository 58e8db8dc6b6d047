// The keys of a terminal's keyboard in raw mode, decoded from the bytes it sends: UTF-8
// characters as code page 437 keys, DEL as Backspace, Esc as an ESC followed by silence or
// by a byte that begins no sequence; the escape sequences of cursor and function keys are
// taken whole and ignored.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/keys/pending_keys.h"
#include "platform/keys/utf8_keys.h"

namespace platform::keys {

class KeyDecoder {
 public:
  // Decodes one byte; the keys it completes wait, in order, to be taken.
  void push(uint8_t byte);
  std::optional<uint8_t> take() { return keys_.take(); }
  // True after an ESC that may begin a sequence: the caller waits a moment for more.
  bool after_escape() const { return state_ == State::escape; }
  // Nothing more came: an ESC alone was the Esc key; a sequence cut short is dropped.
  void silence();
  // The input ended: each byte of a character left open is a "?".
  void end() { utf8_.end(keys_); }

 private:
  enum class State { ground, escape, control_sequence, one_more };

  void ground(uint8_t byte);
  void escaped(uint8_t byte);
  void in_control_sequence(uint8_t byte);

  State state_ = State::ground;
  bool first_of_sequence_ = false;
  Utf8Keys utf8_;
  PendingKeys keys_;
};

}  // namespace platform::keys
