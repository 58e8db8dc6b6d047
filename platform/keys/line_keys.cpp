#include "platform/keys/line_keys.h"

namespace platform {

std::optional<uint8_t> LineKeys::next_key() {
  for (;;) {
    const auto byte = input_.next();
    if (!byte) return std::nullopt;
    const bool skip = after_cr_ && *byte == key::line_feed;
    after_cr_ = *byte == key::enter;
    if (skip) continue;
    if (*byte == key::enter || *byte == key::line_feed) return key::enter;
    if (const auto key = utf8_.push(*byte)) return key;
  }
}

}  // namespace platform
