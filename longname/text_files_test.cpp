// The layer's text driver as the runtime's text statements use it: the opens with their
// access and sharing, the buffer transfers, the standard handles and the fall-back when the
// create-or-open service is missing.
#include "longname/text_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dos_error.h"
#include "runtime/runtime.h"
#include "testing/layer_fixture.h"
#include "testing/test_machine.h"

namespace longname {
namespace text_files_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

using platform::InterruptFault;
using platform::InterruptFaultKind;
using platform::InterruptRecord;
using platform::TestMachineOptions;
using runtime::TextRecord;

// The layer on a test machine, with the recorded calls of one function picked out.
struct Program : LayerOnMachine {
  using LayerOnMachine::LayerOnMachine;

  // The INT 21h calls recorded so far whose AX, under the mask, is the function.
  std::vector<InterruptRecord> calls(uint16_t function, uint16_t mask = 0xFFFF) {
    std::vector<InterruptRecord> found;
    for (const InterruptRecord& r : test.recorder().records()) {
      if (r.interrupt == 0x21 && (r.before.ax & mask) == function) found.push_back(r);
    }
    return found;
  }
  std::vector<InterruptRecord> writes() { return calls(0x4000, 0xFF00); }
};

// Reset opens read only and denies writing, rewrite and append open write only and deny
// reading; the caller's other file_mode bits ride along, and file_mode is put back.
TEST(TextOpen, OpensWithTheAccessAndSharingOfEachStatementAndPutsFileModeBack) {
  struct Case {
    uint8_t file_mode;
    void (runtime::Runtime::*open)(TextRecord&);
    uint16_t bx, dx, mode;
  };
  const Case cases[] = {
      {0x02, &runtime::Runtime::ResetText, 0x20, 0x01, runtime::mode_input},
      {0x02, &runtime::Runtime::RewriteText, 0x31, 0x10, runtime::mode_output},
      {0x02, &runtime::Runtime::AppendText, 0x31, 0x01, runtime::mode_output},
      {0x42, &runtime::Runtime::ResetText, 0x20, 0x01, runtime::mode_input},
      {0x40, &runtime::Runtime::RewriteText, 0x31, 0x10, runtime::mode_output},
      {0x82, &runtime::Runtime::ResetText, 0xA0, 0x01, runtime::mode_input},
      {0x80, &runtime::Runtime::AppendText, 0xB1, 0x01, runtime::mode_output},
  };
  for (const Case& c : cases) {
    Program p;
    p.test.write_file("Long Text File.txt", "old\r\n");
    p.runtime.file_mode = c.file_mode;
    TextRecord file;
    p.runtime.AssignTextFile(file, "Long Text File.txt");
    (p.runtime.*c.open)(file);
    const auto opens = p.calls(0x716C);
    ASSERT_EQ(opens.size(), 1u) << int{c.file_mode};
    EXPECT_EQ(opens[0].before.bx, c.bx) << int{c.file_mode};
    EXPECT_EQ(opens[0].before.dx, c.dx) << int{c.file_mode};
    EXPECT_EQ(opens[0].ds_si, "Long Text File.txt");
    EXPECT_EQ(p.runtime.io_result(), 0);
    EXPECT_EQ(file.mode, c.mode);
    EXPECT_EQ(p.runtime.file_mode, c.file_mode);
    p.runtime.CloseText(file);
  }
}

TEST(TextOpen, FailedOpensLeaveTheRecordClosedAndCreateNothing) {
  Program p;
  p.test.write_file("Locked File.txt", "keep");
  p.test.make_read_only("Locked File.txt");
  struct Case {
    const char* name;
    void (runtime::Runtime::*open)(TextRecord&);
    uint16_t code;
    size_t opens;  // calls of the create-or-open service
  };
  const Case cases[] = {
      {"Missing File.txt", &runtime::Runtime::ResetText, code_of(DosError::file_not_found), 1},
      {"Missing File.txt", &runtime::Runtime::AppendText, code_of(DosError::file_not_found), 1},
      // The erase step may not delete it, so the create meets an existing file.
      {"Locked File.txt", &runtime::Runtime::RewriteText, code_of(DosError::access_denied), 1},
      // The erase step finds no directory, and no create is tried.
      {"No Such Dir\\New File.txt", &runtime::Runtime::RewriteText, code_of(DosError::path_not_found), 0},
  };
  for (const Case& c : cases) {
    TextRecord file;
    p.runtime.AssignTextFile(file, c.name);
    p.test.recorder().clear();
    (p.runtime.*c.open)(file);
    EXPECT_EQ(p.runtime.io_result(), c.code) << c.name;
    EXPECT_EQ(file.mode, runtime::mode_closed) << c.name;
    EXPECT_EQ(p.runtime.file_mode, 2) << c.name;
    EXPECT_EQ(p.calls(0x716C).size(), c.opens) << c.name;
  }
  EXPECT_FALSE(p.test.exists("Missing File.txt"));
  EXPECT_EQ(p.test.read_file("Locked File.txt"), "keep");
}

// After one erase on a drive without long names the erase step is short and cannot see a
// long name; the text rewrite must still replace the file.
TEST(TextOpen, RewriteAfterTheEraseWentShortReplacesALongNamedFile) {
  Program p(LayerOnMachine::erase_short_options());
  p.make_erase_short();

  p.test.write_file("Long Text File.txt", "old line\r\n");
  TextRecord file;
  p.runtime.AssignTextFile(file, "Long Text File.txt");
  p.runtime.RewriteText(file);
  EXPECT_EQ(p.runtime.io_result(), 0);
  EXPECT_EQ(file.mode, runtime::mode_output);
  p.runtime.WriteLineText(file, "new");
  p.runtime.CloseText(file);
  EXPECT_EQ(p.runtime.io_result(), 0);
  EXPECT_EQ(p.test.read_file("Long Text File.txt"), "new\r\n");
}

TEST(TextWrite, EmptiesAFullBufferAndTheRestOnClose) {
  Program p;
  TextRecord file;
  p.runtime.AssignTextFile(file, "Three Buffers.txt");
  p.runtime.RewriteText(file);
  const std::string text(300, 'x');
  p.runtime.WriteText(file, text);
  p.runtime.CloseText(file);
  std::vector<uint16_t> counts;
  for (const InterruptRecord& w : p.writes()) counts.push_back(w.before.cx);
  EXPECT_EQ(counts, (std::vector<uint16_t>{128, 128, 44}));
  EXPECT_EQ(p.runtime.io_result(), 0);
  EXPECT_EQ(p.test.read_file("Three Buffers.txt"), text);
  EXPECT_EQ(p.calls(0x3E00, 0xFF00).size(), 1u);
}

// A full disk shows as a short count: an error for a file, not for a device.
TEST(TextWrite, AShortCountIsAnErrorForAFileOnly) {
  struct Case {
    const char* name;
    uint16_t code;
  };
  for (const Case& c : {Case{"Full Disk.txt", runtime::error_short_write}, Case{"", 0}}) {
    Program p;
    TextRecord file;
    p.runtime.AssignTextFile(file, c.name);
    p.runtime.RewriteText(file);
    InterruptFault short_write;
    short_write.ax = 0x4000;
    short_write.kind = InterruptFaultKind::short_count;
    short_write.count = 10;
    p.test.faults().arm(short_write);
    p.runtime.WriteText(file, std::string(200, 'y'));
    EXPECT_EQ(p.runtime.io_result(), c.code) << c.name;
    p.runtime.CloseText(file);
  }
}

TEST(TextOpen, AnUnnamedRecordWritesToStandardOutputAfterEveryStatementAndClosesNothing) {
  Program p;
  TextRecord out;
  p.runtime.AssignTextFile(out, "");
  p.runtime.RewriteText(out);
  EXPECT_EQ(p.runtime.io_result(), 0);
  EXPECT_EQ(out.handle, 1);
  EXPECT_EQ(out.mode, runtime::mode_output);
  ASSERT_EQ(p.calls(0x4400).size(), 1u);
  EXPECT_EQ(p.calls(0x4400)[0].before.bx, 1);

  p.runtime.WriteText(out, "ab");
  ASSERT_EQ(p.writes().size(), 1u);
  p.runtime.WriteLineText(out, "cd");
  const auto writes = p.writes();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].before.bx, 1);
  EXPECT_EQ(writes[0].before.cx, 2);
  EXPECT_EQ(writes[1].before.bx, 1);
  EXPECT_EQ(writes[1].before.cx, 4);
  p.runtime.CloseText(out);
  EXPECT_EQ(p.runtime.io_result(), 0);
  EXPECT_TRUE(p.calls(0x3E00, 0xFF00).empty());
  EXPECT_EQ(out.mode, runtime::mode_closed);
  EXPECT_EQ(p.test.console().screen().row_text(0).substr(0, 4), "abcd");
  EXPECT_EQ(p.test.console().screen().cursor_row(), 1);
}

