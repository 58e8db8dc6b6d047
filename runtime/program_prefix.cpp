#include "runtime/program_prefix.h"

#include <algorithm>

#include "platform/pc/machine.h"

namespace runtime {

namespace {

constexpr platform::machine::FarPtr environment_segment_at{platform::machine::psp_segment, 0x2C};
// The prefix has room for a length byte and 127 characters behind offset 80h.
constexpr uint8_t longest_tail = 127;
// A block without its closing empty string is not read past this.
constexpr uint16_t environment_limit = 0x8000;

}  // namespace

std::string command_tail(const platform::machine::RealMemory& memory, platform::machine::FarPtr at) {
  const uint8_t length = std::min(memory.read8(at), longest_tail);
  std::string tail(length, '\0');
  for (uint8_t i = 0; i < length; ++i) {
    tail[i] = static_cast<char>(memory.read8(at + static_cast<uint16_t>(1 + i)));
  }
  return tail;
}

LString program_path(const platform::machine::RealMemory& memory) {
  platform::machine::FarPtr at{memory.read16(environment_segment_at), 0};
  while (at.offset < environment_limit && memory.read8(at) != 0) {
    while (at.offset < environment_limit && memory.read8(at) != 0) ++at.offset;
    ++at.offset;
  }
  if (at.offset >= environment_limit) return {};
  return LString(memory.read_string(at + 3, LString::capacity));
}

LString program_path(platform::pc::Machine& machine) {
  machine.place_program_path();
  return program_path(machine.memory());
}

}  // namespace runtime
