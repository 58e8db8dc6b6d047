/*
 * Checks the shared register record against a test machine whose recorder keeps each call's
 * registers before and after, with the text its pointers led to. Recording starts with the
 * fixture, so a test that wants a single call clears the record between calls.
 */
#include "longname/dos_services.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_error.h"
#include "testing/test_machine.h"

namespace longname {
namespace dos_services_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;


struct DosServicesTest : ::testing::Test {
  DosServicesTest() { test.recorder().start(); }
  // At least one call must have been recorded, as the count check does not stop the test before
  // back() is used. The reference leads into the recorder, so read it before clearing.
  const platform::InterruptRecord& only_call() {
    const auto& calls = test.recorder().records();
    EXPECT_EQ(calls.size(), 1u);
    return calls.back();
  }

  // The machine is declared first because dos is built from it.
  platform::TestMachine test;
  DosServices dos{test.machine()};
};

TEST_F(DosServicesTest, CallDosPassesAxToEsButNotTheCallersFlags) {
  // Every register has its own value, so a swapped pair would show, and the flags are all set, so
  // a carry passed on would show too.
  dos.registers = {0x1900, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0xFFFF};
  dos.call_dos();  // current drive
  const auto& call = only_call();
  EXPECT_EQ(call.before, (DosRegisters{0x1900, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666,
                                       0x7777, 0x8888, 0}));
  // All ten come back as the service left them: AL = 2 for C:, carry clear.
  EXPECT_EQ(dos.registers, call.after);
  EXPECT_EQ(dos.registers.al(), 2);
  EXPECT_FALSE(dos.registers.carry());
}

TEST_F(DosServicesTest, CallDosStoresTheCarryOfAFailure) {
  dos.registers = {};
  dos.registers.ax = 0x3E00;  // close a handle that is not open
  dos.registers.bx = 77;
  dos.call_dos();
  EXPECT_TRUE(dos.registers.carry());
  EXPECT_EQ(dos.registers.ax, code_of(DosError::invalid_handle));
}

TEST_F(DosServicesTest, RecordNameGoesAtDsDx) {
  test.write_file("Long Name.sid", "x");
  runtime::FileRecord file;
  const std::string name = "C:\\Long Name.sid";
  std::copy(name.begin(), name.end(), file.name.begin());
  dos.registers.bx = 0;  // get attributes
  EXPECT_TRUE(dos.call_dos_with_record_name(0x7143, file));
  const auto& call = only_call();
  EXPECT_EQ(call.before.ax, 0x7143);
  EXPECT_EQ(call.ds_dx, name);
  EXPECT_EQ(dos.registers.cx, 0x20);

  // Index 3 is the first letter after C:\, so the record now names a file that does not exist.
  file.name[3] = 'X';
  EXPECT_FALSE(dos.call_dos_with_record_name(0x7143, file));
  EXPECT_EQ(dos.registers.ax, code_of(DosError::file_not_found));
  // An ordinary failure sets carry too, but with its own code in AX.
  EXPECT_FALSE(dos.lfn_unsupported());
}

TEST_F(DosServicesTest, PathGoesAtDsSiWhole) {
  test.write_file("tune.sid", "x");
  dos.registers.bx = 0;
  dos.registers.cx = 0;
  dos.registers.dx = 1;  // open an existing file
  EXPECT_TRUE(dos.call_dos_with_path(0x716C, runtime::LString("tune.sid")));
  const auto& call = only_call();
  EXPECT_EQ(call.before.ax, 0x716C);
  EXPECT_EQ(call.ds_si, "tune.sid");
  EXPECT_GE(dos.registers.ax, 5);  // the first file handle

  // A path of the longest length arrives whole.
  test.recorder().clear();
  // Three characters of prefix and 252 more make 255.
  const std::string longest = "C:\\" + std::string(252, 'd');
  EXPECT_FALSE(dos.call_dos_with_path(0x716C, runtime::LString(longest)));
  EXPECT_EQ(only_call().ds_si, longest);
}

TEST(LfnUnsupported, IsCarryWithAx7100) {
  platform::TestMachine plain(platform::TestMachineOptions::plain_dos());
  DosServices dos(plain.machine());
  dos.registers.bx = 0;
  EXPECT_FALSE(dos.call_dos_with_path(0x716C, runtime::LString("tune.sid")));
  EXPECT_TRUE(dos.lfn_unsupported());
  dos.registers.ax = 0x1900;
  dos.call_dos();
  // A call that succeeds clears the earlier answer, since only the last call is judged.
  EXPECT_FALSE(dos.lfn_unsupported());
}

}  // namespace
}  // namespace dos_services_test
}  // namespace longname
