// The contract that the runtime's short-name versions and the layer's long-name versions of
// the routed file operations share, run once on plain DOS, where every slot keeps the
// runtime's own version, and once under Windows, where the layer's versions run: name
// limits, the refusal of an open in the wrong state, the results of reset, rewrite, erase,
// rename and close, attributes and time stamps, directories and text files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dos/dos_error.h"
#include "runtime/runtime.h"
#include "testing/layer_fixture.h"
#include "testing/stamp_fixture.h"

namespace longname {
namespace shared_contract_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

namespace slot = runtime::slot;
using platform::TestMachineOptions;
using runtime::FileRecord;
using runtime::LString;
using runtime::TextRecord;

// A test asks GetParam() for one of these fields only where the two versions differ, so every
// other expectation has to hold for both.
struct Version {
  const char* name;
  bool long_names;
  uint16_t change_dir;     // the service that ChangeDir ends in
  const char* text_name;   // a text file name this version can hold
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of Version.
// A failure then shows the name and not the raw bytes of the struct.
void PrintTo(const Version& version, std::ostream* out) { *out << version.name; }

// The name keeps to eight characters and three, since the short-name version has no other way to
// reach the file.
const Version short_names{"ShortNames", false, 0x3B00, "NOTES.TXT"};
const Version long_names{"LongNames", true, 0x713B, "Tune Notes For The Long Winter.txt"};

class SharedContract : public ::testing::TestWithParam<Version> {
 protected:
  // Static, because it runs in the initializer of t while the fixture is still being built.
  // GetParam() is already set at that point.
  static TestMachineOptions machine() {
    return GetParam().long_names ? TestMachineOptions{} : TestMachineOptions::plain_dos();
  }

  // No ordinary failure switches a slot: every call ran the version of its machine.
  void TearDown() override {
    // A slot that went back after an unexpected 7100h would still pass many tests with its
    // short-name version, so each slot is checked after each test. The braces in int{n} print a
    // number; a uint8_t would be streamed as a character.
    for (uint8_t n = 0; n < slot::count; ++n) {
      EXPECT_EQ(t.layer.redirect.runs_long_version(n), GetParam().long_names) << int{n};
    }
  }

  // Opens with a record size of 1. Reading io_result() also clears it, so the caller goes on with
  // no code pending.
  FileRecord opened(const char* name) {
    FileRecord file = t.record(name);
    t.runtime.ResetFile(file, 1);
    EXPECT_EQ(t.runtime.io_result(), 0) << name;
    return file;
  }
  // The preset text makes a GetDir that stored nothing visible as "unchanged". Drive 0 is the
  // current drive, 1 is A:, so 3 is C:.
  std::string current(uint8_t drive = 0, uint16_t capacity = 255) {
    LString dir("unchanged");
    t.runtime.GetDir(drive, dir, capacity);
    return dir.str();
  }

