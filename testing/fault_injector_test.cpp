// The fault injector, installed on a test machine: which calls a fault hits and what it
// answers in the kernel's place.
#include "testing/fault_injector.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_error.h"
#include "platform/machine/transfer_area.h"
#include "testing/test_machine.h"

namespace platform {
namespace fault_injector_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

InterruptFault fault(uint16_t ax, InterruptFaultKind kind) {
  InterruptFault f;
  f.ax = ax;
  f.kind = kind;
  return f;
}

TEST(FaultInjector, HitsTheChosenCallsOnly) {
  TestMachine t;
  t.write_file("DATA.BIN", "0123456789");
  const uint16_t handle = t.call(0x3D02, "DATA.BIN").ax;
  machine::Registers read;
  read.bx = handle;
  read.cx = 8;
  read.dx = machine::transfer_area::data.offset;

  InterruptFault short_read = fault(0x3F00, InterruptFaultKind::short_count);
  short_read.count = 3;
  t.faults().arm(short_read);
  machine::Registers after = t.call(0x3F00, read);
  EXPECT_EQ(after.ax, 3);
  EXPECT_EQ(after.cx, 8) << "CX is the caller's again";
  EXPECT_EQ(t.call(0x3F00, read).ax, 7) << "one hit only";

  InterruptFault failed_close = fault(0x3E00, InterruptFaultKind::fail);
  failed_close.code = code_of(DosError::general_failure);
  t.faults().arm(failed_close);
  after = t.call(0x3E00, read);
  EXPECT_TRUE(after.carry());
  EXPECT_EQ(after.ax, code_of(DosError::general_failure));
  EXPECT_FALSE(t.call(0x3E00, read).carry()) << "the failed close did nothing";

  InterruptFault unsupported = fault(0x716C, InterruptFaultKind::unsupported);
  unsupported.ax_mask = 0xFFFF;
  unsupported.times = 0;
  t.faults().arm(unsupported);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.call(0x716C, "DATA.BIN").ax, 0x7100);

  InterruptFault second_next = fault(0, InterruptFaultKind::fail);
  second_next.call_index = t.faults().int21_calls() + 1;
  second_next.code = code_of(DosError::file_not_found);
  t.faults().arm(second_next);
  EXPECT_FALSE(t.call(0x1900).carry());
  EXPECT_EQ(t.call(0x1900).ax, code_of(DosError::file_not_found));
}

// A count of 0 means that the call moved no byte. Passed on as CX = 0, a write would be
// DOS's truncation at the file pointer, so a fault meant to lose a write would cut the file.
TEST(FaultInjector, ShortCountOfNothingMovesNoByteAndLeavesTheFileAlone) {
  for (const uint16_t function : {uint16_t{0x3F00}, uint16_t{0x4000}}) {
    SCOPED_TRACE(function);
    TestMachine t;
    t.write_file("DATA.BIN", "0123456789");
    const uint16_t handle = t.call(0x3D02, "DATA.BIN").ax;
    EXPECT_EQ(t.call(0x4200, Regs().bx(handle).dx(4)).ax, 4);
    t.memory().write_string(machine::transfer_area::data, "abcd");
    InterruptFault nothing = fault(function, InterruptFaultKind::short_count);
    nothing.count = 0;
    t.faults().arm(nothing);
    const machine::Registers after = t.call(function, Regs().bx(handle).cx(4).dx(machine::transfer_area::data.offset));
    EXPECT_FALSE(after.carry());
    EXPECT_EQ(after.ax, 0);
    EXPECT_EQ(after.cx, 4);
    EXPECT_EQ(t.memory().read_string(machine::transfer_area::data, 4), "abcd") << "nothing was read";
    EXPECT_EQ(t.call(0x4201, Regs().bx(handle)).ax, 4) << "the file pointer stayed";
    EXPECT_FALSE(t.call(0x3E00, Regs().bx(handle)).carry());
    EXPECT_EQ(t.read_file("DATA.BIN"), "0123456789");
  }
}

}  // namespace
}  // namespace fault_injector_test
}  // namespace platform