TEST(TextOpen, AnUnnamedRecordForWritingReportsAFailedDeviceQuery) {
  Program p;
  p.fault(0x4400, InterruptFaultKind::fail, code_of(DosError::invalid_handle), 1);
  TextRecord out;
  p.runtime.AssignTextFile(out, "");
  p.runtime.RewriteText(out);
  EXPECT_EQ(p.runtime.io_result(), code_of(DosError::invalid_handle));
  EXPECT_EQ(out.mode, runtime::mode_closed);
}

// The first buffer ends right behind the first line; its refill fails. The failure leaves
// nothing of the old buffer to read, so the next read line asks DOS again.
TEST(TextRead, AFailedReadLeavesNothingToRead) {
  Program p;
  const std::string first(126, 'a');
  p.test.write_file("Long Text File.txt", first + "\r\nsecond\r\n");
  TextRecord file;
  p.runtime.AssignTextFile(file, "Long Text File.txt");
  p.runtime.ResetText(file);
  EXPECT_EQ(p.runtime.ReadLineText(file).str(), first);
  p.fault(0x3F00, InterruptFaultKind::fail, code_of(DosError::read_fault), 1);
  EXPECT_EQ(p.runtime.ReadLineText(file).str(), "");
  EXPECT_EQ(p.runtime.io_result(), code_of(DosError::read_fault));
  EXPECT_EQ(p.runtime.ReadLineText(file).str(), "second");
  EXPECT_EQ(p.runtime.io_result(), 0);
  p.runtime.CloseText(file);
}