  LayerOnMachine t{machine()};
};

TEST_P(SharedContract, AssignStoresAtMost79CharactersAndResetsTheRecord) {
  // 79 and 80 stand on either side of the limit in both forms of the name. Length 300 is tried
  // only zero-terminated.
  const struct {
    size_t length;
    bool zero_terminated;
  } cases[] = {{0, false}, {79, false}, {80, false}, {255, false}, {79, true}, {80, true}, {300, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + (c.zero_terminated ? " zero-terminated" : ""));
    const std::string name(c.length, 'n');
    FileRecord file;
    // Each field starts with a value that differs from what the assign should leave, so a field it
    // forgets shows up. The '#' filling does the same for the end of the name: without a
    // terminator, the text read back would run on.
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
    // A name of 80 characters replaces the pending 7 with the error, yet its first 79 are still
    // stored, as the next check shows.
    EXPECT_EQ(t.runtime.io_result(), c.length > 79 ? runtime::error_name_too_long : 7);
    EXPECT_EQ(std::string(runtime::record_name(file.name)), name.substr(0, 79));
    EXPECT_EQ(file.handle, 0);
    EXPECT_EQ(file.mode, runtime::mode_closed);
    EXPECT_EQ(file.record_size, 0);
    EXPECT_EQ(file.user_data, decltype(file.user_data){});
    // The private data is the one part that the assign leaves as it was.
    EXPECT_EQ(file.private_data[0], 0xAA);
  }
  // An assign works on the record alone; DOS first hears of the name at the open.
  EXPECT_TRUE(t.take_calls().empty());
}

TEST_P(SharedContract, AssignTextFileResetsTheRecordAndStoresTheName) {
  TextRecord file;
  file.handle = 9;
  file.mode = runtime::mode_output;
  file.buffer_size = 7;
  file.private_data = 3;
  file.buffer_pos = 5;
  file.buffer_end = 6;
  uint8_t other_buffer[16];
  // The pointer leads outside the record here, so the check below proves that the assign brings it
  // back to the record's own buffer.
  file.buffer_ptr = other_buffer;
  file.in_out_func = [](TextRecord&) { return uint16_t{0}; };
  file.flush_func = file.in_out_func;
  file.user_data.fill(0xEE);
  t.runtime.AssignTextFile(file, LString("NOTES.TXT"));
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_EQ(file.handle, 0);
  EXPECT_EQ(file.mode, runtime::mode_closed);
  EXPECT_EQ(file.buffer_size, 128);
  EXPECT_EQ(file.private_data, 0);
  EXPECT_EQ(file.buffer_pos, 0);
  EXPECT_EQ(file.buffer_end, 0);
  EXPECT_EQ(file.buffer_ptr, file.buffer.data());
  // The assign sets only the open and close functions. The open chooses the transfer functions
  // later, when the mode tells whether the file is read or written.
  EXPECT_TRUE(file.open_func && file.close_func);
  EXPECT_FALSE(file.in_out_func || file.flush_func);
  EXPECT_EQ(file.user_data, decltype(file.user_data){});
  EXPECT_STREQ(file.name.data(), "NOTES.TXT");

  // The record is used a second time: the 79 characters that fit replace NOTES.TXT although the
  // assign reports an error.
  t.runtime.AssignTextFile(file, std::string(80, 'n').c_str());
  EXPECT_EQ(t.runtime.io_result(), runtime::error_name_too_long);
  EXPECT_EQ(std::string(file.name.data()), std::string(79, 'n'));
  EXPECT_TRUE(t.take_calls().empty());
}

// Our choice: the long-name open treats the record's state as the short-name open does.
TEST_P(SharedContract, OpenOfARecordInAnotherStateGivesWrongModeAndCallsNothing) {
  t.test.write_file("A.DAT", "abc");
  // The first two modes belong to text files, and 0 is neither closed nor open. An open accepts
  // only the closed and the in-out mode.
  for (const uint16_t mode : {runtime::mode_input, runtime::mode_output, uint16_t{0}}) {
    for (const bool rewrite : {false, true}) {
      SCOPED_TRACE(std::to_string(mode) + (rewrite ? " rewrite" : " reset"));
      FileRecord file = t.record("A.DAT");
      file.mode = mode;
      rewrite ? t.runtime.RewriteFile(file, 1) : t.runtime.ResetFile(file, 1);
      EXPECT_EQ(t.runtime.io_result(), runtime::error_wrong_mode);
      EXPECT_EQ(file.mode, mode);
    }
  }
  EXPECT_TRUE(t.take_calls().empty());
  // A rewrite that checked the mode too late would already have erased or emptied the file.
  EXPECT_EQ(t.test.read_file("A.DAT"), "abc");
}

TEST_P(SharedContract, OpenOfAnOpenRecordClosesItFirst) {
  t.test.write_file("A.DAT", "abc");
  FileRecord file = opened("A.DAT");
  const uint16_t first_handle = file.handle;
  // Both passes use the same record: the rewrite starts from the file that the reset left open.
  for (const bool rewrite : {false, true}) {
    SCOPED_TRACE(rewrite ? "rewrite" : "reset");
    // Drops the calls of the earlier open, so that calls[0] is the first call of the one under
    // test.
    t.take_calls();
    rewrite ? t.runtime.RewriteFile(file, 2) : t.runtime.ResetFile(file, 2);
    EXPECT_EQ(t.runtime.io_result(), 0);
    const auto calls = t.take_calls();
    ASSERT_FALSE(calls.empty());
    // 3Eh is the DOS close, with the handle in BX. It has to come before the open, or the old
    // handle would be lost when the record takes the new one.
    EXPECT_EQ(calls[0].before.ax, 0x3E00);
    EXPECT_EQ(calls[0].before.bx, first_handle);
    EXPECT_EQ(file.handle, first_handle);  // the closed handle is free again
    EXPECT_EQ(file.mode, runtime::mode_inout);
    EXPECT_EQ(file.record_size, 2);
  }
  t.runtime.CloseFile(file);
  // The last pass was the rewrite, so the three bytes are gone.
  EXPECT_EQ(t.test.read_file("A.DAT"), "");
}

TEST_P(SharedContract, FailedResetLeavesTheRecordAsItWas) {
  FileRecord file = t.record("MISSING.DAT");
  // 33 and the file mode 42h are marks: neither may change when the open fails, even if the open
  // alters the file mode for its own call.
  file.record_size = 33;
  t.runtime.file_mode = 0x42;
  t.runtime.ResetFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::file_not_found));
  EXPECT_EQ(t.runtime.file_mode, 0x42);
  EXPECT_EQ(file.handle, 0);
  EXPECT_EQ(file.mode, runtime::mode_closed);
  EXPECT_EQ(file.record_size, 33);
}

