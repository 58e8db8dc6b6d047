#include "platform/keys/input_buffer.h"

#include <unistd.h>

#include <cerrno>

namespace platform::keys {

std::optional<uint8_t> InputBuffer::next() {
  if (!holds_more() && !fill()) return std::nullopt;
  return bytes_[next_++];
}

// A hang-up or a read error counts as the end of input, as it does for a DOS program
// reading a device; once ended, the descriptor is not read again.
bool InputBuffer::fill() {
  if (ended_) return false;
  ssize_t n;
  do {
    n = ::read(fd_, bytes_.data(), bytes_.size());
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  next_ = 0;
  end_ = static_cast<size_t>(n);
  return true;
}

}  // namespace platform::keys
