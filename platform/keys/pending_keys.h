// Keys decoded and not yet taken. One byte of input can complete several (a sequence
// broken off gives its "?" and the character that broke it; an Esc gives itself and the key
// after it), while a key source hands out one at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace platform::keys {

class PendingKeys {
 public:
  void add(uint8_t key, size_t times = 1) { keys_.insert(keys_.end(), times, key); }
  // The oldest key waiting, if any.
  std::optional<uint8_t> take() {
    if (keys_.empty()) return std::nullopt;
    const uint8_t key = keys_.front();
    keys_.pop_front();
    return key;
  }

 private:
  std::deque<uint8_t> keys_;
};

}  // namespace platform::keys
