// The runtime's own attribute and time-stamp operations, reporting in dos_error.
#include "runtime/runtime_fixture.h"

namespace runtime {
namespace {

class ShortAttributes : public RuntimeFixture {};

TEST_F(ShortAttributes, AttributesOfAMissingFileAre0WithDosError2) {
  FileRecord file;
  rt.AssignFile(file, "MISSING.DAT");
  // Starts as a nonzero value so that the 0 below must have been written by the failing call.
  uint16_t attributes = 0xFFFF;
  rt.GetFileAttr(file, attributes);
  EXPECT_EQ(attributes, 0);
  EXPECT_EQ(rt.dos_error, 2);
  rt.SetFileAttr(file, 0x20);
  EXPECT_EQ(rt.dos_error, 2);
  // These operations report in dos_error alone; io_result stays untouched.
  EXPECT_EQ(rt.io_result(), 0);
}

TEST_F(ShortAttributes, SettingArchiveClearsReadOnlyAndASuccessClearsDosError) {
  write_file("A.DAT", "abc");
  FileRecord file;
  rt.AssignFile(file, "A.DAT");
  rt.SetFileAttr(file, 0x01);
  uint16_t attributes = 0;
  rt.GetFileAttr(file, attributes);
  EXPECT_EQ(attributes & 0x01, 0x01);
  // A stale code that the next success has to overwrite with 0.
  rt.dos_error = 7;
  // The call sets the whole attribute word, so leaving out bit 0 clears read-only.
  rt.SetFileAttr(file, 0x20);
  EXPECT_EQ(rt.dos_error, 0);
  rt.GetFileAttr(file, attributes);
  EXPECT_EQ(attributes, 0x20);
}

TEST_F(ShortAttributes, TimeStampsGoByHandleWithTheDateInTheHighWord) {
  write_file("A.DAT", "abc");
  FileRecord file;
  rt.AssignFile(file, "A.DAT");
  // The time stamp calls use the record's handle, not its name, so the file must be open first.
  rt.ResetFile(file, 1);
  // 14 March 2021, 10:20:30
  const uint32_t stamp = (uint32_t{((2021 - 1980) << 9) | (3 << 5) | 14} << 16) |
                         ((10 << 11) | (20 << 5) | (30 / 2));
  // The stamp is 526E528Fh: 526Eh travels in DX as the date, 528Fh in CX as the time. Seconds are
  // stored halved, so only an even number comes back exactly.
  rt.SetFileTime(file, stamp);
  EXPECT_EQ(rt.dos_error, 0);
  uint32_t time = 0;
  rt.GetFileTime(file, time);
  EXPECT_EQ(rt.dos_error, 0);
  EXPECT_EQ(time, stamp);
  rt.CloseFile(file);

  rt.GetFileTime(file, time);  // the handle is closed now
  EXPECT_EQ(rt.dos_error, 6);
  EXPECT_EQ(time, 0u);
  EXPECT_EQ(rt.io_result(), 0);
}

}  // namespace
}  // namespace runtime
