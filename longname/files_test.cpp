#include "longname/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "longname/layer_fixture.h"
#include "platform/transfer_area.h"
#include "runtime/dos_call.h"

namespace longname {
namespace {

namespace slot = runtime::slot;
using platform::FaultKind;
using runtime::FileRecord;
using runtime::LString;

struct FilesTest : ::testing::Test {
  std::string stored(const FileRecord& file) { return std::string(runtime::record_name(file.name)); }
  // The one 716Ch call among the calls recorded since the last look.
  platform::InterruptRecord open_call() {
    std::vector<platform::InterruptRecord> opens;
    for (const auto& call : t.take_calls()) {
      if (call.before.ax == 0x716C) opens.push_back(call);
    }
    EXPECT_EQ(opens.size(), 1u);
    return opens.empty() ? platform::InterruptRecord{} : opens.back();
  }

  LayerOnMachine t;
};

TEST_F(FilesTest, AssignStoresUpTo79CharactersAndFlagsALongerName) {
  const struct {
    size_t length;
    bool zero_terminated;
  } cases[] = {{0, false}, {79, false}, {80, false}, {255, false}, {79, true}, {80, true}, {300, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + (c.zero_terminated ? " zero-terminated" : ""));
    const std::string name(c.length, 'n');
    FileRecord file;
    file.handle = 9;
    file.mode = runtime::mode_inout;
    file.record_size = 128;
    file.private_data.fill(0xAA);
    file.user_data.fill(0xBB);
    file.name.fill('#');
    t.runtime.set_io_result(7);  // a code still pending stays when the name fits
    if (c.zero_terminated) {
      t.runtime.AssignFile(file, name.c_str());
    } else {
      t.runtime.AssignFile(file, LString(name));
    }
    EXPECT_EQ(t.runtime.io_result(), c.length > 79 ? 201 : 7);
    EXPECT_EQ(stored(file), name.substr(0, 79));
    EXPECT_EQ(file.handle, 0);
    EXPECT_EQ(file.mode, runtime::mode_closed);
    EXPECT_EQ(file.record_size, 0);
    EXPECT_EQ(file.user_data, decltype(file.user_data){});
    EXPECT_EQ(file.private_data[0], 0xAA);
  }
  EXPECT_TRUE(t.take_calls().empty());
}

TEST_F(FilesTest, ResetAsksForTheSharingThatFitsTheAccess) {
  t.test.write_file("My Long Tune.sid", "PSID");
  const struct {
    uint8_t file_mode;
    uint16_t bx;
  } cases[] = {{2, 0x12}, {0, 0x20}, {1, 0x31}, {0x42, 0x12}, {0xF2, 0x92}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file_mode);
    FileRecord file = t.record("My Long Tune.sid");
    t.runtime.file_mode = c.file_mode;
    t.runtime.ResetFile(file, 1);
    const auto call = open_call();
    EXPECT_EQ(call.before.bx, c.bx);
    EXPECT_EQ(call.before.cx, 0);
    EXPECT_EQ(call.before.dx, 1);
    EXPECT_EQ(call.before.di, 0);
    EXPECT_EQ(call.before.ds, platform::transfer_area::first_name.segment);
    EXPECT_EQ(call.before.si, platform::transfer_area::first_name.offset);
    EXPECT_EQ(call.ds_si, "My Long Tune.sid");
    EXPECT_EQ(t.runtime.file_mode, c.file_mode);
    EXPECT_EQ(t.runtime.io_result(), 0);
    EXPECT_EQ(file.handle, call.after.ax);
    EXPECT_EQ(file.mode, runtime::mode_inout);
    EXPECT_EQ(file.record_size, 1);
    t.runtime.CloseFile(file);
  }
}

TEST_F(FilesTest, ResetOfAMissingFileLeavesTheRecordAsItWas) {
  FileRecord file = t.record("missing file.sid");
  file.record_size = 33;
  const FileRecord before = file;
  t.runtime.file_mode = 0x42;
  t.runtime.ResetFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), 2);
  EXPECT_EQ(t.runtime.file_mode, 0x42);
  EXPECT_EQ(file.handle, before.handle);
  EXPECT_EQ(file.mode, before.mode);
  EXPECT_EQ(file.record_size, 33);
}

