// Real-mode memory as an 8086 addresses it: blocks that cross the pieces it is given memory
// in, offsets that wrap inside their segment, the linear address that wraps at 1 MiB, and
// zeros wherever nothing was written.
#include "platform/machine/memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace platform::machine {
namespace memory_test {
namespace {

FarPtr at_linear(uint32_t linear) { return {static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 0xF)}; }

TEST(RealMemory, BlocksLandAtTheLinearAddressesAnAddressComputationGives) {
  struct Row {
    const char* what;
    FarPtr start;
    std::array<uint32_t, 4> linear;  // where each of the four bytes lands
  };
  const Row rows[] = {
      {"inside one piece", {0x0700, 0x0010}, {0x7010, 0x7011, 0x7012, 0x7013}},
      {"across the end of a kilobyte", {0x0000, 0x03FE}, {0x03FE, 0x03FF, 0x0400, 0x0401}},
      {"across the end of 64 KiB", {0x0FFF, 0x000E}, {0xFFFE, 0xFFFF, 0x10000, 0x10001}},
      {"the offset wrapping inside its segment", {0x1000, 0xFFFE}, {0x1FFFE, 0x1FFFF, 0x10000, 0x10001}},
      {"the linear address wrapping at 1 MiB", {0xFFFF, 0x000E}, {0xFFFFE, 0xFFFFF, 0x00000, 0x00001}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RealMemory memory;
    const std::array<uint8_t, 4> bytes = {0x11, 0x22, 0x33, 0x44};
    memory.write_block(row.start, bytes);
    for (size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(memory.read8(at_linear(row.linear[i])), bytes[i]) << i;
    std::array<uint8_t, 6> back{};
    memory.read_block(row.start, std::span(back).first(4));
    EXPECT_EQ(back, (std::array<uint8_t, 6>{0x11, 0x22, 0x33, 0x44, 0, 0}));
    memory.write_string(row.start, "ab");
    EXPECT_EQ(memory.read_string(row.start), "ab");
    EXPECT_EQ(memory.read8(at_linear(row.linear[3])), 0x44);  // past the string's zero
  }
}

// What was never written reads as zero, also in a block that runs from written bytes into
// pieces that were never given memory.
TEST(RealMemory, ReadsZeroWhereNothingWasWritten) {
  RealMemory memory;
  EXPECT_EQ(memory.read32({0x9000, 0x0000}), 0u);
  memory.write16({0x0000, 0x07FE}, 0xBEEF);
  std::vector<uint8_t> block(0x1000, 0xAA);
  memory.read_block({0x0000, 0x07FE}, block);
  EXPECT_EQ(block[0], 0xEF);
  EXPECT_EQ(block[1], 0xBE);
  for (size_t i = 2; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;
}

}  // namespace
}  // namespace memory_test
}  // namespace platform::machine
