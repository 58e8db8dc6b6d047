// Host errors as a DOS program meets them: the errno to DOS code table row by row, and host
// calls made to fail or come back short under INT 21h, to the registers the program reads.
#include "platform/dos/host_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/dos_error.h"
#include "testing/faulty_calls.h"
#include "testing/test_machine.h"

namespace platform::dos {
namespace host_files_test {
namespace {

using host::HostCall;
using code = DosError;

TEST(HostFiles, EachHostErrorBecomesItsDosCode) {
  struct Row {
    int error;
    DosError none, read, write;  // the code for each Transfer
  };
  constexpr Row rows[] = {
      {ENOENT, code::file_not_found, code::file_not_found, code::file_not_found},
      {ENOTDIR, code::path_not_found, code::path_not_found, code::path_not_found},
      {ENAMETOOLONG, code::path_not_found, code::path_not_found, code::path_not_found},
      {ELOOP, code::path_not_found, code::path_not_found, code::path_not_found},
      {EMFILE, code::too_many_open_files, code::too_many_open_files, code::too_many_open_files},
      {ENFILE, code::too_many_open_files, code::too_many_open_files, code::too_many_open_files},
      {EACCES, code::access_denied, code::access_denied, code::access_denied},
      {EPERM, code::access_denied, code::access_denied, code::access_denied},
      {EISDIR, code::access_denied, code::access_denied, code::access_denied},
      {EROFS, code::access_denied, code::access_denied, code::access_denied},
      {ENOTEMPTY, code::access_denied, code::access_denied, code::access_denied},
      {EEXIST, code::access_denied, code::access_denied, code::access_denied},
      {EBUSY, code::access_denied, code::access_denied, code::access_denied},
      {ETXTBSY, code::access_denied, code::access_denied, code::access_denied},
      {ENXIO, code::access_denied, code::access_denied, code::access_denied},
      {EINVAL, code::access_denied, code::access_denied, code::access_denied},
      {EBADF, code::invalid_handle, code::invalid_handle, code::invalid_handle},
      {EXDEV, code::not_same_device, code::not_same_device, code::not_same_device},
      // What DOS has no name for is a fault of what the call was doing.
      {EIO, code::general_failure, code::read_fault, code::write_fault},
      {ENOSPC, code::general_failure, code::read_fault, code::write_fault},
      {ENOMEM, code::general_failure, code::read_fault, code::write_fault},
      {0, code::general_failure, code::read_fault, code::write_fault},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(dos_error_for(row.error, Transfer::none), row.none) << row.error;
    EXPECT_EQ(dos_error_for(row.error, Transfer::read), row.read) << row.error;
    EXPECT_EQ(dos_error_for(row.error, Transfer::write), row.write) << row.error;
  }
}

// A machine whose C: holds TUNE.SID, over host calls that fail on demand.
class HostFault : public ::testing::Test {
 protected:
  enum class Action { open_read, open_write, create_new, read, write, close_written, rename, attributes };

  HostFault() : t_(options(calls_)) { t_.write_file("TUNE.SID", "PSID-----"); }

  static TestMachineOptions options(host::Calls& calls) {
    TestMachineOptions options;
    options.host_calls = &calls;
    return options;
  }

  // The fault hits the call of the action alone: a call on a handle is made on TUNE.SID
  // opened for reading and writing before the fault is armed, and after 4 bytes were
  // written to it when the action closes it.
  machine::Registers act(Action action, std::vector<host::HostCallFault> faults) {
    uint16_t handle = 0;
    if (action == Action::read || action == Action::write || action == Action::close_written) {
      handle = t_.call(0x3D02, "TUNE.SID").ax;
      if (action == Action::close_written) write(handle);
    }
    for (host::HostCallFault& fault : faults) {
      fault.path = t_.host(action == Action::create_new ? "NEW.SID" : "TUNE.SID").native();
      calls_.inject(fault);
    }
    switch (action) {
      case Action::open_read: return t_.call(0x3D00, "TUNE.SID");
      case Action::open_write: return t_.call(0x3D01, "TUNE.SID");
      case Action::create_new: return t_.call(0x716C, "NEW.SID", Regs().bx(2).dx(0x10));
      case Action::read: return t_.call(0x3F00, Regs().bx(handle).cx(4).dx(machine::transfer_area::data.offset));
      case Action::write: return write(handle);
      case Action::close_written: return t_.call(0x3E00, Regs().bx(handle));
      case Action::rename: return t_.call(0x5600, "TUNE.SID", "NEW.SID");
      case Action::attributes: return t_.call(0x4300, "TUNE.SID");
    }
    return {};
  }

  machine::Registers write(uint16_t handle) {
    t_.memory().write_string(machine::transfer_area::data, "WXYZ");
    return t_.call(0x4000, Regs().bx(handle).cx(4).dx(machine::transfer_area::data.offset));
  }

