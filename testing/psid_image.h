// Test support: a small PSID file image to make test files from, and the byte helpers that
// vary it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace inspector {

using Bytes = std::vector<uint8_t>;

// A version 2 header of 124 bytes and 4 bytes of data, 128 bytes in all; words are stored
// most significant byte first.
inline Bytes psid_image() {
  Bytes image = {
      'P', 'S', 'I', 'D',  // 0 identifier
      0x00, 0x02,          // 4 version 2
      0x00, 0x7C,          // 6 data offset
      0x00, 0x00,          // 8 load address: in the data's first two bytes
      0x10, 0x00,          // 10 init address
      0x10, 0x03,          // 12 play address
      0x00, 0x05,          // 14 five tunes
      0x00, 0x01,          // 16 default tune 1
      0x00, 0x00, 0x00, 0x00,  // 18 speed
  };
  const auto text = [&image](std::string_view s) {
    for (size_t i = 0; i < 32; ++i) image.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
  };
  text("Test title");      // 22
  text("Test author");     // 54
  text("2026 Test owner"); // 86
  image.resize(0x7C, 0);   // 118 flags, start page, page length, reserved
  image.insert(image.end(), {0x00, 0x10, 0x60, 0x60});  // load address 1000, then code
  return image;
}

// The image with bytes replaced from an offset on.
inline Bytes patched(Bytes image, size_t offset, const Bytes& bytes) {
  if (image.size() < offset + bytes.size()) image.resize(offset + bytes.size());
  std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
  return image;
}

inline Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

}  // namespace inspector
