// The fixture of the runtime's tests: a runtime on a test machine whose C: is a fresh
// temporary directory, with the helpers the tests share.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/machine.h"
#include "runtime/runtime.h"
#include "testing/test_machine.h"

namespace runtime {

class RuntimeFixture : public ::testing::Test {
 protected:
  std::filesystem::path host(std::string_view relative) const { return pc.host(relative); }
  void write_file(std::string_view relative, std::string_view bytes) const {
    pc.write_file(relative, bytes);
  }
  std::string read_file(std::string_view relative) const { return pc.read_file(relative); }

  // The INT 21h function numbers (AH) recorded since recording started.
  std::vector<uint8_t> recorded_functions() const {
    std::vector<uint8_t> functions;
    for (const auto& call : pc.recorder().records()) {
      if (call.interrupt == 0x21) functions.push_back(call.before.ah());
    }
    return functions;
  }
  // The next call of the function (AH) fails with the code.
  void fail_next(uint16_t function, uint16_t code) {
    platform::InterruptFault fault;
    fault.ax = function;
    fault.code = code;
    pc.faults().arm(fault);
  }
  // The next read or write (AH) moves at most count bytes.
  void shorten_next(uint16_t function, uint16_t count) {
    platform::InterruptFault fault;
    fault.ax = function;
    fault.kind = platform::InterruptFaultKind::short_count;
    fault.count = count;
    pc.faults().arm(fault);
  }

  platform::TestMachine pc;
  platform::pc::Machine& machine = pc.machine();
  Runtime rt{machine};
};

}  // namespace runtime
