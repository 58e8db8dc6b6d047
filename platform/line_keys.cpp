#include "platform/line_keys.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

std::optional<uint8_t> LineKeys::next_key() {
  for (;;) {
    const auto byte = next_byte();
    if (!byte) return std::nullopt;
    const bool skip = after_cr_ && *byte == key::line_feed;
    after_cr_ = *byte == key::enter;
    if (skip) continue;
    if (*byte == key::enter || *byte == key::line_feed) return key::enter;
    if (const auto key = utf8_.push(*byte)) return key;
  }
}

// A read error counts as the end of input, as it does for a DOS program reading a device.
std::optional<uint8_t> LineKeys::next_byte() {
  if (next_ == end_) {
    if (ended_) return std::nullopt;
    ssize_t n;
    do {
      n = ::read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      ended_ = true;
      return std::nullopt;
    }
    next_ = 0;
    end_ = static_cast<size_t>(n);
  }
  return buffer_[next_++];
}

}  // namespace platform
