#include "longname/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dos_error.h"
#include "testing/layer_fixture.h"

namespace longname {
namespace files_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

namespace slot = runtime::slot;
using platform::InterruptFaultKind;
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
    EXPECT_EQ(call.ds_si, "My Long Tune.sid");
    EXPECT_EQ(t.runtime.file_mode, c.file_mode);
    EXPECT_EQ(t.runtime.io_result(), 0);
    EXPECT_EQ(file.handle, call.after.ax);
    EXPECT_EQ(file.mode, runtime::mode_inout);
    EXPECT_EQ(file.record_size, 1);
    t.runtime.CloseFile(file);
  }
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
    if (c.unsupported) fresh.fault(0x716C, InterruptFaultKind::unsupported, 0, 1);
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

TEST_F(FilesTest, RewriteErasesThenCreatesNew) {
  t.test.write_file("Old Long Name.dat", "old contents");
  for (const char* name : {"Old Long Name.dat", "New Long Name.dat"}) {
    SCOPED_TRACE(name);
    FileRecord file = t.record(name);
    t.runtime.RewriteFile(file, 4);
    const auto calls = t.take_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].before.ax, 0x7141);
    EXPECT_EQ(calls[0].before.si, 0);
    EXPECT_EQ(calls[0].ds_dx, name);
    EXPECT_EQ(calls[1].before.ax, 0x716C);
    EXPECT_EQ(calls[1].before.dx, 0x10);
    EXPECT_EQ(calls[1].ds_si, name);
    t.runtime.CloseFile(file);
    t.take_calls();
  }
}

TEST_F(FilesTest, RewriteOfAReadOnlyFileIsDeniedAndLeavesIt) {
  t.test.write_file("Read Only.dat", "keep me");
  t.test.make_read_only("Read Only.dat");
  FileRecord file = t.record("Read Only.dat");
  t.runtime.RewriteFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::access_denied));
  EXPECT_EQ(file.mode, runtime::mode_closed);
  EXPECT_EQ(t.test.read_file("Read Only.dat"), "keep me");
}

TEST_F(FilesTest, RewriteInAMissingDirectoryTriesNoCreate) {
  FileRecord file = t.record("No Such Dir\\new.dat");
  t.runtime.RewriteFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::path_not_found));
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
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::invalid_handle));
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x4100}));
  EXPECT_EQ(file.mode, runtime::mode_closed);
}

// One erase on a drive without long names makes the erase short on every drive, and the
// short erase cannot see a long name: the rewrite must still replace the file, unless it is
// read-only.
TEST(RewriteAfterTheEraseWentShort, ReplacesALongNamedFileUnlessItIsReadOnly) {
  const struct {
    const char* what;
    bool exists;
    bool read_only;
    uint16_t io_result;
    const char* content;
  } cases[] = {
      {"existing", true, false, 0, "new"},
      {"read-only", true, true, 5, "old contents"},
      {"missing", false, false, 0, "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LayerOnMachine t(LayerOnMachine::erase_short_options());
    t.make_erase_short();

    if (c.exists) t.test.write_file("My Long Tune.dat", "old contents");
    if (c.read_only) t.test.make_read_only("My Long Tune.dat");
    FileRecord file = t.record("My Long Tune.dat");
    t.runtime.RewriteFile(file, 1);
    EXPECT_EQ(t.runtime.io_result(), c.io_result);
    if (c.io_result == 0) {
      EXPECT_EQ(file.mode, runtime::mode_inout);
      const std::array<uint8_t, 3> bytes{'n', 'e', 'w'};
      t.runtime.BlockWrite(file, bytes, 3);
      t.runtime.CloseFile(file);
      EXPECT_EQ(t.runtime.io_result(), 0);
    }
    EXPECT_EQ(t.test.read_file("My Long Tune.dat"), c.content);
  }
}

// The host form of a DOS path below C:.
std::string slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The short-name erase cuts a long name to 8.3, so "TUNEFILE2.DAT" would reach
// TUNEFILE.DAT, another file: a name that is no 8.3 path is never handed to it, however
// few characters it has beyond what 8.3 holds.
TEST(RewriteAfterTheEraseWentShort, NeverErasesAnotherFileByTheCutName) {
  const struct {
    const char* name;
    const char* cut;
  } rows[] = {
      {"TUNEFILE2.DAT", "TUNEFILE.DAT"},  // 13 characters
      {"TUNE.DATA", "TUNE.DAT"},          // 9, an extension of four
      {"TUNEFILE1", "TUNEFILE"},          // 9, a name of nine
      {"TUNEFILE1.DA", "TUNEFILE.DA"},    // 12
      {"TUNEDIRS1\\A.DAT", "TUNEDIRS\\A.DAT"},  // a directory of nine
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LayerOnMachine t(LayerOnMachine::erase_short_options());
    t.make_erase_short();

    t.test.write_file(slashed(row.cut), "another file");
    t.test.write_file(slashed(row.name), "old contents");
    FileRecord file = t.record(row.name);
    t.runtime.RewriteFile(file, 1);
    EXPECT_EQ(t.runtime.io_result(), 0);
    t.runtime.CloseFile(file);
    EXPECT_EQ(t.test.read_file(slashed(row.cut)), "another file");
    EXPECT_EQ(t.test.read_file(slashed(row.name)), "");
  }
}

// The machine refuses a delete with SI other than 0 (the wildcard form), and the shared
// record holds whatever the last call left there.
TEST_F(FilesTest, EraseAsksForTheOneFileWhateverSiHeld) {
  t.test.write_file("Gone Soon.txt", "x");
  FileRecord file = t.record("Gone Soon.txt");
  t.layer.dos.registers.si = 0x0103;
  t.runtime.EraseFile(file);
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_FALSE(t.test.exists("Gone Soon.txt"));
}

// Unlike the short-name erase, which leaves a pending code alone.
TEST_F(FilesTest, EraseClearsAPendingCodeFirst) {
  t.test.write_file("Gone Soon.txt", "x");
  FileRecord file = t.record("Gone Soon.txt");
  for (const uint16_t code : {uint16_t{0}, code_of(DosError::file_not_found)}) {
    t.runtime.set_io_result(99);
    t.runtime.EraseFile(file);
    EXPECT_EQ(t.runtime.io_result(), code);
  }
  EXPECT_FALSE(t.test.exists("Gone Soon.txt"));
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
  EXPECT_EQ(calls[0].es_di, "New Long Name.sid");
  EXPECT_EQ(stored(file), "New Long Name.sid");
  t.runtime.ResetFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), 0);
  t.runtime.CloseFile(file);
  EXPECT_EQ(t.test.read_file("New Long Name.sid"), "tune");

  // A failure leaves the record's name alone.
  FileRecord missing = t.record("Missing.sid");
  t.runtime.RenameFile(missing, LString("Other.sid"));
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::file_not_found));
  EXPECT_EQ(stored(missing), "Missing.sid");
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
  // Both slots are short for good: the next calls ask no long-name service.
  t.runtime.RenameFile(b, LString("D.TXT"));
  t.runtime.EraseFile(b);
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x5600, 0x4100}));
  EXPECT_FALSE(t.layer.redirect.runs_long_version(slot::erase_file));
  EXPECT_FALSE(t.layer.redirect.runs_long_version(slot::rename_file));
}

}  // namespace
}  // namespace files_test
}  // namespace longname
