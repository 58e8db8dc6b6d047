// Keys from input that arrives a line at a time (a pipe, a file, a terminal in its own line
// mode): the UTF-8 text as code page 437 keys, "?" for what the code page cannot hold, a
// line end (LF, CR or CR LF) as Enter.
// It reads through a small buffer of its own, so what lies beyond stays for the next line.
#pragma once
#include "platform/keys/input_buffer.h"
#include "platform/keys/key_source.h"
#include "platform/keys/pending_keys.h"
#include "platform/keys/utf8_keys.h"

namespace platform::keys {

class LineKeys : public KeySource {
 public:
  explicit LineKeys(int in_fd) : input_(in_fd, 256) {}

  std::optional<uint8_t> next_key() override;
  bool per_key_echo() const override { return false; }

 private:
  InputBuffer input_;
  bool after_cr_ = false;  // an LF right after a CR belongs to the same line end
  Utf8Keys utf8_;
  PendingKeys keys_;
};

}  // namespace platform::keys
