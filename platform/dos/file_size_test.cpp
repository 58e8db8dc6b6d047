// The size behind a handle: the one the open found, asked of the host again only once it
// may have changed, after a write or a truncating open of the program, or a wait at the
// console, while which another program may have changed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "testing/faulty_calls.h"
#include "testing/test_machine.h"

namespace platform::dos {
namespace file_size_test {
namespace {

class FileSize : public ::testing::Test {
 protected:
  FileSize() : t(options()) { t.write_file("TUNE.SID", "0123456789"); }

  TestMachineOptions options() {
    TestMachineOptions o;
    o.host_calls = &calls;
    o.keys = "\r";
    return o;
  }
  uint16_t open(uint16_t ax) { return t.call(ax, "TUNE.SID").ax; }
  // The size that a seek to the end gives, and the status calls that it took.
  std::pair<uint32_t, long> size_of(uint16_t handle) {
    const size_t from = calls.recorded().size();
    const machine::Registers end = t.call(0x4202, Regs().bx(handle));
    EXPECT_FALSE(end.carry());
    const long asked = std::count_if(calls.recorded().begin() + static_cast<long>(from), calls.recorded().end(),
                                     [](const host::HostCallRecord& r) { return r.call == host::HostCall::fstat; });
    return {(uint32_t{end.dx} << 16) | end.ax, asked};
  }
  void write_at_start(uint16_t handle, uint16_t count) {
    t.call(0x4200, Regs().bx(handle));
    t.call(0x4000, Regs().bx(handle).cx(count).dx(machine::transfer_area::data.offset));
  }

  host::FaultyCalls calls;
  TestMachine t;
};

TEST_F(FileSize, TheOpensLookAnswersUntilNothingCanHaveChangedIt) {
  const uint16_t handle = open(0x3D02);
  EXPECT_EQ(size_of(handle), std::make_pair(10u, 0L));
  EXPECT_EQ(size_of(handle), std::make_pair(10u, 0L));
}

// Another program cuts the file while this one waits at the console.
TEST_F(FileSize, AWaitAtTheConsoleAsksTheHostAgain) {
  const uint16_t handle = open(0x3D02);
  std::filesystem::resize_file(t.host("TUNE.SID"), 4);
  t.call(0x3F00, Regs().bx(0).cx(1).dx(machine::transfer_area::data.offset));
  EXPECT_EQ(size_of(handle), std::make_pair(4u, 1L));
  EXPECT_EQ(size_of(handle), std::make_pair(4u, 0L));
}

TEST_F(FileSize, TheProgramsOwnChangesAreSeenThroughEveryHandle) {
  const uint16_t first = open(0x3D02);
  const uint16_t second = open(0x3D00);
  write_at_start(first, 12);
  EXPECT_EQ(size_of(second), std::make_pair(12u, 1L));
  write_at_start(first, 0);  // a write of no bytes cuts the file there
  EXPECT_EQ(size_of(second).first, 0u);
  t.write_file("TUNE.SID", "0123456789");
  const uint16_t kept = open(0x3D00);
  EXPECT_EQ(size_of(kept).first, 10u);
  open(0x3C00);  // a create empties the file that the other handle has open
  EXPECT_EQ(size_of(kept).first, 0u);
}

}  // namespace
}  // namespace file_size_test
}  // namespace platform::dos
