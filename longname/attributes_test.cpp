/*
 * Runs the attribute and time operations through the runtime on a test machine and checks their
 * results, dos_error and the recorded DOS calls with their registers. The tests keep two kinds of
 * failure apart: an ordinary error is reported and leaves the long version in place, while an
 * unsupported call switches that one slot to the short version for good. Taking the recorded calls
 * also empties the record, so each list holds just the calls made since the last take.
 */
#include "longname/attributes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dos_error.h"
#include "testing/layer_fixture.h"
#include "testing/stamp_fixture.h"

namespace longname {
namespace attributes_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

namespace slot = runtime::slot;
using runtime::FileRecord;

struct AttributesTest : ::testing::Test {
  AttributesTest() { t.test.write_file("Long Tune Name.sid", "PSID"); }
  FileRecord opened(const char* name) {
    FileRecord file = t.record(name);
    t.runtime.ResetFile(file, 1);
    EXPECT_EQ(t.runtime.io_result(), 0);
    // The DOS calls made by ResetFile are dropped here, so a test's list starts with the operation
    // it is about.
    t.take_calls();
    return file;
  }

  LayerOnMachine t;
};

TEST_F(AttributesTest, GetPassesTheNameAndGivesCx) {
  FileRecord file = t.record("Long Tune Name.sid");
  t.layer.dos.registers.bx = 0xAB77;
  // 0xFFFF here and 99 below are stale values that the operation must replace, so a result left
  // untouched cannot pass.
  uint16_t attributes = 0xFFFF;
  t.runtime.dos_error = 99;
  t.runtime.GetFileAttr(file, attributes);
  EXPECT_EQ(attributes, 0x20);
  EXPECT_EQ(t.runtime.dos_error, 0);
  const auto calls = t.take_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].before.ax, 0x7143);
  EXPECT_EQ(calls[0].before.bx, 0xAB00);  // only BL is set
  EXPECT_EQ(calls[0].ds_dx, "Long Tune Name.sid");

  FileRecord missing = t.record("Missing Tune.sid");
  attributes = 0xFFFF;
  t.runtime.GetFileAttr(missing, attributes);
  EXPECT_EQ(attributes, 0);
  EXPECT_EQ(t.runtime.dos_error, code_of(DosError::file_not_found));
  // An ordinary error such as file not found must not switch the slot to the short version.
  EXPECT_TRUE(t.layer.redirect.runs_long_version(slot::get_file_attr));
}

TEST_F(AttributesTest, ArchiveOnAReadOnlyFileClearsReadOnly) {
  t.test.make_read_only("Long Tune Name.sid");
  FileRecord file = t.record("Long Tune Name.sid");
  // The value replaces the whole attribute set: 0x20 is archive alone, without the 0x01 of
  // read-only, so read-only is cleared.
  t.runtime.SetFileAttr(file, 0x20);
  EXPECT_EQ(t.runtime.dos_error, 0);
  const auto calls = t.take_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].before.ax, 0x7143);
  EXPECT_EQ(calls[0].before.bl(), 1);
  EXPECT_EQ(calls[0].before.cx, 0x20);
  uint16_t attributes = 0;
  t.runtime.GetFileAttr(file, attributes);
  EXPECT_EQ(attributes, 0x20);
  t.runtime.ResetFile(file, 1);  // read and write
  EXPECT_EQ(t.runtime.io_result(), 0);
  t.runtime.CloseFile(file);

  // The directory itself is missing, hence path not found and not file not found.
  FileRecord missing = t.record("No Dir\\x.sid");
  t.runtime.SetFileAttr(missing, 0x20);
  EXPECT_EQ(t.runtime.dos_error, code_of(DosError::path_not_found));
}

TEST_F(AttributesTest, SetTimeWorksByNameOnAClosedFile) {
  FileRecord file = t.record("Long Tune Name.sid");
  // The file is never opened here: the long version finds it by name, unlike the fall-back, which
  // needs a handle.
  t.runtime.SetFileTime(file, packed_stamp);
  EXPECT_EQ(t.runtime.dos_error, 0);
  const auto calls = t.take_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].before.ax, 0x7143);
  EXPECT_EQ(calls[0].before.bl(), 3);
  EXPECT_EQ(calls[0].before.di, stamp_date);
  EXPECT_EQ(calls[0].before.cx, stamp_clock);
  EXPECT_EQ(calls[0].ds_dx, "Long Tune Name.sid");
  EXPECT_EQ(host_time(t.test.host("Long Tune Name.sid")), stamp_time());

  FileRecord missing = t.record("Missing.sid");
  t.runtime.SetFileTime(missing, packed_stamp);
  EXPECT_EQ(t.runtime.dos_error, code_of(DosError::file_not_found));
}

// The file was made now and its last write set back to 2023, so its creation time, where
// the host keeps one, is another: only the last write may come back.
TEST_F(AttributesTest, GetTimeOfAnOpenFileIsTheHostsStampPacked) {
  set_host_time(t.test.host("Long Tune Name.sid"), stamp_time());
  FileRecord file = opened("Long Tune Name.sid");
  uint32_t time = 0;
  t.runtime.dos_error = 99;
  t.runtime.GetFileTime(file, time);
  EXPECT_EQ(t.runtime.dos_error, 0);
  EXPECT_EQ(time, packed_stamp);
  const auto calls = t.take_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].before.ax, 0x71A6);
  EXPECT_EQ(calls[0].before.bx, file.handle);
  EXPECT_EQ(calls[1].before.ax, 0x71A7);
  EXPECT_EQ(calls[1].before.bl(), 0);
}

