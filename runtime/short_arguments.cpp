// The runtime's own command-line arguments: the command tail split into runs of characters
// above 20h, and argument 0 the program's path from the environment block.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "runtime/dos_call.h"
#include "runtime/runtime.h"
#include "runtime/short_versions.h"

namespace runtime {

namespace {

constexpr platform::FarPtr command_tail_at{platform::psp_segment, 0x80};
constexpr platform::FarPtr environment_segment_at{platform::psp_segment, 0x2C};
// The prefix has room for a length byte and 127 characters behind offset 80h.
constexpr uint8_t longest_tail = 127;
// An environment block is at most 32 KiB; a block without its closing empty string is
// not read past that.
constexpr uint16_t environment_limit = 0x8000;

std::string command_tail(platform::RealMemory& memory) {
  const uint8_t length = std::min(memory.read8(command_tail_at), longest_tail);
  std::string tail(length, '\0');
  for (uint8_t i = 0; i < length; ++i) {
    tail[i] = static_cast<char>(memory.read8(command_tail_at + static_cast<uint16_t>(1 + i)));
  }
  return tail;
}

bool separates(char c) { return static_cast<uint8_t>(c) <= 0x20; }

// The words of the tail in order.
std::vector<std::string_view> words(std::string_view tail) {
  std::vector<std::string_view> found;
  size_t i = 0;
  while (true) {
    while (i < tail.size() && separates(tail[i])) ++i;
    if (i == tail.size()) return found;
    const size_t start = i;
    while (i < tail.size() && !separates(tail[i])) ++i;
    found.push_back(tail.substr(start, i - start));
  }
}

// The path behind the environment strings, their closing empty string and a 16-bit word.
LString program_path(platform::RealMemory& memory) {
  platform::FarPtr at{memory.read16(environment_segment_at), 0};
  while (at.offset < environment_limit && memory.read8(at) != 0) {
    while (at.offset < environment_limit && memory.read8(at) != 0) ++at.offset;
    ++at.offset;
  }
  if (at.offset >= environment_limit) return {};
  return LString(memory.read_string(at + 3, LString::capacity));
}

uint8_t dos_major_version(Runtime& runtime) {
  return call_dos(runtime.machine(), dos_registers(0x3000)).al();
}

LString ArgString(Runtime& runtime, int16_t n) {
  if (n < 0) return {};
  // DOS keeps the program's path behind the environment from version 3 on.
  if (n == 0) return dos_major_version(runtime) >= 3 ? program_path(runtime.machine().memory())
                                                     : LString();
  const std::string tail = command_tail(runtime.machine().memory());
  const auto found = words(tail);
  const auto index = static_cast<size_t>(n);
  return index <= found.size() ? LString(found[index - 1]) : LString();
}

}  // namespace

void install_short_arguments(Runtime& runtime, RoutingTable& table) {
  table.at<slot::arg_count>() = [&runtime]() {
    return static_cast<uint16_t>(words(command_tail(runtime.machine().memory())).size());
  };
  table.at<slot::arg_string>() = [&runtime](int16_t n) { return ArgString(runtime, n); };
}

}  // namespace runtime