// The hint serves one open, whatever becomes of it.
TEST_F(FilesTest, AliasHintIsUsedOnce) {
  const struct {
    const char* what;
    const char* name;
    bool unsupported;
  } cases[] = {
      {"create", "A Long New Name.txt", false},
      {"failed", "Read Only Name.txt", false},
      {"unsupported", "Other Long Name.txt", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LayerOnMachine fresh;
    fresh.test.write_file("Read Only Name.txt", "x");
    fresh.test.make_read_only("Read Only Name.txt");
    if (c.unsupported) fresh.fault(0x716C, FaultKind::unsupported, 0, 1);
    FileRecord file = fresh.record(c.name);
    fresh.layer.files.alias_hint = 7;
    fresh.runtime.RewriteFile(file, 1);
    fresh.runtime.io_result();
    std::vector<platform::InterruptRecord> opens;
    for (const auto& call : fresh.take_calls()) {
      if (call.before.ax == 0x716C) opens.push_back(call);
    }
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].before.bx, 0x0412);
    EXPECT_EQ(opens[0].before.di, 7);
    EXPECT_EQ(fresh.layer.files.alias_hint, 0);

    FileRecord other = fresh.record("Third Long Name.txt");
    fresh.layer.files.LongOpen(other, 1, 0x10, false);
    const auto next = fresh.take_calls().back();
    EXPECT_EQ(next.before.bx, 0x0012);
    EXPECT_EQ(next.before.di, 0);
  }
}

TEST_F(FilesTest, AliasHintNumbersTheNewShortName) {
  FileRecord file = t.record("Long Tune Name.sid");
  t.layer.files.alias_hint = 7;
  t.runtime.RewriteFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), 0);
  t.runtime.CloseFile(file);
  FileRecord by_alias = t.record("LONGTU~7.SID");
  t.runtime.EraseFile(by_alias);
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_FALSE(t.test.exists("Long Tune Name.sid"));
}

TEST_F(FilesTest, RewriteErasesThenCreatesNew) {
  t.test.write_file("Old Long Name.dat", "old contents");
  for (const char* name : {"Old Long Name.dat", "New Long Name.dat"}) {
    SCOPED_TRACE(name);
    FileRecord file = t.record(name);
    t.runtime.RewriteFile(file, 4);
    EXPECT_EQ(t.runtime.io_result(), 0);
    EXPECT_EQ(file.mode, runtime::mode_inout);
    EXPECT_EQ(file.record_size, 4);
    const auto calls = t.take_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].before.ax, 0x7141);
    EXPECT_EQ(calls[0].before.si, 0);
    EXPECT_EQ(calls[0].ds_dx, name);
    EXPECT_EQ(calls[1].before.ax, 0x716C);
    EXPECT_EQ(calls[1].before.dx, 0x10);
    t.runtime.CloseFile(file);
    t.take_calls();
    EXPECT_EQ(t.test.read_file(name), "");
  }
}

TEST_F(FilesTest, RewriteOfAReadOnlyFileIsDeniedAndLeavesIt) {
  t.test.write_file("Read Only.dat", "keep me");
  t.test.make_read_only("Read Only.dat");
  FileRecord file = t.record("Read Only.dat");
  t.runtime.RewriteFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), 5);
  EXPECT_EQ(file.mode, runtime::mode_closed);
  EXPECT_EQ(t.test.read_file("Read Only.dat"), "keep me");
}

TEST_F(FilesTest, RewriteInAMissingDirectoryTriesNoCreate) {
  FileRecord file = t.record("No Such Dir\\new.dat");
  t.runtime.RewriteFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), 3);
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x7141}));
  EXPECT_EQ(file.mode, runtime::mode_closed);
}

