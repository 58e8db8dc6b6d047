// Keys from input that arrives a line at a time (a pipe, a file, a terminal in its own line
// mode): the UTF-8 text as code page 437 keys, a line end (LF, CR or CR LF) as Enter.
// It reads through a small buffer of its own, so what lies beyond stays for the next line.
#pragma once
#include <array>

#include "platform/key_source.h"
#include "platform/utf8_keys.h"

namespace platform {

class LineKeys : public KeySource {
 public:
  explicit LineKeys(int in_fd) : fd_(in_fd) {}

  std::optional<uint8_t> next_key() override;
  bool per_key_echo() const override { return false; }

 private:
  std::optional<uint8_t> next_byte();

  int fd_;
  std::array<uint8_t, 256> buffer_{};
  size_t next_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
  bool after_cr_ = false;  // an LF right after a CR belongs to the same line end
  Utf8Keys utf8_;
};

}  // namespace platform