TEST(TextOpen, AnUnnamedRecordReadsStandardInput) {
  TestMachineOptions options;
  options.keys = "first line\r";
  Program p(options);
  TextRecord in;
  p.runtime.AssignTextFile(in, "");
  p.runtime.ResetText(in);
  EXPECT_EQ(p.runtime.ReadLineText(in).str(), "first line");
  EXPECT_EQ(p.runtime.io_result(), 0);
  const auto reads = p.calls(0x3F00, 0xFF00);
  ASSERT_FALSE(reads.empty());
  EXPECT_EQ(reads[0].before.bx, 0);
  EXPECT_EQ(reads[0].before.cx, 128);
  EXPECT_TRUE(p.calls(0x716C).empty());
}

TEST(TextOpen, AppendGoesOnBehindTheLastByte) {
  Program p;
  p.test.write_file("Log File.txt", "one\r\n\x1A");
  TextRecord file;
  p.runtime.AssignTextFile(file, "Log File.txt");
  p.runtime.AppendText(file);
  p.runtime.WriteLineText(file, "two");
  p.runtime.CloseText(file);
  EXPECT_EQ(p.runtime.io_result(), 0);
  // The content is not looked at: a Ctrl-Z at the end stays in front of the new text.
  EXPECT_EQ(p.test.read_file("Log File.txt"), "one\r\n\x1Atwo\r\n");
}

TEST(TextOpen, AFailedSeekOfAppendClosesTheHandleItOpened) {
  Program p;
  p.test.write_file("Log File.txt", "one\r\n");
  TextRecord file;
  p.runtime.AssignTextFile(file, "Log File.txt");
  p.fault(0x4202, InterruptFaultKind::fail, code_of(DosError::invalid_handle), 1);
  p.runtime.AppendText(file);
  EXPECT_EQ(p.runtime.io_result(), code_of(DosError::invalid_handle));
  EXPECT_EQ(file.mode, runtime::mode_closed);
  const auto closes = p.calls(0x3E00, 0xFF00);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].before.bx, file.handle);
  EXPECT_FALSE(closes[0].after.carry());
}

// The first named open that meets a missing service opens its file the short-name way and
// switches slot 8 back: that record keeps the layer's driver, the next one bound gets the
// runtime's own.
TEST(TextOpen, WithoutTheServiceOpensTheShortWayAndLaterRecordsGetTheRuntimesDriver) {
  Program p;
  p.fault(0x716C);
  TextRecord first;
  p.runtime.AssignTextFile(first, "NOTES.TXT");
  p.runtime.RewriteText(first);
  EXPECT_EQ(p.runtime.io_result(), 0);
  EXPECT_EQ(first.mode, runtime::mode_output);
  EXPECT_EQ(p.runtime.file_mode, 2);
  EXPECT_FALSE(p.layer.redirect.runs_long_version(runtime::slot::assign_text_file));
  p.runtime.WriteLineText(first, "one");
  p.runtime.CloseText(first);
  p.runtime.AppendText(first);
  p.runtime.WriteLineText(first, "two");
  p.runtime.CloseText(first);
  p.runtime.ResetText(first);
  EXPECT_EQ(p.runtime.ReadLineText(first).str(), "one");
  EXPECT_EQ(p.runtime.ReadLineText(first).str(), "two");
  EXPECT_TRUE(p.runtime.EofText(first));
  p.runtime.CloseText(first);
  EXPECT_EQ(p.runtime.io_result(), 0);
  // The record kept the layer's open, which asked the service each time, and then opened
  // with the access that the statement prepared.
  EXPECT_EQ(p.calls(0x716C).size(), 3u);
  ASSERT_EQ(p.calls(0x3C00, 0xFF00).size(), 1u);
  EXPECT_EQ(p.calls(0x3C00, 0xFF00)[0].before.ax, 0x3C01);
  EXPECT_EQ(p.calls(0x3D01).size(), 1u);
  EXPECT_EQ(p.calls(0x4202).size(), 1u);
  EXPECT_EQ(p.calls(0x3D00).size(), 1u);

  p.test.recorder().clear();
  TextRecord second;
  p.runtime.AssignTextFile(second, "OTHER.TXT");
  p.runtime.RewriteText(second);
  p.runtime.WriteLineText(second, "three");
  p.runtime.CloseText(second);
  EXPECT_EQ(p.runtime.io_result(), 0);
  EXPECT_TRUE(p.calls(0x716C).empty());
  EXPECT_TRUE(p.calls(0x7141).empty());
  EXPECT_EQ(p.test.read_file("OTHER.TXT"), "three\r\n");
}

}  // namespace
}  // namespace text_files_test
}  // namespace longname