  host::FaultyCalls calls_;
  TestMachine t_;
};

host::HostCallFault failing(HostCall call, int error) {
  host::HostCallFault fault;
  fault.call = call;
  fault.error = error;
  return fault;
}

host::HostCallFault moving_at_most(HostCall call, size_t count) {
  host::HostCallFault fault;
  fault.call = call;
  fault.at_most = count;
  return fault;
}

TEST_F(HostFault, AFailedHostCallAnswersTheDosCodeOfItsError) {
  struct Row {
    HostCall call;
    int error;
    Action action;
    DosError code;
  };
  constexpr Row rows[] = {
      {HostCall::open, ENOTDIR, Action::open_read, code::path_not_found},
      {HostCall::open, EMFILE, Action::open_read, code::too_many_open_files},
      {HostCall::open, EROFS, Action::open_write, code::access_denied},
      {HostCall::open, EEXIST, Action::create_new, code::file_exists},  // made by another in between
      {HostCall::pread, EBADF, Action::read, code::invalid_handle},
      {HostCall::pread, EIO, Action::read, code::read_fault},
      {HostCall::pwrite, EIO, Action::write, code::write_fault},
      {HostCall::fdatasync, EIO, Action::close_written, code::write_fault},
      {HostCall::close, EIO, Action::close_written, code::write_fault},
      {HostCall::rename_no_replace, EXDEV, Action::rename, code::not_same_device},
      {HostCall::stat, EIO, Action::attributes, code::general_failure},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(host::name_of(row.call)) + " " + std::to_string(row.error));
    EXPECT_EQ(error_of(act(row.action, {failing(row.call, row.error)})), row.code);
  }
}

// An interrupted call is made again; a file that cannot be synced, or a close that was
// interrupted, loses nothing; a file system that cannot refuse to rename onto a name is
// asked without the flag.
TEST_F(HostFault, AHostErrorThatLosesNothingIsNoDosError) {
  struct Row {
    HostCall call;
    int error;
    Action action;
  };
  constexpr Row rows[] = {
      {HostCall::pread, EINTR, Action::read},        {HostCall::pwrite, EINTR, Action::write},
      {HostCall::fdatasync, EINVAL, Action::close_written}, {HostCall::fdatasync, EROFS, Action::close_written},
      {HostCall::close, EINTR, Action::close_written}, {HostCall::rename_no_replace, EINVAL, Action::rename},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(host::name_of(row.call)) + " " + std::to_string(row.error));
    const machine::Registers regs = act(row.action, {failing(row.call, row.error)});
    EXPECT_FALSE(regs.carry());
    if (row.action == Action::read || row.action == Action::write) {
      EXPECT_EQ(regs.ax, 4);
    }
  }
  EXPECT_EQ(t_.read_file("NEW.SID"), "WXYZ-----");
}

// A full disk moves what fitted and says so in the count; bytes moved before an error are
// a count too, and a transfer the host cut short is asked for again.
TEST_F(HostFault, AShortTransferIsACountNotAnError) {
  struct Row {
    const char* what;
    Action action;
    std::vector<host::HostCallFault> faults;
    uint16_t moved;
  };
  const Row rows[] = {
      {"disk full at once", Action::write, {failing(HostCall::pwrite, ENOSPC)}, 0},
      {"quota reached", Action::write, {failing(HostCall::pwrite, EDQUOT)}, 0},
      {"file too large", Action::write, {failing(HostCall::pwrite, EFBIG)}, 0},
      {"disk full after 2 bytes", Action::write,
       {moving_at_most(HostCall::pwrite, 2), failing(HostCall::pwrite, ENOSPC)}, 2},
      {"write fault after 2 bytes", Action::write,
       {moving_at_most(HostCall::pwrite, 2), failing(HostCall::pwrite, EIO)}, 2},
      {"nothing written", Action::write, {moving_at_most(HostCall::pwrite, 0)}, 0},
      {"write cut short", Action::write, {moving_at_most(HostCall::pwrite, 3)}, 4},
      {"read fault after 2 bytes", Action::read,
       {moving_at_most(HostCall::pread, 2), failing(HostCall::pread, EIO)}, 2},
      {"end of the file", Action::read, {moving_at_most(HostCall::pread, 0)}, 0},
      {"read cut short", Action::read, {moving_at_most(HostCall::pread, 1)}, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    t_.write_file("TUNE.SID", "PSID-----");
    const machine::Registers regs = act(row.action, row.faults);
    EXPECT_FALSE(regs.carry());
    EXPECT_EQ(regs.ax, row.moved);
    std::string file = "PSID-----";
    if (row.action == Action::write) {
      file.replace(0, row.moved, "WXYZ", row.moved);
    } else {
      EXPECT_EQ(t_.memory().read_string(machine::transfer_area::data, row.moved), std::string("PSID", row.moved));
    }
    EXPECT_EQ(t_.read_file("TUNE.SID"), file);
  }
}

}  // namespace
}  // namespace host_files_test
}  // namespace platform::dos
