#include "platform/machine/memory.h"

namespace platform::machine {

// Offsets wrap inside their segment, as an 8086 address computation does; the
// linear address wraps at 1 MiB.
static uint32_t linear_at(FarPtr at, uint32_t index) {
  return FarPtr{at.segment, static_cast<uint16_t>(at.offset + index)}.linear();
}

uint8_t RealMemory::byte_at(uint32_t linear) const {
  const auto& block = blocks_[linear / block_size];
  if (!block) return 0;
  const auto& page = (*block)[linear % block_size / page_size];
  return page ? (*page)[linear % page_size] : 0;
}

// A block's table and a page are each made zeroed where they are made.
uint8_t& RealMemory::byte_ref(uint32_t linear) {
  auto& block = blocks_[linear / block_size];
  if (!block) block = std::make_unique<Block>();
  auto& page = (*block)[linear % block_size / page_size];
  if (!page) page = std::make_unique<Page>();
  return (*page)[linear % page_size];
}

uint8_t RealMemory::read8(FarPtr at) const { return byte_at(at.linear()); }

uint16_t RealMemory::read16(FarPtr at) const {
  return static_cast<uint16_t>(byte_at(linear_at(at, 0)) | (byte_at(linear_at(at, 1)) << 8));
}

uint32_t RealMemory::read32(FarPtr at) const {
  return read16(at) | (uint32_t{read16(at + 2)} << 16);
}

void RealMemory::write8(FarPtr at, uint8_t value) { byte_ref(at.linear()) = value; }

void RealMemory::write16(FarPtr at, uint16_t value) {
  byte_ref(linear_at(at, 0)) = static_cast<uint8_t>(value);
  byte_ref(linear_at(at, 1)) = static_cast<uint8_t>(value >> 8);
}

void RealMemory::write32(FarPtr at, uint32_t value) {
  write16(at, static_cast<uint16_t>(value));
  write16(at + 2, static_cast<uint16_t>(value >> 16));
}

void RealMemory::read_block(FarPtr at, std::span<uint8_t> out) const {
  for (uint32_t i = 0; i < out.size(); ++i) out[i] = byte_at(linear_at(at, i));
}

void RealMemory::write_block(FarPtr at, std::span<const uint8_t> bytes) {
  for (uint32_t i = 0; i < bytes.size(); ++i) byte_ref(linear_at(at, i)) = bytes[i];
}

std::string RealMemory::read_string(FarPtr at, size_t max_length) const {
  std::string text;
  for (uint32_t i = 0; i < max_length; ++i) {
    const uint8_t c = byte_at(linear_at(at, i));
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

void RealMemory::write_string(FarPtr at, std::string_view text) {
  uint32_t i = 0;
  for (; i < text.size(); ++i) byte_ref(linear_at(at, i)) = static_cast<uint8_t>(text[i]);
  byte_ref(linear_at(at, i)) = 0;
}

}  // namespace platform::machine
