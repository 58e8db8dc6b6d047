// Where the runtime's own open, create and erase differ from the long-name versions: the
// standard handles behind an empty name, the whole file mode handed to DOS, and a pending
// code that a success leaves alone. The contract both share is in the long-name layer's
// tests, run against both.
#include <string>

#include "platform/dos/dos_error.h"
#include "testing/runtime_fixture.h"

namespace runtime {
namespace short_files_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

class ShortFiles : public RuntimeFixture {
 protected:
  FileRecord assigned(const std::string& name) {
    FileRecord file;
    rt.AssignFile(file, LString(name));
    return file;
  }
};

TEST_F(ShortFiles, AnEmptyNameStandsForTheStandardHandles) {
  FileRecord input = assigned("");
  FileRecord output = assigned("");
  input.handle = output.handle = 99;
  const uint32_t calls = pc.faults().int21_calls();
  rt.ResetFile(input, 3);
  rt.RewriteFile(output, 4);
  EXPECT_EQ(rt.io_result(), 0);
  EXPECT_EQ(pc.faults().int21_calls(), calls);
  EXPECT_EQ(input.handle, 0);
  EXPECT_EQ(output.handle, 1);
  EXPECT_EQ(input.mode, mode_inout);
  EXPECT_EQ(input.record_size, 3);
  EXPECT_EQ(output.record_size, 4);
}

TEST_F(ShortFiles, ResetHandsTheWholeFileModeToDos) {
  write_file("A.DAT", "abc");
  FileRecord file = assigned("A.DAT");
  rt.file_mode = 0x42;  // read and write, deny none
  pc.recorder().start();
  rt.ResetFile(file, 1);
  ASSERT_EQ(pc.recorder().records().size(), 1u);
  EXPECT_EQ(pc.recorder().records()[0].before.ax, 0x3D42);
  EXPECT_EQ(pc.recorder().records()[0].ds_dx, "A.DAT");
  EXPECT_EQ(rt.file_mode, 0x42);
}

// A code left pending before a call survives the call's success.
TEST_F(ShortFiles, SuccessKeepsAPendingCode) {
  write_file("A.DAT", "abc");
  FileRecord file = assigned("A.DAT");
  rt.set_io_result(code_of(DosError::access_denied));
  rt.EraseFile(file);
  EXPECT_FALSE(std::filesystem::exists(host("A.DAT")));
  EXPECT_EQ(rt.io_result(), code_of(DosError::access_denied));
  rt.EraseFile(file);
  EXPECT_EQ(rt.io_result(), code_of(DosError::file_not_found));
}

}  // namespace
}  // namespace short_files_test
}  // namespace runtime
