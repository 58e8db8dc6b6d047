// Real-mode memory: 1 MiB addressed by segment:offset. It is given memory on first write,
// a kilobyte at a time, through a table for each 64 KiB that is made on first write too;
// so a machine costs only the few kilobytes that the PSP, the environment and the transfer
// area use, and two small tables.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::machine {

struct FarPtr {
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint32_t linear() const { return ((uint32_t{segment} << 4) + offset) & 0xFFFFF; }
  FarPtr operator+(uint16_t n) const { return {segment, static_cast<uint16_t>(offset + n)}; }
  bool operator==(const FarPtr&) const = default;
};

class RealMemory {
 public:
  static constexpr uint32_t size = 1u << 20;

  uint8_t read8(FarPtr at) const;
  uint16_t read16(FarPtr at) const;  // little-endian, as the 8086 stores words
  uint32_t read32(FarPtr at) const;
  void write8(FarPtr at, uint8_t value);
  void write16(FarPtr at, uint16_t value);
  void write32(FarPtr at, uint32_t value);

  void read_block(FarPtr at, std::span<uint8_t> out) const;
  void write_block(FarPtr at, std::span<const uint8_t> bytes);

  // The characters before the first zero byte, at most max_length of them.
  std::string read_string(FarPtr at, size_t max_length = 0xFFFF) const;
  // The characters followed by a zero byte.
  void write_string(FarPtr at, std::string_view text);

 private:
  static constexpr uint32_t page_size = 1024;
  static constexpr uint32_t block_size = 1u << 16;
  using Page = std::array<uint8_t, page_size>;
  using Block = std::array<std::unique_ptr<Page>, block_size / page_size>;

  const Page* page_at(uint32_t linear) const;  // none when it was never written
  uint8_t byte_at(uint32_t linear) const;
  uint8_t& byte_ref(uint32_t linear);
  template <typename Each>
  static void for_runs(FarPtr at, size_t count, Each each);

  std::array<std::unique_ptr<Block>, size / block_size> blocks_;
};

}  // namespace platform::machine
