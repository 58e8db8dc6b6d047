// Input from a host file descriptor through a buffer of its own: each read takes what has
// arrived, up to the buffer's size, so bytes beyond what a caller wants stay for later.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::keys {

class InputBuffer {
 public:
  InputBuffer(int fd, size_t size) : fd_(fd), bytes_(size) {}

  // The next byte, reading when nothing is held; nullopt once input has ended.
  std::optional<uint8_t> next();
  // True while bytes of the last read are still held, so the next byte needs no read.
  bool holds_more() const { return next_ < end_; }
  int fd() const { return fd_; }

 private:
  bool fill();

  int fd_;
  std::vector<uint8_t> bytes_;
  size_t next_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
};

}  // namespace platform::keys
