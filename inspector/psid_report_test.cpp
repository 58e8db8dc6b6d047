// The header read from the open file field by field, on the runtime's own file operations:
// each field from its offset with exactly the bytes it shows, and the bytes beyond the end
// of a short file as zeros.
#include "inspector/psid_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/machine.h"
#include "runtime/console_access.h"
#include "runtime/runtime.h"
#include "testing/psid_image.h"
#include "testing/test_machine.h"

namespace inspector {
namespace psid_report_test {
namespace {

class HeaderReading : public ::testing::Test {
 protected:
  // Opens the file as the program does, then reads its header with only the reading's
  // INT 21h calls recorded.
  PsidHeader read(const Bytes& file) {
    pc.write_file("TUNE.SID", std::string(file.begin(), file.end()));
    Session session(rt, console);
    session.sid_filename = "TUNE.SID";
    PsidHeader header;
    bool read_to_the_end = false;
    const int code = pc.machine().run([&] {
      OpenPsidFile(session);
      pc.recorder().clear();
      pc.recorder().start();
      header = read_header(session);
      read_to_the_end = true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(read_to_the_end) << "the reading ended the program";
    return header;
  }

  // The offset of each seek and the count of the read that follows it, in order.
  std::vector<std::pair<uint32_t, uint16_t>> reads() {
    std::vector<platform::machine::Registers> calls;
    for (const platform::InterruptRecord& call : pc.recorder().records()) {
      if (call.interrupt == 0x21) calls.push_back(call.before);
    }
    EXPECT_EQ(calls.size() % 2, 0u);
    std::vector<std::pair<uint32_t, uint16_t>> pairs;
    for (size_t i = 0; i + 1 < calls.size(); i += 2) {
      EXPECT_EQ(calls[i].ax, 0x4200) << "call " << i;
      EXPECT_EQ(calls[i + 1].ah(), 0x3F) << "call " << i + 1;
      pairs.push_back({uint32_t{calls[i].cx} << 16 | calls[i].dx, calls[i + 1].cx});
    }
    return pairs;
  }

  platform::TestMachine pc;
  runtime::Runtime rt{pc.machine()};
  runtime::ConsoleAccess console{pc.console()};
};

Bytes bytes(std::span<const uint8_t> field) { return Bytes(field.begin(), field.end()); }

// "PSID", then a byte of its own at every offset, so that a field read from anywhere but
// its own offset shows.
Bytes distinct_bytes(size_t size) {
  Bytes file = bytes_of("PSID");
  for (size_t offset = file.size(); offset < size; ++offset) file.push_back(static_cast<uint8_t>(offset + 100));
  return file;
}

// A file of 118 bytes ends with the last byte the report reads.
TEST_F(HeaderReading, EachFieldIsReadAtItsOffsetWithExactlyItsBytes) {
  const Bytes file = distinct_bytes(118);
  const PsidHeader header = read(file);
  const auto at = [&file](size_t offset, size_t count) {
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(offset),
                 file.begin() + static_cast<std::ptrdiff_t>(offset + count));
  };
  EXPECT_EQ(header.number(Field::header_version), file[5]);
  EXPECT_EQ(header.number(Field::data_offset), file[7]);
  EXPECT_EQ(bytes(header.field(Field::load_address)), at(8, 2));
  EXPECT_EQ(bytes(header.field(Field::init_address)), at(10, 2));
  EXPECT_EQ(bytes(header.field(Field::play_address)), at(12, 2));
  EXPECT_EQ(header.number(Field::number_of_tunes), file[15]);
  EXPECT_EQ(header.number(Field::default_tune), file[17]);
  EXPECT_EQ(bytes(header.field(Field::speed)), at(18, 4));
  EXPECT_EQ(bytes(header.field(Field::music_title)), at(22, 30));
  EXPECT_EQ(bytes(header.field(Field::music_author)), at(54, 30));
  EXPECT_EQ(bytes(header.field(Field::copyright_comments)), at(86, 32));
  const std::vector<std::pair<uint32_t, uint16_t>> expected = {
      {5, 1}, {7, 1}, {8, 2}, {10, 2}, {12, 2}, {15, 1}, {17, 1}, {18, 4}, {22, 30}, {54, 30}, {86, 32},
  };
  EXPECT_EQ(reads(), expected);
}

// A short read is the end of the file, not an error: every field is still read, and what
// lies beyond the end is 0.
TEST_F(HeaderReading, BytesBeyondTheEndOfAShortFileAreZero) {
  const Bytes file = distinct_bytes(20);
  const PsidHeader header = read(file);
  EXPECT_EQ(header.number(Field::header_version), file[5]);
  EXPECT_EQ(header.number(Field::number_of_tunes), file[15]);
  EXPECT_EQ(header.number(Field::default_tune), file[17]);
  EXPECT_EQ(bytes(header.field(Field::speed)), (Bytes{file[18], file[19], 0, 0}));
  EXPECT_EQ(bytes(header.field(Field::music_title)), Bytes(30, 0));
  EXPECT_EQ(bytes(header.field(Field::copyright_comments)), Bytes(32, 0));
  EXPECT_EQ(reads().size(), std::size(header_fields));

  const PsidHeader identifier_only = read(bytes_of("PSID"));
  EXPECT_EQ(identifier_only.bytes, PsidHeader{}.bytes);
}

}  // namespace
}  // namespace psid_report_test
}  // namespace inspector
