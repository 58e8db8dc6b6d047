#include "platform/keys/terminal_keys.h"

#include <poll.h>

#include <cerrno>

namespace platform {

std::optional<uint8_t> TerminalKeys::next_key() {
  for (;;) {
    if (!input_.holds_more() && decoder_.after_escape() && !more_within(escape_pause_ms)) {
      if (const auto key = decoder_.silence()) return key;
    }
    const auto byte = input_.next();
    if (!byte) return std::nullopt;
    if (const auto key = decoder_.push(*byte)) return key;
  }
}

bool TerminalKeys::more_within(int milliseconds) const {
  pollfd waiting{input_.fd(), POLLIN, 0};
  int n;
  do {
    n = ::poll(&waiting, 1, milliseconds);
  } while (n < 0 && errno == EINTR);
  return n > 0;
}

}  // namespace platform
