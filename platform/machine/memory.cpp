#include "platform/machine/memory.h"

#include <new>

namespace platform::machine {

// Offsets wrap inside their segment, as an 8086 address computation does; the
// linear address wraps at 1 MiB.
static uint32_t linear_at(FarPtr at, uint32_t index) {
  return FarPtr{at.segment, static_cast<uint16_t>(at.offset + index)}.linear();
}

RealMemory::RealMemory() : bytes_(static_cast<uint8_t*>(std::calloc(size, 1))) {
  if (!bytes_) throw std::bad_alloc();
}

uint8_t RealMemory::read8(FarPtr at) const { return bytes_[at.linear()]; }

uint16_t RealMemory::read16(FarPtr at) const {
  return static_cast<uint16_t>(bytes_[linear_at(at, 0)] | (bytes_[linear_at(at, 1)] << 8));
}

uint32_t RealMemory::read32(FarPtr at) const {
  return read16(at) | (uint32_t{read16(at + 2)} << 16);
}

void RealMemory::write8(FarPtr at, uint8_t value) { bytes_[at.linear()] = value; }

void RealMemory::write16(FarPtr at, uint16_t value) {
  bytes_[linear_at(at, 0)] = static_cast<uint8_t>(value);
  bytes_[linear_at(at, 1)] = static_cast<uint8_t>(value >> 8);
}

void RealMemory::write32(FarPtr at, uint32_t value) {
  write16(at, static_cast<uint16_t>(value));
  write16(at + 2, static_cast<uint16_t>(value >> 16));
}

void RealMemory::read_block(FarPtr at, std::span<uint8_t> out) const {
  for (uint32_t i = 0; i < out.size(); ++i) out[i] = bytes_[linear_at(at, i)];
}

void RealMemory::write_block(FarPtr at, std::span<const uint8_t> bytes) {
  for (uint32_t i = 0; i < bytes.size(); ++i) bytes_[linear_at(at, i)] = bytes[i];
}

std::string RealMemory::read_string(FarPtr at, size_t max_length) const {
  std::string text;
  for (uint32_t i = 0; i < max_length; ++i) {
    const uint8_t c = bytes_[linear_at(at, i)];
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

void RealMemory::write_string(FarPtr at, std::string_view text) {
  uint32_t i = 0;
  for (; i < text.size(); ++i) bytes_[linear_at(at, i)] = static_cast<uint8_t>(text[i]);
  bytes_[linear_at(at, i)] = 0;
}

}  // namespace platform::machine
