/*
 * Hands out keys one at a time from a buffer, which is refilled only when every byte in it has
 * gone through the decoder. If the bytes run out just after an ESC, a short wait comes before the
 * next read, which could otherwise hold back a lone Esc until another key is typed. Once the input
 * has ended, no further read is tried.
 */
#include "platform/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::optional<uint8_t> TerminalKeys::next_key() {
  for (;;) {
    if (next_ == end_) {
      if (decoder_.after_escape() && !more_within(escape_pause_ms)) {
        if (const auto key = decoder_.silence()) return key;
      }
      if (!fill()) return std::nullopt;
    }
    if (const auto key = decoder_.push(buffer_[next_++])) return key;
  }
}

// A hang-up or a read error ends the input.
bool TerminalKeys::fill() {
  if (ended_) return false;
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data(), buffer_.size());
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  next_ = 0;
  end_ = static_cast<size_t>(n);
  return true;
}

bool TerminalKeys::more_within(int milliseconds) const {
  pollfd waiting{fd_, POLLIN, 0};
  int n;
  do {
    n = ::poll(&waiting, 1, milliseconds);
  } while (n < 0 && errno == EINTR);
  // A hang-up also makes poll return a positive count, so fill() is the one to find the end of the
  // input.
  return n > 0;
}

}  // namespace platform
