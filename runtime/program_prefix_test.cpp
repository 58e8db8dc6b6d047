// What the program reads from its prefix, on memory written by hand.
#include "runtime/program_prefix.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc/machine.h"

namespace runtime {
namespace program_prefix_test {
namespace {

constexpr platform::machine::FarPtr tail_at{platform::machine::psp_segment, 0x80};
constexpr platform::machine::FarPtr environment_word_at{platform::machine::psp_segment, 0x2C};

TEST(ProgramPrefix, TheCommandTailIsCutToTheRoomOfThePrefix) {
  platform::machine::RealMemory memory;
  for (uint16_t i = 1; i <= 0xFF; ++i) memory.write8(tail_at + i, 'a');
  memory.write8(tail_at, 5);
  EXPECT_EQ(command_tail(memory, tail_at), "aaaaa");
  memory.write8(tail_at, 0xFF);
  EXPECT_EQ(command_tail(memory, tail_at), std::string(127, 'a'));
}

TEST(ProgramPrefix, AnEnvironmentWithoutItsEndWithin32KiBHasNoProgramPath) {
  // A block placed far from the prefix, so that its length does not reach into it.
  constexpr uint16_t block_segment = 0x2000;
  platform::machine::RealMemory memory;
  memory.write16(environment_word_at, block_segment);
  const platform::machine::FarPtr block{block_segment, 0};
  // One string of 40 KiB: the empty string that closes the block comes too late.
  for (uint16_t i = 0; i < 0xA000; ++i) memory.write8(block + i, 'X');
  memory.write8(block + 0xA000, 0);
  memory.write8(block + 0xA001, 0);
  memory.write16(block + 0xA002, 1);
  memory.write_string(block + 0xA004, "C:\\FAR.EXE");
  EXPECT_EQ(program_path(memory).str(), "");

  // The same block closed just inside the limit gives the path behind it.
  memory.write8(block + 0x7FF0, 0);
  memory.write8(block + 0x7FF1, 0);
  memory.write16(block + 0x7FF2, 1);
  memory.write_string(block + 0x7FF4, "C:\\VELKO.EXE");
  EXPECT_EQ(program_path(memory).str(), "C:\\VELKO.EXE");
}

}  // namespace
}  // namespace program_prefix_test
}  // namespace runtime
