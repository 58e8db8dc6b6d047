// The runtime's own command-line arguments: the command tail split into runs of characters
// above 20h, and argument 0 the program's path from the environment block.
#include <string>
#include <vector>

#include "platform/pc/machine.h"
#include "runtime/dos_route.h"
#include "runtime/program_prefix.h"
#include "runtime/runtime.h"
#include "runtime/short_versions.h"

namespace runtime {

namespace {

constexpr platform::machine::FarPtr command_tail_at{platform::machine::psp_segment, 0x80};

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

uint8_t dos_major_version(Runtime& runtime) {
  return runtime.dos().call(DosRoute::registers(0x3000)).al();
}

LString ArgString(Runtime& runtime, int16_t n) {
  if (n < 0) return {};
  // DOS keeps the program's path behind the environment from version 3 on.
  if (n == 0) return dos_major_version(runtime) >= 3 ? program_path(runtime.machine())
                                                     : LString();
  const std::string tail = command_tail(runtime.machine().memory(), command_tail_at);
  const auto found = words(tail);
  const auto index = static_cast<size_t>(n);
  return index <= found.size() ? LString(found[index - 1]) : LString();
}

}  // namespace

void install_short_arguments(Runtime& runtime, RoutingTable& table) {
  table.at<slot::arg_count>() = [&runtime]() {
    const std::string tail = command_tail(runtime.machine().memory(), command_tail_at);
    return static_cast<uint16_t>(words(tail).size());
  };
  table.at<slot::arg_string>() = [&runtime](int16_t n) { return ArgString(runtime, n); };
}

}  // namespace runtime
