#include "platform/keys/line_keys.h"

namespace platform::keys {

// A line end is a byte like any other to the UTF-8 text, so a character cut short by it
// is typed before the Enter.
std::optional<uint8_t> LineKeys::next_key() {
  for (;;) {
    if (const auto key = keys_.take()) return key;
    const auto byte = input_.next();
    if (!byte) {
      utf8_.end(keys_);
      return keys_.take();
    }
    const bool skip = after_cr_ && *byte == key::line_feed;
    after_cr_ = *byte == key::enter;
    if (skip) continue;
    utf8_.push(*byte == key::line_feed ? key::enter : *byte, keys_);
  }
}

}  // namespace platform::keys
