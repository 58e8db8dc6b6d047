// The runtime's own open, create, erase, rename, close and name binding.
#include <string>

#include "runtime/runtime_fixture.h"

namespace runtime {
namespace {

class ShortFiles : public RuntimeFixture {
 protected:
  FileRecord assigned(const std::string& name) {
    FileRecord file;
    rt.AssignFile(file, LString(name));
    return file;
  }
};

TEST_F(ShortFiles, ResetOfAnOpenRecordClosesItFirst) {
  write_file("A.DAT", "abc");
  FileRecord file = assigned("A.DAT");
  rt.ResetFile(file, 1);
  ASSERT_EQ(rt.io_result(), 0);
  const uint16_t first_handle = file.handle;

  machine.start_recording();
  rt.ResetFile(file, 2);
  EXPECT_EQ(rt.io_result(), 0);
  ASSERT_EQ(recorded_functions(), (std::vector<uint8_t>{0x3E, 0x3D}));
  EXPECT_EQ(machine.recorded()[0].before.bx, first_handle);
  EXPECT_EQ(file.mode, mode_inout);
  EXPECT_EQ(file.record_size, 2);
}

TEST_F(ShortFiles, OpenOfARecordInAnotherModeGives102AndCallsNothing) {
  write_file("A.DAT", "abc");
  for (const uint16_t mode : {mode_input, mode_output, uint16_t{0}}) {
    for (const bool rewrite : {false, true}) {
      FileRecord file = assigned("A.DAT");
      file.mode = mode;
      const uint32_t calls = machine.int21_calls();
      rewrite ? rt.RewriteFile(file, 1) : rt.ResetFile(file, 1);
      EXPECT_EQ(rt.io_result(), error_wrong_mode) << mode << rewrite;
      EXPECT_EQ(machine.int21_calls(), calls);
      EXPECT_EQ(file.mode, mode);
    }
  }
  EXPECT_EQ(read_file("A.DAT"), "abc");
}

TEST_F(ShortFiles, AnEmptyNameStandsForTheStandardHandles) {
  FileRecord input = assigned("");
  FileRecord output = assigned("");
  input.handle = output.handle = 99;
  const uint32_t calls = machine.int21_calls();
  rt.ResetFile(input, 3);
  rt.RewriteFile(output, 4);
  EXPECT_EQ(rt.io_result(), 0);
  EXPECT_EQ(machine.int21_calls(), calls);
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
  machine.start_recording();
  rt.ResetFile(file, 1);
  ASSERT_EQ(machine.recorded().size(), 1u);
  EXPECT_EQ(machine.recorded()[0].before.ax, 0x3D42);
  EXPECT_EQ(machine.recorded()[0].ds_dx, "A.DAT");
  EXPECT_EQ(rt.file_mode, 0x42);
}

TEST_F(ShortFiles, FailedOpenLeavesTheRecordAsItWas) {
  FileRecord file = assigned("MISSING.DAT");
  rt.ResetFile(file, 1);
  EXPECT_EQ(rt.io_result(), 2);
  EXPECT_EQ(file.mode, mode_closed);
  EXPECT_EQ(file.handle, 0);
  EXPECT_EQ(file.record_size, 0);
}

TEST_F(ShortFiles, RewriteTruncatesAnExistingFile) {
  write_file("A.DAT", "abc");
  FileRecord file = assigned("A.DAT");
  rt.RewriteFile(file, 1);
  rt.CloseFile(file);
  EXPECT_EQ(rt.io_result(), 0);
  EXPECT_EQ(read_file("A.DAT"), "");
}

// A code left pending before a call survives the call's success.
TEST_F(ShortFiles, SuccessKeepsAPendingCode) {
  write_file("A.DAT", "abc");
  FileRecord file = assigned("A.DAT");
  rt.set_io_result(5);
  rt.EraseFile(file);
  EXPECT_FALSE(std::filesystem::exists(host("A.DAT")));
  EXPECT_EQ(rt.io_result(), 5);
  rt.EraseFile(file);
  EXPECT_EQ(rt.io_result(), 2);
}

TEST_F(ShortFiles, RenameStoresTheNewNameCutTo79) {
  write_file("A.DAT", "abc");
  FileRecord file = assigned("A.DAT");
  // 80 characters of ".\" in front keep the name valid for DOS but too long for the record.
  std::string new_name;
  for (int i = 0; i < 40; ++i) new_name += ".\\";
  new_name += "B.DAT";
  rt.RenameFile(file, LString(new_name));
  ASSERT_EQ(rt.io_result(), 0);
  EXPECT_EQ(read_file("B.DAT"), "abc");
  EXPECT_EQ(std::string(file.name.data()), new_name.substr(0, 79));

  FileRecord short_named = assigned("B.DAT");
  rt.RenameFile(short_named, LString("C.DAT"));
  EXPECT_EQ(std::string(short_named.name.data()), "C.DAT");
  rt.RenameFile(short_named, LString("D.DAT"));  // the record follows the file
  EXPECT_EQ(rt.io_result(), 0);
  EXPECT_EQ(read_file("D.DAT"), "abc");
}

TEST_F(ShortFiles, FailedRenameKeepsTheOldName) {
  FileRecord file = assigned("MISSING.DAT");
  rt.RenameFile(file, LString("B.DAT"));
  EXPECT_EQ(rt.io_result(), 2);
  EXPECT_EQ(std::string(file.name.data()), "MISSING.DAT");
}

TEST_F(ShortFiles, CloseOfARecordThatIsNotOpenGives103) {
  FileRecord file = assigned("A.DAT");
  const uint32_t calls = machine.int21_calls();
  rt.CloseFile(file);
  EXPECT_EQ(rt.io_result(), error_not_open);
  EXPECT_EQ(file.mode, mode_closed);
  EXPECT_EQ(machine.int21_calls(), calls);
}

TEST_F(ShortFiles, CloseLeavesTheStandardHandlesOpen) {
  FileRecord file = assigned("");
  rt.RewriteFile(file, 1);
  machine.start_recording();
  rt.CloseFile(file);
  EXPECT_EQ(rt.io_result(), 0);
  EXPECT_TRUE(machine.recorded().empty());
  EXPECT_EQ(file.mode, mode_closed);
}

TEST_F(ShortFiles, CloseFailureIsReportedAndTheRecordClosed) {
  write_file("A.DAT", "abc");
  FileRecord file = assigned("A.DAT");
  rt.ResetFile(file, 1);
  fail_next(0x3E00, 6);
  rt.CloseFile(file);
  EXPECT_EQ(rt.io_result(), 6);
  EXPECT_EQ(file.mode, mode_closed);
}

TEST_F(ShortFiles, AssignStoresAtMost79Characters) {
  struct Case {
    size_t length;
    bool zero_terminated;
    uint16_t io_result;
  };
  for (const Case c : {Case{79, false, 0}, Case{80, false, 201}, Case{255, false, 201},
                       Case{79, true, 0}, Case{80, true, 201}, Case{300, true, 201}}) {
    const std::string name(c.length, 'N');
    FileRecord file;
    file.handle = 7;
    file.mode = mode_inout;
    file.record_size = 9;
    file.user_data.fill(0xAA);
    if (c.zero_terminated) {
      rt.AssignFile(file, name.c_str());
    } else {
      rt.AssignFile(file, LString(name));
    }
    EXPECT_EQ(rt.io_result(), c.io_result) << c.length;
    EXPECT_EQ(std::string(file.name.data()), name.substr(0, 79));
    EXPECT_EQ(file.handle, 0);
    EXPECT_EQ(file.mode, mode_closed);
    EXPECT_EQ(file.record_size, 0);
    EXPECT_EQ(file.user_data, decltype(file.user_data){});
  }
}

}  // namespace
}  // namespace runtime