TEST_P(SharedContract, RewriteCreatesOrTruncates) {
  t.test.write_file("OLD.DAT", "old contents");
  // The old file must lose its contents and the new one must appear. Nothing is written, so both
  // end up empty.
  for (const char* name : {"OLD.DAT", "NEW.DAT"}) {
    SCOPED_TRACE(name);
    FileRecord file = t.record(name);
    t.runtime.RewriteFile(file, 4);
    EXPECT_EQ(t.runtime.io_result(), 0);
    EXPECT_EQ(file.mode, runtime::mode_inout);
    EXPECT_EQ(file.record_size, 4);
    t.runtime.CloseFile(file);
    EXPECT_EQ(t.runtime.io_result(), 0);
    EXPECT_TRUE(t.test.exists(name));
    EXPECT_EQ(t.test.read_file(name), "");
  }
}

TEST_P(SharedContract, EraseReportsTheDosCode) {
  t.test.write_file("GONE.TXT", "x");
  t.test.write_file("STAYS.TXT", "x");
  t.test.make_read_only("STAYS.TXT");
  const struct {
    const char* name;
    // The order of the rows matters: the first erases GONE.TXT, so the second finds the same name
    // missing. The third differs from it in that the directory itself is missing, which has its
    // own code.
    uint16_t code;
  } cases[] = {{"GONE.TXT", 0},
               {"GONE.TXT", code_of(DosError::file_not_found)},
               {"NODIR\\X.TXT", code_of(DosError::path_not_found)},
               {"STAYS.TXT", code_of(DosError::access_denied)}};
  for (const auto& c : cases) {
    FileRecord file = t.record(c.name);
    t.runtime.EraseFile(file);
    EXPECT_EQ(t.runtime.io_result(), c.code) << c.name;
  }
  EXPECT_FALSE(t.test.exists("GONE.TXT"));
  EXPECT_TRUE(t.test.exists("STAYS.TXT"));
}

TEST_P(SharedContract, RenameMovesTheFileAndTheRecordFollowsAsFarAsItHolds) {
  t.test.write_file("A.DAT", "abc");
  FileRecord file = t.record("A.DAT");
  // 80 characters of ".\" in front keep the name valid for DOS but too long for the record.
  std::string new_name;
  // 40 times two characters and the five of B.DAT make 85, of which the record keeps the first 79.
  for (int i = 0; i < 40; ++i) new_name += ".\\";
  new_name += "B.DAT";
  t.runtime.RenameFile(file, LString(new_name));
  ASSERT_EQ(t.runtime.io_result(), 0);
  EXPECT_EQ(t.test.read_file("B.DAT"), "abc");
  EXPECT_EQ(std::string(runtime::record_name(file.name)), new_name.substr(0, 79));

  // A new record is needed, because the cut name in the first one no longer leads to B.DAT.
  FileRecord renamed = t.record("B.DAT");
  t.runtime.RenameFile(renamed, LString("C.DAT"));
  EXPECT_EQ(std::string(runtime::record_name(renamed.name)), "C.DAT");
  // This finds the file only if the rename before it stored C.DAT in the record.
  t.runtime.RenameFile(renamed, LString("D.DAT"));  // the record follows the file
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_EQ(t.test.read_file("D.DAT"), "abc");

  // A failure leaves the record's name alone.
  FileRecord missing = t.record("MISSING.DAT");
  t.runtime.RenameFile(missing, LString("OTHER.DAT"));
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::file_not_found));
  EXPECT_EQ(std::string(runtime::record_name(missing.name)), "MISSING.DAT");
}

