// Keys given in advance, as a test or a demonstration types them: code page 437 codes,
// taken one at a time; when they run out, input has ended.
#pragma once
#include <string>

#include "platform/keys/key_source.h"

namespace platform::keys {

class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(std::string keys) : keys_(std::move(keys)) {}

  std::optional<uint8_t> next_key() override {
    if (next_ == keys_.size()) return std::nullopt;
    return static_cast<uint8_t>(keys_[next_++]);
  }
  bool per_key_echo() const override { return true; }

 private:
  std::string keys_;
  size_t next_ = 0;
};

}  // namespace platform::keys