// Whichever of the two services fails, its code is reported and no time is given, even
// when the registers still hold a date and time from before.
TEST_F(AttributesTest, GetTimeIs0WhenEitherServiceFails) {
  for (const uint16_t failing : {uint16_t{0x71A6}, uint16_t{0x71A7}}) {
    SCOPED_TRACE(failing);
    FileRecord file = opened("Long Tune Name.sid");
    // A failing 0x71A6 stops the work before the conversion, and a failing 0x71A7 comes after the
    // information was read. Both must turn the 0xFFFFFFFF below into 0.
    t.fault(failing, platform::InterruptFaultKind::fail, code_of(DosError::invalid_function), 1);
    t.layer.dos.registers.cx = stamp_clock;
    t.layer.dos.registers.dx = stamp_date;
    uint32_t time = 0xFFFFFFFF;
    t.runtime.GetFileTime(file, time);
    EXPECT_EQ(t.runtime.dos_error, code_of(DosError::invalid_function));
    EXPECT_EQ(time, 0u);
    EXPECT_TRUE(t.layer.redirect.runs_long_version(slot::get_file_time));
    t.runtime.CloseFile(file);
  }
}

TEST_F(AttributesTest, GetTimeFallsBackWhenEitherServiceIsUnsupported) {
  for (const uint16_t unsupported : {uint16_t{0x71A6}, uint16_t{0x71A7}}) {
    SCOPED_TRACE(unsupported);
    // Each pass needs a new machine, because the fall-back of the first pass switches the slot for
    // good and the second would never reach the long calls.
    LayerOnMachine fresh;
    fresh.test.write_file("TUNE.SID", "PSID");
    set_host_time(fresh.test.host("TUNE.SID"), stamp_time());
    FileRecord file = fresh.record("TUNE.SID");
    fresh.runtime.ResetFile(file, 1);
    fresh.take_calls();
    fresh.fault(unsupported);
    uint32_t time = 0;
    fresh.runtime.GetFileTime(file, time);
    EXPECT_EQ(fresh.runtime.dos_error, 0);
    EXPECT_EQ(time, packed_stamp);
    // The long calls that were tried come first in the list, so only its last entry is compared:
    // 0x5700, the read by handle. The second read below makes that call alone.
    EXPECT_EQ(fresh.take_functions().back(), 0x5700);
    EXPECT_FALSE(fresh.layer.redirect.runs_long_version(slot::get_file_time));
    fresh.runtime.GetFileTime(file, time);
    EXPECT_EQ(fresh.take_functions(), (std::vector<uint16_t>{0x5700}));
  }
}

// D: has no long names; each operation goes short there for good, and so on C: too.
TEST(AttributesFallBack, EachOperationSwitchesItsOwnSlot) {
  platform::TestMachineOptions options;
  options.extra_drives = {{'D', false}};
  LayerOnMachine t(options);
  std::ofstream(t.test.drive_root('D') / "TUNE.SID") << "PSID";
  FileRecord file = t.record("D:\\TUNE.SID");

  uint16_t attributes = 0;
  t.runtime.GetFileAttr(file, attributes);
  EXPECT_EQ(attributes, 0x20);
  t.runtime.SetFileAttr(file, 0x21);
  t.runtime.GetFileAttr(file, attributes);
  EXPECT_EQ(attributes, 0x21);
  // Taking read-only off again lets ResetFile below open the file to read and write.
  t.runtime.SetFileAttr(file, 0x20);
  EXPECT_EQ(t.runtime.dos_error, 0);
  // The first get tries 0x7143 and falls back to 0x4300; the first set has its own slot, so it
  // still tries 0x7143 before 0x4301. The later get and set go short at once, which is why 0x7143
  // appears twice and not four times.
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x7143, 0x4300, 0x7143, 0x4301, 0x4300, 0x4301}));

  // After the fall-back the time is set by handle, so the file must be open.
  t.runtime.ResetFile(file, 1);
  t.take_calls();
  t.runtime.SetFileTime(file, packed_stamp);
  EXPECT_EQ(t.runtime.dos_error, 0);
  t.runtime.CloseFile(file);
  // The long call is tried once, then 0x5701 sets the time through the handle; 0x3E00 is the
  // close.
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x7143, 0x5701, 0x3E00}));
  EXPECT_EQ(host_time(t.test.drive_root('D') / "TUNE.SID"), stamp_time());

  for (const uint8_t n : {slot::get_file_attr, slot::set_file_attr, slot::set_file_time}) {
    EXPECT_FALSE(t.layer.redirect.runs_long_version(n));
  }
  // This operation was not called here, so its slot still runs the long version: the other three
  // switched without it.
  EXPECT_TRUE(t.layer.redirect.runs_long_version(slot::get_file_time));
}

}  // namespace
}  // namespace attributes_test
}  // namespace longname
