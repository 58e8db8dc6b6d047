/*
 * Turns a terminal's bytes into keys, handing out those already decoded before it reads on, with a
 * timed wait to tell a lone Esc from a sequence.
 */
#include "platform/keys/terminal_keys.h"

#include <poll.h>

#include <cerrno>

namespace platform::keys {

std::optional<uint8_t> TerminalKeys::next_key() {
  for (;;) {
    if (const auto key = decoder_.take()) return key;
    // Poll can't see bytes already read from the descriptor, so the buffer is asked first.
    if (!input_.holds_more() && decoder_.after_escape() && !more_within(escape_pause_ms)) {
      decoder_.silence();
      continue;
    }
    const auto byte = input_.next();
    if (!byte) {
      decoder_.end();
      return decoder_.take();
    }
    decoder_.push(*byte);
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

}  // namespace platform::keys
