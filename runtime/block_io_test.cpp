// Seek, block read, block write and size in records on an open file.
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "platform/dos/dos_error.h"
#include "testing/runtime_fixture.h"

namespace runtime {
namespace block_io_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

class BlockIo : public RuntimeFixture {
 protected:
  // Opens a file that must already be there. The result is checked here, so that a failed open is
  // not mistaken for a failure of the operation under test.
  FileRecord opened(const std::string& name, uint16_t record_size) {
    FileRecord file;
    rt.AssignFile(file, LString(name));
    rt.ResetFile(file, record_size);
    EXPECT_EQ(rt.io_result(), 0);
    return file;
  }
};

TEST_F(BlockIo, AShortReadGivesShortReadAndTheRecordsThatCame) {
  write_file("A.DAT", "abc");
  FileRecord file = opened("A.DAT", 1);
  std::array<uint8_t, 4> buffer{};
  // The file ends after 3 of the 4 bytes asked for, and the last byte of the buffer keeps its
  // zero.
  EXPECT_EQ(rt.BlockRead(file, buffer, 4), 3);
  EXPECT_EQ(rt.io_result(), error_short_read);
  EXPECT_EQ(buffer, (std::array<uint8_t, 4>{'a', 'b', 'c', 0}));
  // A record read in part is not counted.
  FileRecord pairs = opened("A.DAT", 2);
  // Two records of 2 bytes are asked for and 3 bytes come: 3 / 2 gives one whole record.
  EXPECT_EQ(rt.BlockRead(pairs, buffer, 2), 1);
  EXPECT_EQ(rt.io_result(), error_short_read);
}

TEST_F(BlockIo, SeekAndWriteChangeOneByte) {
  write_file("A.DAT", std::string(20, '.'));
  FileRecord file = opened("A.DAT", 1);
  // With records of one byte the record number is the byte offset, so the write replaces the byte
  // at 17 and the size stays 20.
  rt.Seek(file, 17);
  const std::array<uint8_t, 1> byte{'X'};
  EXPECT_EQ(rt.BlockWrite(file, byte, 1), 1);
  EXPECT_EQ(rt.FileSize(file), 20);
  rt.CloseFile(file);
  EXPECT_EQ(rt.io_result(), 0);
  EXPECT_EQ(read_file("A.DAT"), std::string(17, '.') + "X..");
}

TEST_F(BlockIo, FileSizeCountsWholeRecordsAndKeepsThePosition) {
  write_file("A.DAT", "0123456789");
  FileRecord file = opened("A.DAT", 4);
  rt.Seek(file, 1);
  // 10 bytes hold two whole records of 4; the last 2 bytes are not counted. Measuring moves the
  // pointer to the end and then back to 4, where the seek to record 1 had put it, so the read
  // below gets bytes 4 to 7.
  EXPECT_EQ(rt.FileSize(file), 2);
  std::array<uint8_t, 4> record{};
  EXPECT_EQ(rt.BlockRead(file, record, 1), 1);
  EXPECT_EQ(record, (std::array<uint8_t, 4>{'4', '5', '6', '7'}));
  EXPECT_EQ(rt.io_result(), 0);
}

TEST_F(BlockIo, ARecordThatIsNotOpenIsRefusedAsNotOpen) {
  FileRecord file;
  rt.AssignFile(file, "A.DAT");
  std::array<uint8_t, 4> buffer{};
  // Each operation checks the file's mode before it calls DOS, so the count of int 21h calls must
  // be the same at the end.
  const uint32_t calls = pc.faults().int21_calls();
  rt.Seek(file, 1);
  EXPECT_EQ(rt.io_result(), error_not_open);
  EXPECT_EQ(rt.BlockRead(file, buffer, 1), 0);
  EXPECT_EQ(rt.io_result(), error_not_open);
  EXPECT_EQ(rt.BlockWrite(file, buffer, 1), 0);
  EXPECT_EQ(rt.io_result(), error_not_open);
  EXPECT_EQ(rt.FileSize(file), 0);
  EXPECT_EQ(rt.io_result(), error_not_open);
  EXPECT_EQ(pc.faults().int21_calls(), calls);
}

// A buffer too small for the count moves the whole records it holds, never more.
TEST_F(BlockIo, ABufferSmallerThanTheCountMovesWhatFits) {
  write_file("A.DAT", "abcdefgh");
  FileRecord file = opened("A.DAT", 2);
  std::vector<uint8_t> buffer(5, 0);
  // 5 / 2 lets two records fit, so 4 bytes are read and the fifth stays 0. The result is a short
  // read although the file holds all four records, because fewer records moved than were asked
  // for.
  EXPECT_EQ(rt.BlockRead(file, buffer, 4), 2);
  EXPECT_EQ(rt.io_result(), error_short_read);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string("abcd") + '\0');
}

TEST_F(BlockIo, TransfersLargerThanTheTransferAreaRoundTrip) {
  FileRecord file;
  rt.AssignFile(file, "BIG.DAT");
  rt.RewriteFile(file, 2);
  std::vector<uint8_t> out(100000);
  std::iota(out.begin(), out.end(), uint8_t{0});
  // 50000 records of 2 bytes are 100000 bytes, more than the 16-bit byte count of one DOS call can
  // express, so the transfer has to go in several pieces. The byte pattern repeats every 256
  // bytes, so a piece put at an offset wrong by anything but a multiple of 256 shows up in the
  // comparison.
  EXPECT_EQ(rt.BlockWrite(file, out, 50000), 50000);
  rt.Seek(file, 0);
  std::vector<uint8_t> in(out.size());
  EXPECT_EQ(rt.BlockRead(file, in, 50000), 50000);
  EXPECT_EQ(rt.io_result(), 0);
  EXPECT_EQ(in, out);
}

TEST_F(BlockIo, AShortWriteGivesShortWriteAndAFailureItsCode) {
  FileRecord file;
  rt.AssignFile(file, "A.DAT");
  rt.RewriteFile(file, 2);
  const std::array<uint8_t, 6> bytes{1, 2, 3, 4, 5, 6};
  // The write of 6 bytes stops after 3, which is one whole record and a half; the rest is not
  // tried again.
  shorten_next(0x4000, 3);
  EXPECT_EQ(rt.BlockWrite(file, bytes, 3), 1);
  EXPECT_EQ(rt.io_result(), error_short_write);
  // The code of a failed call wins over the short-write code, although fewer records than asked
  // for were written here too.
  fail_next(0x4000, code_of(DosError::write_fault));
  EXPECT_EQ(rt.BlockWrite(file, bytes, 3), 0);
  EXPECT_EQ(rt.io_result(), code_of(DosError::write_fault));
}

// DOS cuts a file short on a write of no bytes; a block write of no records writes nothing.
TEST_F(BlockIo, AWriteOfNoRecordsLeavesTheFileAlone) {
  write_file("A.DAT", "abc");
  FileRecord file = opened("A.DAT", 1);
  // With a total of 0 bytes the transfer loop is never entered, so DOS gets no write call, and 0
  // records of 0 is not a short write.
  EXPECT_EQ(rt.BlockWrite(file, {}, 0), 0);
  rt.CloseFile(file);
  EXPECT_EQ(rt.io_result(), 0);
  EXPECT_EQ(read_file("A.DAT"), "abc");
}

}  // namespace
}  // namespace block_io_test
}  // namespace runtime
