// What DOS does to a named file or directory when a host call on the way fails: the call's
// error is the answer, and nothing is left half done.
#include "platform/dos/file_operations.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "testing/faulty_calls.h"
#include "testing/test_machine.h"

namespace platform::dos {
namespace file_operations_test {
namespace {

// A machine over host calls that fail on demand, on the host path of a name below C:.
class FailingHost : public ::testing::Test {
 protected:
  FailingHost() : t_(options(calls_)) {}

  static TestMachineOptions options(host::Calls& calls) {
    TestMachineOptions options;
    options.host_calls = &calls;
    return options;
  }

  void fail(host::HostCall call, std::string_view name, int error) {
    host::HostCallFault fault;
    fault.call = call;
    fault.path = t_.host(name).native();
    fault.error = error;
    calls_.inject(fault);
  }

  host::FaultyCalls calls_;
  TestMachine t_;
};

// DOS makes a file read-only as it creates it, so the program that asked never holds a new
// file without the attribute: when the host cannot take the write permissions away, the
// create fails and leaves no file.
TEST_F(FailingHost, AReadOnlyCreateThatCannotBeMadeReadOnlyLeavesNoFile) {
  struct Row {
    const char* what;
    uint16_t ax;
    machine::Registers regs;
    int error;
    DosError code;
  };
  const Row rows[] = {
      {"3Ch", 0x3C00, Regs().cx(0x01), EIO, DosError::general_failure},
      {"716Ch", 0x716C, Regs().bx(0x02).cx(0x01).dx(0x10), EPERM, DosError::access_denied},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fail(host::HostCall::fchmod, "NEW.TXT", row.error);
    const machine::Registers regs = t_.call(row.ax, "NEW.TXT", row.regs);
    EXPECT_EQ(error_of(regs), row.code);
    EXPECT_FALSE(t_.exists("NEW.TXT"));
    EXPECT_TRUE(t_.call(0x4300, "NEW.TXT").carry()) << "the machine knows of no such file either";
  }
}

// A directory whose kind the host will not tell is not taken for a missing one: the host's
// error is the answer, and the directory stays where it is, also when it is the current one.
TEST_F(FailingHost, ADirectoryWhoseKindTheHostWillNotTellAnswersTheHostsError) {
  struct Row {
    const char* what;
    uint16_t ax;
    const char* second;  // the new name of a rename
    bool current;        // DIR is the current directory
    int error;
    DosError code;
  };
  const Row rows[] = {
      {"remove", 0x3A00, nullptr, false, EACCES, DosError::access_denied},
      {"change into", 0x3B00, nullptr, false, EACCES, DosError::access_denied},
      {"rename the current directory", 0x5600, "\\MOVED", true, EACCES, DosError::access_denied},
      {"rename through a loop of links", 0x5600, "\\MOVED", true, ELOOP, DosError::path_not_found},
  };
  t_.make_directory("DIR");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_FALSE(t_.call(0x3B00, row.current ? "\\DIR" : "\\").carry());
    fail(host::HostCall::stat, "DIR", row.error);
    const machine::Registers regs = row.second ? t_.call(row.ax, "\\DIR", row.second) : t_.call(row.ax, "\\DIR");
    EXPECT_EQ(error_of(regs), row.code);
    EXPECT_TRUE(t_.exists("DIR"));
    EXPECT_FALSE(t_.exists("MOVED"));
    EXPECT_FALSE(t_.call(0x4700, Regs().si(machine::transfer_area::answer.offset)).carry());
    EXPECT_EQ(t_.answer(), row.current ? "DIR" : "");
  }
}

}  // namespace
}  // namespace file_operations_test
}  // namespace platform::dos
