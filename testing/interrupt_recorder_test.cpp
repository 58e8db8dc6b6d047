// The recorder of interrupts, installed on a test machine: what it keeps of each call.
#include "testing/interrupt_recorder.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_error.h"
#include "testing/test_machine.h"

namespace platform {
namespace interrupt_recorder_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

TEST(InterruptRecorder, KeepsRegistersAndStrings) {
  TestMachine t;
  t.recorder().start();
  t.call(0x3D00, "MISSING.TXT");
  t.call(0x4E00, "A.B", "new");
  t.recorder().stop();
  t.call(0x1900);
  const auto& records = t.recorder().records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].interrupt, 0x21);
  EXPECT_EQ(records[0].before.ax, 0x3D00);
  EXPECT_EQ(records[0].after.ax, code_of(DosError::file_not_found));
  EXPECT_TRUE(records[0].after.carry());
  EXPECT_EQ(records[0].ds_dx, "MISSING.TXT");
  EXPECT_EQ(records[0].ds_si, "MISSING.TXT");  // SI = 0 is the same name
  EXPECT_EQ(records[1].es_di, "new");
}

// The test machine installs the recorder before the fault injector, so that a faulted call
// is recorded with the answer the program got.
TEST(InterruptRecorder, KeepsTheAnswerOfAFault) {
  TestMachine t;
  t.write_file("DATA.BIN", "x");
  InterruptFault denied;
  denied.ax = 0x3D00;
  t.faults().arm(denied);
  t.recorder().start();
  t.call(0x3D00, "DATA.BIN");
  ASSERT_EQ(t.recorder().records().size(), 1u);
  const machine::Registers after = t.recorder().records()[0].after;
  EXPECT_TRUE(after.carry());
  EXPECT_EQ(error_of(after), dos::DosError::access_denied);
}

}  // namespace
}  // namespace interrupt_recorder_test
}  // namespace platform
