// Test support for the long-name layer: a test machine with the runtime and the layer
// started on it as the program starts them, file records bound to names, and the INT 21h
// calls that the recorder saw, for tests whose point is the registers of a call.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "longname/long_name_layer.h"
#include "platform/dos/dos_error.h"
#include "platform/pc/machine.h"
#include "runtime/records.h"
#include "runtime/runtime.h"
#include "testing/test_machine.h"

namespace longname {

struct LayerOnMachine {
  explicit LayerOnMachine(platform::TestMachineOptions options = {})
      : test(std::move(options)), runtime(test.machine()), layer(runtime, test.machine()) {
    test.recorder().start();
    layer.init_long_name_layer();
    startup = test.recorder().records();
    test.recorder().clear();
  }

  // A record bound to the name through the routing table, as the program binds one.
  runtime::FileRecord record(std::string_view name) {
    runtime::FileRecord file;
    runtime.AssignFile(file, runtime::LString(name));
    return file;
  }
  // One erase on drive D:, which has no long names, switches the erase slot to the short
  // version for every drive. The machine must have been made with erase_short_options().
  void make_erase_short() {
    std::ofstream(test.drive_root('D') / "OLD.DAT") << "x";
    runtime::FileRecord on_d = record("D:\\OLD.DAT");
    runtime.EraseFile(on_d);
    ASSERT_EQ(runtime.io_result(), 0);
    ASSERT_FALSE(layer.redirect.runs_long_version(runtime::slot::erase_file));
  }
  static platform::TestMachineOptions erase_short_options() {
    platform::TestMachineOptions options;
    options.extra_drives = {{'D', false}};
    return options;
  }
  void fault(uint16_t ax, platform::InterruptFaultKind kind = platform::InterruptFaultKind::unsupported,
             uint16_t code = platform::dos::code_of(platform::dos::DosError::access_denied),
             uint32_t times = 0) {
    platform::InterruptFault f;
    f.ax = ax;
    f.ax_mask = 0xFFFF;
    f.kind = kind;
    f.code = code;
    f.times = times;
    test.faults().arm(f);
  }

  // The INT 21h calls recorded since the last call of this, oldest first.
  std::vector<platform::InterruptRecord> take_calls() {
    std::vector<platform::InterruptRecord> calls;
    for (const auto& r : test.recorder().records()) {
      if (r.interrupt == 0x21) calls.push_back(r);
    }
    test.recorder().clear();
    return calls;
  }
  // The AX of each of those calls, as the program passed it.
  std::vector<uint16_t> take_functions() {
    std::vector<uint16_t> functions;
    for (const auto& r : take_calls()) functions.push_back(r.before.ax);
    return functions;
  }

  platform::TestMachine test;
  runtime::Runtime runtime;
  LongNameLayer layer;
  // The interrupts of the layer's start-up.
  std::vector<platform::InterruptRecord> startup;
};

}  // namespace longname