// Once the erase slot is short, a successful erase leaves a code pending from before as it
// was, and the rewrite takes that code for the erase's own.
TEST_F(FilesTest, RewriteTakesAPendingCodeOnceTheEraseIsShort) {
  t.layer.redirect.restore_slot(slot::erase_file);
  t.test.write_file("OLD.DAT", "old");
  FileRecord file = t.record("OLD.DAT");
  t.runtime.set_io_result(6);
  t.runtime.RewriteFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), 6);
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x4100}));
  EXPECT_EQ(file.mode, runtime::mode_closed);
}

// Our choice: the long-name open treats the record's state as the short-name open does.
TEST_F(FilesTest, OpenClosesAnOpenRecordFirstAndRefusesOtherStates) {
  t.test.write_file("Long Name.dat", "x");
  FileRecord file = t.record("Long Name.dat");
  t.runtime.ResetFile(file, 1);
  const uint16_t first_handle = file.handle;
  t.take_calls();
  t.runtime.ResetFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), 0);
  const auto calls = t.take_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].before.ax, 0x3E00);
  EXPECT_EQ(calls[0].before.bx, first_handle);
  EXPECT_EQ(file.handle, first_handle);  // the closed handle is free again

  t.runtime.RewriteFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x3E00, 0x7141, 0x716C}));

  for (const uint16_t mode : {runtime::mode_input, runtime::mode_output, uint16_t{0}}) {
    file.mode = mode;
    t.runtime.ResetFile(file, 1);
    EXPECT_EQ(t.runtime.io_result(), 102);
    t.runtime.RewriteFile(file, 1);
    EXPECT_EQ(t.runtime.io_result(), 102);
    EXPECT_EQ(file.mode, mode);
  }
  EXPECT_TRUE(t.take_calls().empty());
  EXPECT_TRUE(t.test.exists("Long Name.dat"));
}

TEST_F(FilesTest, EraseReportsTheServicesCode) {
  t.test.write_file("Gone Soon.txt", "x");
  t.test.write_file("Stays.txt", "x");
  t.test.make_read_only("Stays.txt");
  const struct {
    const char* name;
    uint16_t code;
  } cases[] = {{"Gone Soon.txt", 0}, {"Gone Soon.txt", 2}, {"No Dir\\x.txt", 3}, {"Stays.txt", 5}};
  for (const auto& c : cases) {
    FileRecord file = t.record(c.name);
    t.runtime.set_io_result(99);  // cleared on entry
    t.runtime.EraseFile(file);
    EXPECT_EQ(t.runtime.io_result(), c.code) << c.name;
  }
  EXPECT_FALSE(t.test.exists("Gone Soon.txt"));
  EXPECT_TRUE(t.test.exists("Stays.txt"));
}

// Our choice: the record follows its file to the new name, as after the short-name rename.
TEST_F(FilesTest, RenamePassesBothNamesAndTheRecordKeepsTheNewOne) {
  t.test.write_file("Old Long Name.sid", "tune");
  FileRecord file = t.record("Old Long Name.sid");
  t.runtime.set_io_result(99);
  t.runtime.RenameFile(file, LString("New Long Name.sid"));
  EXPECT_EQ(t.runtime.io_result(), 0);
  const auto calls = t.take_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].before.ax, 0x7156);
  EXPECT_EQ(calls[0].ds_dx, "Old Long Name.sid");
  EXPECT_EQ(calls[0].before.es, platform::transfer_area::second_name.segment);
  EXPECT_EQ(calls[0].before.di, platform::transfer_area::second_name.offset);
  EXPECT_EQ(calls[0].es_di, "New Long Name.sid");
  EXPECT_EQ(stored(file), "New Long Name.sid");
  t.runtime.ResetFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), 0);
  t.runtime.CloseFile(file);
  EXPECT_EQ(t.test.read_file("New Long Name.sid"), "tune");

  // A failure leaves the record's name alone.
  FileRecord missing = t.record("Missing.sid");
  t.runtime.RenameFile(missing, LString("Other.sid"));
  EXPECT_EQ(t.runtime.io_result(), 2);
  EXPECT_EQ(stored(missing), "Missing.sid");
}

