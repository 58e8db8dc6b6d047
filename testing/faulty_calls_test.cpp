// The test double of the host calls hits exactly the calls a fault names, and leaves the
// host as a real failure would.
#include "testing/faulty_calls.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_machine.h"

namespace platform {
namespace faulty_calls_test {
namespace {

using host::HostCall;

// Two files on the host, and the double over the host's calls.
class FaultyCalls : public ::testing::Test {
 protected:
  FaultyCalls() {
    t_.write_file("a", "a");
    t_.write_file("b", "b");
  }

  void inject(HostCall call, uint32_t skip, uint32_t times, int error) {
    host::HostCallFault fault;
    fault.call = call;
    fault.path = a_;
    fault.skip = skip;
    fault.times = times;
    fault.error = error;
    calls_.inject(fault);
  }

  // Declared before the paths, because members are initialised in this order and the paths are
  // asked of the machine.
  TestMachine t_;
  const std::string a_ = t_.host("a").native(), b_ = t_.host("b").native();
  host::FaultyCalls calls_;
};

TEST_F(FaultyCalls, AFaultHitsTheCallsOfItsKindAndPathFromTheNthOn) {
  // With skip 1 and times 2, the first stat of a only lowers skip to 0, the second and third are
  // hit, and the fourth finds the fault gone.
  inject(HostCall::stat, 1, 2, EACCES);
  std::vector<int> on_a, on_b;
  struct stat st {};
  for (int i = 0; i < 4; ++i) {
    on_a.push_back(calls_.stat(a_, st));
    on_b.push_back(calls_.stat(b_, st));
    // A different call on the same path, so it neither uses up the skip nor is hit.
    EXPECT_EQ(calls_.lstat(a_, st), 0);
  }
  EXPECT_EQ(on_a, (std::vector<int>{0, EACCES, EACCES, 0}));
  EXPECT_EQ(on_b, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(calls_.armed(), 0u);
}

TEST_F(FaultyCalls, ADescriptorCarriesThePathItWasOpenedFrom) {
  // With times 0 a hit leaves the fault armed, so it can fail the read through both descriptors of
  // a.
  inject(HostCall::pread, 0, 0, EIO);
  int fd = -1, copy = -1, other = -1;
  ASSERT_EQ(calls_.open(a_, O_RDONLY, 0, fd), 0);
  ASSERT_EQ(calls_.duplicate(fd, copy), 0);
  ASSERT_EQ(calls_.open(b_, O_RDONLY, 0, other), 0);
  uint8_t byte = 0;
  size_t moved = 0;
  EXPECT_EQ(calls_.pread(fd, {&byte, 1}, 0, moved), EIO);
  EXPECT_EQ(calls_.pread(copy, {&byte, 1}, 0, moved), EIO);
  EXPECT_EQ(calls_.pread(other, {&byte, 1}, 0, moved), 0);
  EXPECT_EQ(moved, 1u);

  // One hit only: closing fd uses it up, and closing the copy, which has the same path, succeeds.
  inject(HostCall::close, 0, 1, EIO);
  EXPECT_EQ(calls_.close(fd), EIO);
  // Asks the host directly, past the double, so this check adds no record.
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the descriptor went all the same";
  EXPECT_EQ(calls_.close(copy), 0);
  EXPECT_EQ(calls_.close(other), 0);

  std::vector<std::string> recorded;
  for (const host::HostCallRecord& call : calls_.recorded()) {
    recorded.push_back(std::string(host::name_of(call.call)) + " " + call.path);
  }
  // The failed calls are listed as well, since a call is recorded before its fault is looked up.
  // The copy's calls show the path of a, passed on by duplicate.
  EXPECT_EQ(recorded, (std::vector<std::string>{"open " + a_, "duplicate " + a_, "open " + b_, "pread " + a_,
                                                "pread " + a_, "pread " + b_, "close " + a_, "close " + a_,
                                                "close " + b_}));
}

}  // namespace
}  // namespace faulty_calls_test
}  // namespace platform