TEST_P(SharedContract, CloseClosesOnlyOpenRecordsAboveTheStandardHandles) {
  FileRecord closed = t.record("X.DAT");
  t.runtime.CloseFile(closed);
  EXPECT_EQ(t.runtime.io_result(), runtime::error_not_open);
  EXPECT_EQ(closed.mode, runtime::mode_closed);

  // Handles 0 to 4 are the standard devices of DOS. Their records become closed, but no DOS call
  // is made, so the program keeps its console.
  for (uint16_t handle = 0; handle <= 4; ++handle) {
    FileRecord standard = t.record("");
    standard.handle = handle;
    standard.mode = runtime::mode_inout;
    t.runtime.CloseFile(standard);
    EXPECT_EQ(t.runtime.io_result(), 0);
    EXPECT_EQ(standard.mode, runtime::mode_closed);
  }
  EXPECT_TRUE(t.take_calls().empty());

  // A failed close still closes the record, and a close keeps a code already pending.
  FileRecord stale = t.record("X.DAT");
  // No file is open under 55, so DOS refuses the close.
  stale.handle = 55;
  stale.mode = runtime::mode_inout;
  t.runtime.CloseFile(stale);
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::invalid_handle));
  EXPECT_EQ(stale.mode, runtime::mode_closed);
  t.test.write_file("OPEN.TXT", "x");
  FileRecord open = opened("OPEN.TXT");
  t.runtime.set_io_result(42);
  t.runtime.CloseFile(open);
  EXPECT_EQ(t.runtime.io_result(), 42);
  EXPECT_EQ(open.mode, runtime::mode_closed);
}

TEST_P(SharedContract, AttributesOfAMissingFileAre0WithFileNotFound) {
  FileRecord file = t.record("MISSING.DAT");
  // Starts with all bits set, so a 0 afterwards was written by the call.
  uint16_t attributes = 0xFFFF;
  t.runtime.GetFileAttr(file, attributes);
  EXPECT_EQ(attributes, 0);
  EXPECT_EQ(t.runtime.dos_error, code_of(DosError::file_not_found));
  FileRecord in_missing_directory = t.record("NODIR\\X.DAT");
  t.runtime.SetFileAttr(in_missing_directory, 0x20);
  EXPECT_EQ(t.runtime.dos_error, code_of(DosError::path_not_found));
  // The attribute operations report in dos_error alone, even when they fail.
  EXPECT_EQ(t.runtime.io_result(), 0);
}

TEST_P(SharedContract, ArchiveOnAReadOnlyFileClearsReadOnly) {
  t.test.write_file("A.DAT", "abc");
  FileRecord file = t.record("A.DAT");
  // 21h is archive (20h) with read-only (01h). Setting 20h later replaces the whole value and so
  // drops the read-only bit.
  t.runtime.SetFileAttr(file, 0x21);
  uint16_t attributes = 0;
  t.runtime.GetFileAttr(file, attributes);
  EXPECT_EQ(attributes, 0x21);
  t.runtime.SetFileAttr(file, 0x20);
  EXPECT_EQ(t.runtime.dos_error, 0);
  t.runtime.GetFileAttr(file, attributes);
  EXPECT_EQ(attributes, 0x20);
  // This open would be refused if the file were still read-only.
  t.runtime.ResetFile(file, 1);  // read and write
  EXPECT_EQ(t.runtime.io_result(), 0);
  t.runtime.CloseFile(file);
}

TEST_P(SharedContract, TimeStampsOfAnOpenFileGoWithTheDateInTheHighWord) {
  t.test.write_file("A.DAT", "abc");
  FileRecord file = opened("A.DAT");
  t.runtime.SetFileTime(file, packed_stamp);
  EXPECT_EQ(t.runtime.dos_error, 0);
  uint32_t time = 0;
  t.runtime.GetFileTime(file, time);
  EXPECT_EQ(t.runtime.dos_error, 0);
  EXPECT_EQ(time, packed_stamp);
  t.runtime.CloseFile(file);
  // Read from the host after the close, so a stamp that the close replaced with the current time
  // would show.
  EXPECT_EQ(host_time(t.test.host("A.DAT")), stamp_time());

  t.runtime.GetFileTime(file, time);  // the handle is closed now
  EXPECT_EQ(t.runtime.dos_error, code_of(DosError::invalid_handle));
  // The variable still held the stamp from the successful call, so a failure must clear it.
  EXPECT_EQ(time, 0u);
  EXPECT_EQ(t.runtime.io_result(), 0);
}

