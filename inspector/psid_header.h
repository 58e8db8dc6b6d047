// The fields of a PSID header that the report shows, each as the bytes it uses from the
// file, and the offset of the one byte the tune change rewrites.
#pragma once
#include <array>
#include <cstdint>

namespace inspector {

// The format stores words most significant byte first, so the bytes are kept, and shown,
// in file order.
struct PsidHeader {
  uint16_t header_version = 0;             // offset 5, low byte of the version word
  uint16_t data_offset = 0;                // offset 7, low byte of the data offset word
  std::array<uint8_t, 2> load_address{};   // offset 8
  std::array<uint8_t, 2> init_address{};   // offset 10
  std::array<uint8_t, 2> play_address{};   // offset 12
  uint16_t number_of_tunes = 0;            // offset 15, low byte of the tune count
  uint16_t default_tune = 0;               // offset 17, low byte of the start tune
  std::array<uint8_t, 4> speed{};          // offset 18
  std::array<uint8_t, 30> music_title{};   // offset 22, the first 30 of its 32 bytes
  std::array<uint8_t, 30> music_author{};  // offset 54, the first 30 of its 32 bytes
  std::array<uint8_t, 32> copyright_comments{};  // offset 86
};

constexpr uint32_t default_tune_offset = 17;

}  // namespace inspector
