#include "platform/machine/memory.h"

#include <algorithm>
#include <cstddef>

namespace platform::machine {

// Offsets wrap inside their segment, as an 8086 address computation does; the
// linear address wraps at 1 MiB.
static uint32_t linear_at(FarPtr at, uint32_t index) {
  return FarPtr{at.segment, static_cast<uint16_t>(at.offset + index)}.linear();
}

const RealMemory::Page* RealMemory::page_at(uint32_t linear) const {
  const auto& block = blocks_[linear / block_size];
  return block ? (*block)[linear % block_size / page_size].get() : nullptr;
}

uint8_t RealMemory::byte_at(uint32_t linear) const {
  const Page* page = page_at(linear);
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

// Calls `each(linear, done, length)` for the bytes from `at` on, `count` of them, in runs
// that each lie in one page, so that a run is one copy: a run ends where a page does (and so
// where the linear address wraps at 1 MiB, a whole number of pages) and where the offset
// wraps inside its segment.
template <typename Each>
void RealMemory::for_runs(FarPtr at, size_t count, Each each) {
  for (size_t done = 0; done < count;) {
    const auto offset = static_cast<uint16_t>(at.offset + done);
    const uint32_t linear = FarPtr{at.segment, offset}.linear();
    const size_t length = std::min({count - done, size_t{page_size - linear % page_size}, size_t{0x10000u - offset}});
    each(linear, done, length);
    done += length;
  }
}

void RealMemory::read_block(FarPtr at, std::span<uint8_t> out) const {
  for_runs(at, out.size(), [&](uint32_t linear, size_t done, size_t length) {
    const Page* page = page_at(linear);
    if (page == nullptr) {
      std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(done), length, uint8_t{0});
    } else {
      std::copy_n(page->begin() + linear % page_size, length, out.begin() + static_cast<std::ptrdiff_t>(done));
    }
  });
}

void RealMemory::write_block(FarPtr at, std::span<const uint8_t> bytes) {
  for_runs(at, bytes.size(), [&](uint32_t linear, size_t done, size_t length) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(done), length, &byte_ref(linear));
  });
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
  write_block(at, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  byte_ref(linear_at(at, static_cast<uint32_t>(text.size()))) = 0;
}

}  // namespace platform::machine