TEST_P(SharedContract, SuccessClearsAStaleDosErrorAndLeavesIoResult) {
  t.test.write_file("A.DAT", "abc");
  FileRecord file = opened("A.DAT");
  uint16_t attributes = 0;
  uint32_t time = 0;
  const std::vector<std::function<void()>> operations = {
      [&] { t.runtime.GetFileAttr(file, attributes); },
      [&] { t.runtime.SetFileAttr(file, 0x20); },
      [&] { t.runtime.GetFileTime(file, time); },
      [&] { t.runtime.SetFileTime(file, packed_stamp); },
  };
  for (size_t i = 0; i < operations.size(); ++i) {
    t.runtime.dos_error = code_of(DosError::file_not_found);
    t.runtime.set_io_result(7);
    operations[i]();
    EXPECT_EQ(t.runtime.dos_error, 0) << i;
    // pending_io_result() looks at the code without clearing it, unlike io_result().
    EXPECT_EQ(t.runtime.pending_io_result(), 7) << i;
  }
  t.runtime.CloseFile(file);
}

TEST_P(SharedContract, MakeChangeAndRemoveADirectory) {
  t.runtime.MakeDir("SUB");
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(t.test.host("SUB")));
  // DOS reports a directory that already exists as access denied.
  t.runtime.MakeDir("SUB");
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::access_denied));
  t.runtime.ChangeDir("SUB");
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_EQ(current(), "C:\\SUB");
  EXPECT_EQ(current(3), "C:\\SUB");
  // Leaves SUB before removing it, since DOS does not remove the current directory.
  t.runtime.ChangeDir("..");
  EXPECT_EQ(current(), "C:\\");
  t.runtime.RemoveDir("SUB");
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_FALSE(t.test.exists("SUB"));
  t.runtime.RemoveDir("SUB");
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::path_not_found));
}

TEST_P(SharedContract, GetDirGivesAtMostTheCapacityAndLeavesTheTextOnAFailure) {
  t.test.make_directory("SUB");
  t.runtime.ChangeDir("SUB");
  // The full answer C:\SUB has six characters; a capacity of 4 keeps C:\S, and a capacity of 0
  // gives an empty text without an error.
  EXPECT_EQ(current(0, 4), "C:\\S");
  EXPECT_EQ(current(0, 0), "");
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_EQ(current(5), "unchanged");  // E: is no drive
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::invalid_drive));
}

TEST_P(SharedContract, ChangeDirWithADrive) {
  t.test.make_directory("SUB");
  struct Case {
    const char* name;
    uint16_t io_result;
    bool changes_directory;  // the change-directory service is called
  };
  // A drive alone selects the drive, in either letter case, and never reaches the directory
  // service. Q: fails with 15, invalid drive. C:NONE does reach the service, which answers 3, path
  // not found.
  for (const Case c : {Case{"C:", 0, false}, Case{"c:", 0, false}, Case{"Q:", 15, false},
                       Case{"c:\\SUB", 0, true}, Case{"C:NONE", 3, true}}) {
    SCOPED_TRACE(c.name);
    t.take_calls();
    t.runtime.ChangeDir(c.name);
    EXPECT_EQ(t.runtime.io_result(), c.io_result);
    const auto functions = t.take_functions();
    // The bool counts as 0 or 1, so the service must be called exactly once or not at all.
    EXPECT_EQ(std::count(functions.begin(), functions.end(), GetParam().change_dir),
              c.changes_directory);
    EXPECT_EQ(current(), c.changes_directory && c.io_result == 0 ? "C:\\SUB" : "C:\\");
    // Back to the root for the next case; reading io_result() clears whatever code is left.
    t.runtime.ChangeDir("\\");
    t.runtime.io_result();
  }
}

TEST_P(SharedContract, OpeningAMissingTextFileGivesFileNotFoundAndCreatesNothing) {
  // An append needs an existing file just as a reset does. Both must put the record back to closed
  // when the open fails.
  for (const auto open : {&runtime::Runtime::ResetText, &runtime::Runtime::AppendText}) {
    TextRecord file;
    t.runtime.AssignTextFile(file, "MISSING.TXT");
    (t.runtime.*open)(file);
    EXPECT_EQ(t.runtime.io_result(), code_of(DosError::file_not_found));
    EXPECT_EQ(file.mode, runtime::mode_closed);
    EXPECT_FALSE(t.test.exists("MISSING.TXT"));
  }
}