TEST_F(FilesTest, CloseClosesOnlyOpenRecordsAboveTheStandardHandles) {
  FileRecord closed = t.record("x");
  t.runtime.CloseFile(closed);
  EXPECT_EQ(t.runtime.io_result(), 103);
  EXPECT_EQ(closed.mode, runtime::mode_closed);

  for (uint16_t handle = 0; handle <= 4; ++handle) {
    FileRecord standard = t.record("");
    standard.handle = handle;
    standard.mode = runtime::mode_inout;
    t.runtime.CloseFile(standard);
    EXPECT_EQ(standard.mode, runtime::mode_closed);
  }
  EXPECT_TRUE(t.take_calls().empty());

  // A failed close still closes the record, and a close keeps a code already pending.
  FileRecord stale = t.record("x");
  stale.handle = 55;
  stale.mode = runtime::mode_inout;
  t.runtime.CloseFile(stale);
  EXPECT_EQ(t.runtime.io_result(), 6);
  EXPECT_EQ(stale.mode, runtime::mode_closed);
  t.test.write_file("open.txt", "x");
  FileRecord open = t.record("open.txt");
  t.runtime.ResetFile(open, 1);
  t.runtime.set_io_result(42);
  t.runtime.CloseFile(open);
  EXPECT_EQ(t.runtime.io_result(), 42);
  EXPECT_EQ(open.mode, runtime::mode_closed);
}

// The machine answers 7100h for 716Ch only.
TEST_F(FilesTest, UnsupportedOpenFallsBackOnceForEachOperation) {
  t.fault(0x716C);
  t.test.write_file("TUNE.SID", "PSID");
  FileRecord file = t.record("TUNE.SID");
  t.runtime.ResetFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_EQ(file.mode, runtime::mode_inout);
  EXPECT_EQ(file.record_size, 1);
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x716C, 0x3D02}));
  t.runtime.CloseFile(file);
  t.runtime.ResetFile(file, 1);
  t.runtime.CloseFile(file);
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x3E00, 0x3D02, 0x3E00}));

  FileRecord created = t.record("NEW.DAT");
  t.runtime.RewriteFile(created, 2);
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_EQ(created.record_size, 2);
  t.runtime.CloseFile(created);
  t.runtime.RewriteFile(created, 2);
  t.runtime.CloseFile(created);
  // The whole rewrite is short now, its erase step included.
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x7141, 0x716C, 0x3C00, 0x3E00,  //
                                                       0x3C00, 0x3E00}));
  t.runtime.RenameFile(created, LString("OTHER.DAT"));
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_TRUE(t.test.exists("OTHER.DAT"));
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x7156}));
  for (const uint8_t n : {slot::reset_file, slot::rewrite_file}) {
    EXPECT_FALSE(t.layer.redirect.runs_long_version(n));
  }
  for (const uint8_t n : {slot::erase_file, slot::rename_file, slot::assign_file, slot::close_file}) {
    EXPECT_TRUE(t.layer.redirect.runs_long_version(n));
  }
}

TEST_F(FilesTest, UnsupportedEraseAndRenameFallBack) {
  t.fault(0x7141);
  t.fault(0x7156);
  t.test.write_file("A.TXT", "a");
  t.test.write_file("B.TXT", "b");
  FileRecord a = t.record("A.TXT");
  t.runtime.EraseFile(a);
  EXPECT_EQ(t.runtime.io_result(), 0);
  FileRecord b = t.record("B.TXT");
  t.runtime.RenameFile(b, LString("C.TXT"));
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_EQ(stored(b), "C.TXT");
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x7141, 0x4100, 0x7156, 0x5600}));
  EXPECT_FALSE(t.test.exists("A.TXT"));
  EXPECT_EQ(t.test.read_file("C.TXT"), "b");
}

}  // namespace
}  // namespace longname
