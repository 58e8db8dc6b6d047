// The length-prefixed string of the runtime: a length byte and at most 255 characters.
// Every store and append cuts at 255, so no caller has to.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

class LString {
 public:
  static constexpr size_t capacity = 255;

  LString() = default;
  LString(std::string_view text) { assign(text); }  // NOLINT: implicit from text
  LString(const char* text) : LString(std::string_view(text)) {}

  void assign(std::string_view text) {
    length_ = static_cast<uint8_t>(std::min(text.size(), capacity));
    std::copy_n(text.data(), length_, chars_.data());
  }
  LString& operator+=(std::string_view text) {
    const size_t n = std::min(text.size(), capacity - length_);
    std::copy_n(text.data(), n, chars_.data() + length_);
    length_ = static_cast<uint8_t>(length_ + n);
    return *this;
  }
  LString& operator+=(char c) { return *this += std::string_view(&c, 1); }
  friend LString operator+(LString a, std::string_view b) { return a += b; }

  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  // Shortens to n characters (n at most the length).
  void truncate(size_t n) { length_ = static_cast<uint8_t>(std::min<size_t>(n, length_)); }
  // 1-based, as the length byte stands at 0.
  char operator[](size_t position) const { return chars_[position - 1]; }
  char& operator[](size_t position) { return chars_[position - 1]; }
  std::string_view view() const { return {chars_.data(), length_}; }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  bool operator==(const LString& other) const { return view() == other.view(); }
  bool operator==(std::string_view other) const { return view() == other; }

 private:
  uint8_t length_ = 0;
  std::array<char, capacity> chars_{};
};

}  // namespace runtime