// A program that writes over a text file, reads it back line by line, appends to it and
// reads it again.
TEST_P(SharedContract, TextFileWriteReadAppendAndReadAgain) {
  const char* name = GetParam().text_name;
  t.test.write_file(name, "old contents that the rewrite drops");
  runtime::Runtime& rt = t.runtime;
  TextRecord file;
  rt.AssignTextFile(file, name);
  rt.RewriteText(file);
  rt.WriteLineText(file, "first line");
  // No line end follows here, so this text and the 150 characters after it form one line of 157.
  // That is more than the 128 bytes of the buffer, so both the writing and the reading back cross
  // a buffer boundary within a line.
  rt.WriteText(file, "second ");
  rt.WriteLineText(file, std::string(150, 's'));
  rt.CloseText(file);
  ASSERT_EQ(rt.io_result(), 0);

  // Opens and closes the same record each time, so it also shows that a closed record can be
  // opened again without a new assign.
  const auto read_all = [&] {
    std::vector<std::string> lines;
    rt.ResetText(file);
    while (!rt.EofText(file)) lines.push_back(rt.ReadLineText(file).str());
    rt.CloseText(file);
    return lines;
  };
  const std::vector<std::string> written = {"first line", "second " + std::string(150, 's')};
  EXPECT_EQ(read_all(), written);

  rt.AppendText(file);
  // The append leaves the record in the output mode, so that the write statements accept it.
  EXPECT_EQ(file.mode, runtime::mode_output);
  rt.WriteLineText(file, "appended");
  rt.CloseText(file);
  std::vector<std::string> appended = written;
  appended.push_back("appended");
  EXPECT_EQ(read_all(), appended);
  EXPECT_EQ(rt.io_result(), 0);
  // Checks the raw bytes: each line ends in CR LF, nothing follows the last one, and the old
  // contents are gone.
  EXPECT_EQ(t.test.read_file(name),
            "first line\r\nsecond " + std::string(150, 's') + "\r\nappended\r\n");
}

// A buffer of the caller's that holds more than one DOS call can move goes out in pieces;
// an empty one calls nothing, since a write of no bytes would cut the file short.
TEST_P(SharedContract, ATextBufferGoesOutInPiecesAndAnEmptyOneCallsNothing) {
  const char* name = GetParam().text_name;
  const std::string text(65000, 'x');
  std::vector<uint8_t> buffer(text.size());
  TextRecord file;
  t.runtime.AssignTextFile(file, name);
  // The buffer is set after the assign, which would put back the record's own, and before the
  // open. It must live until the file is closed.
  file.buffer_ptr = buffer.data();
  file.buffer_size = static_cast<uint16_t>(buffer.size());
  t.runtime.RewriteText(file);
  // Drops the calls of the open, so that only those of the writing are counted.
  t.take_calls();
  t.runtime.WriteText(file, text);
  t.runtime.FlushText(file);
  t.runtime.CloseText(file);
  EXPECT_EQ(t.runtime.io_result(), 0);
  std::vector<uint16_t> counts;
  for (const platform::InterruptRecord& call : t.take_calls()) {
    if (call.before.ah() == 0x40) counts.push_back(call.before.cx);
  }
  // FC00h is 64512, which leaves 488 of the 65000 bytes for the second piece. The close finds an
  // empty buffer; a write of 0 bytes from it would appear here as a third count.
  EXPECT_EQ(counts, (std::vector<uint16_t>{0xFC00, 65000 - 0xFC00}));
  const std::string written = t.test.read_file(name);
  EXPECT_EQ(written.size(), text.size());
  // Compared as a bool, so a failure does not print 65000 characters.
  EXPECT_TRUE(written == text);
}

// Runs each test of the suite once per version.
INSTANTIATE_TEST_SUITE_P(BothVersions, SharedContract, ::testing::Values(short_names, long_names),
                         [](const ::testing::TestParamInfo<Version>& version) {
                           // The name becomes part of the test's name, where googletest accepts
                           // only letters, digits and underscores, so a Version name may hold no
                           // spaces.
                           return std::string(version.param.name);
                         });

}  // namespace
}  // namespace shared_contract_test
}  // namespace longname
