// A handle writes only to the file that its name still names: what the host does to the
// name between the open and the first write, through the INT 21h functions.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "testing/faulty_calls.h"
#include "testing/stamp_fixture.h"
#include "testing/test_machine.h"

namespace platform::dos {
namespace handle_functions_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* original = "original bytes";
constexpr const char* replacement = "other bytes";

// How the handle that writes was had.
enum class Opening { open, create, open_again, through_link };

// What the host does to the name meanwhile.
enum class Meanwhile { nothing, replaced, removed, renamed_away, link_retargeted };

struct Row {
  const char* what;
  Opening opening;
  Meanwhile meanwhile;
  bool written;  // false: refused, access denied
};

const Row rows[] = {
    {"nothing happened", Opening::open, Meanwhile::nothing, true},
    {"replaced by a rename", Opening::open, Meanwhile::replaced, false},
    {"removed", Opening::open, Meanwhile::removed, false},
    {"renamed away", Opening::open, Meanwhile::renamed_away, false},
    {"created, nothing happened", Opening::create, Meanwhile::nothing, true},
    {"created, then replaced", Opening::create, Meanwhile::replaced, false},
    {"opened again, nothing happened", Opening::open_again, Meanwhile::nothing, true},
    {"opened again, then replaced", Opening::open_again, Meanwhile::replaced, false},
    {"through a link, nothing happened", Opening::through_link, Meanwhile::nothing, true},
    {"through a link, its file replaced", Opening::through_link, Meanwhile::replaced, false},
    {"through a link, the link retargeted", Opening::through_link, Meanwhile::link_retargeted, false},
};

uint16_t open_handle(TestMachine& t, Opening opening) {
  if (opening == Opening::open_again) t.call(0x3D02, "TUNE.SID");
  const uint16_t ax = opening == Opening::create ? 0x3C00 : 0x3D02;
  return t.call(ax, opening == Opening::through_link ? "LINK.SID" : "TUNE.SID").ax;
}

void change_meanwhile(const TestMachine& t, Meanwhile meanwhile) {
  switch (meanwhile) {
    case Meanwhile::nothing: break;
    case Meanwhile::replaced: fs::rename(t.host("NEW.SID"), t.host("TUNE.SID")); break;
    case Meanwhile::removed: fs::remove(t.host("TUNE.SID")); break;
    case Meanwhile::renamed_away: fs::rename(t.host("TUNE.SID"), t.host("MOVED.SID")); break;
    case Meanwhile::link_retargeted:
      fs::remove(t.host("LINK.SID"));
      fs::create_symlink("NEW.SID", t.host("LINK.SID"));
      break;
  }
}

// The bytes of an open file, whatever name it has now or none.
std::string bytes_of(int fd) {
  std::string bytes(64, '\0');
  const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
  bytes.resize(static_cast<size_t>(std::max<ssize_t>(n, 0)));
  return bytes;
}

machine::Registers write_one(TestMachine& t, uint16_t handle, char byte) {
  t.memory().write8(machine::transfer_area::data, static_cast<uint8_t>(byte));
  return t.call(0x4000, Regs().bx(handle).cx(1).dx(machine::transfer_area::data.offset));
}

TEST(HandleFunctions, FirstWriteGoesOnlyToTheFileItsNameStillNames) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TestMachine t;
    if (row.opening != Opening::create) t.write_file("TUNE.SID", original);
    t.write_file("NEW.SID", replacement);
    fs::create_symlink("TUNE.SID", t.host("LINK.SID"));
    const uint16_t handle = open_handle(t, row.opening);
    const int opened = ::open(t.host("TUNE.SID").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    const std::string before = bytes_of(opened);
    change_meanwhile(t, row.meanwhile);

    const Answer one_byte = uint16_t{1};
    EXPECT_EQ(Answer::of(write_one(t, handle, 'X')), row.written ? one_byte : DosError::access_denied);
    EXPECT_EQ(bytes_of(opened), row.written ? "X" + before.substr(std::min<size_t>(1, before.size())) : before);
    EXPECT_EQ(t.read_file(row.meanwhile == Meanwhile::replaced ? "TUNE.SID" : "NEW.SID"), replacement);
    EXPECT_FALSE(t.call(0x3E00, Regs().bx(handle)).carry());
    ::close(opened);
  }
}

TestMachineOptions with_calls(host::FaultyCalls& calls) {
  TestMachineOptions options;
  options.host_calls = &calls;
  return options;
}

// A test machine whose host calls are recorded, and can be failed.
struct RecordingMachine {
  host::FaultyCalls calls;
  TestMachine t{with_calls(calls)};
};

// How many of the recorded host calls are `call`, on `path` when one is given.
long count_of(const host::FaultyCalls& calls, host::HostCall call, const fs::path& path = {}) {
  return std::count_if(calls.recorded().begin(), calls.recorded().end(), [&](const host::HostCallRecord& made) {
    return made.call == call && (path.empty() || made.path == path.native());
  });
}

// The name is asked once, before the first write; the writes after it do not ask again.
TEST(HandleFunctions, OnlyTheFirstWriteAsksAfterTheName) {
  RecordingMachine recording;
  auto& [calls, t] = recording;
  t.write_file("TUNE.SID", original);
  const uint16_t handle = t.call(0x3D02, "TUNE.SID").ax;
  const auto stats_of_the_name = [&] { return count_of(calls, host::HostCall::stat, t.host("TUNE.SID")); };
  const auto before = stats_of_the_name();
  EXPECT_EQ(write_one(t, handle, 'X').ax, 1);
  EXPECT_EQ(stats_of_the_name(), before + 1);
  EXPECT_EQ(write_one(t, handle, 'Y').ax, 1);
  EXPECT_EQ(stats_of_the_name(), before + 1);
  t.call(0x3E00, Regs().bx(handle));
  EXPECT_EQ(t.read_file("TUNE.SID"), "XYiginal bytes");
}

std::string read_at(TestMachine& t, uint16_t handle, uint16_t offset, uint16_t count) {
  t.call(0x4200, Regs().bx(handle).cx(0).dx(offset));
  const uint16_t got = t.call(0x3F00, Regs().bx(handle).cx(count).dx(machine::transfer_area::data.offset)).ax;
  std::string bytes(got, '\0');
  for (uint16_t i = 0; i < got; ++i) bytes[i] = static_cast<char>(t.memory().read8(machine::transfer_area::data + i));
  return bytes;
}

// Small reads with only seeks between them are answered from one read of the host, as DOS
// answers them from its buffers; any other call between them, such as a write through this
// handle or another, is followed by a read of the host, which sees what was written. A
// read larger than the buffer goes to the host whole.
TEST(HandleFunctions, SmallReadsComeFromOneReadOfTheHostUntilAnotherCallComesBetween) {
  struct ReadRow {
    const char* what;
    char write_through;  // 0: none; 's': this handle, 'o': another handle
    uint16_t second_offset, second_count;
    const char* second;
    long host_reads;  // of the second read
  };
  const std::string content = "PSID" + std::string(1020, 'a');
  const ReadRow read_rows[] = {
      {"a seek between", 0, 100, 4, "aaaa", 0},
      {"the same bytes again", 0, 0, 4, "PSID", 0},
      {"a write through this handle between", 's', 0, 4, "XSID", 1},
      {"a write through another handle between", 'o', 0, 4, "XSID", 1},
      {"beyond the bytes the first read fetched", 0, 600, 4, "aaaa", 1},
      {"larger than the buffer", 0, 0, 1000, nullptr, 1},
  };
  for (const ReadRow& row : read_rows) {
    SCOPED_TRACE(row.what);
    RecordingMachine recording;
    auto& [calls, t] = recording;
    t.write_file("TUNE.SID", content);
    const uint16_t handle = t.call(0x3D02, "TUNE.SID").ax;
    const auto host_reads = [&] { return count_of(calls, host::HostCall::pread); };
    EXPECT_EQ(read_at(t, handle, 0, 4), "PSID");
    EXPECT_EQ(read_at(t, handle, 4, 2), "aa");
    if (row.write_through != 0) {
      const uint16_t writer = row.write_through == 's' ? handle : t.call(0x3D02, "TUNE.SID").ax;
      t.call(0x4200, Regs().bx(writer).cx(0).dx(0));
      ASSERT_EQ(write_one(t, writer, 'X').ax, 1);
    }
    const long before = host_reads();
    const std::string second = read_at(t, handle, row.second_offset, row.second_count);
    EXPECT_EQ(second, row.second ? std::string(row.second) : content.substr(0, row.second_count));
    EXPECT_EQ(host_reads() - before, row.host_reads);
  }
}

// DOS stamps a file that was written with the time of its close, not of its last write: here
// the write falls at 14:37:41 and the close at 14:37:42.1, across a two-second step. A stamp
// set through the handle (5701h) after the write wins; a file that was not written keeps
// its stamp. A clock that cannot be read leaves the stamp the host gave the last write.
TEST(HandleFunctions, AWrittenFileTakesTheTimeOfItsClose) {
  const std::time_t close_time = longname::stamp_time();
  const std::time_t write_time = close_time - 1;
  constexpr uint16_t write_clock = (14 << 11) | (37 << 5) | (40 / 2);
  constexpr uint16_t set_date = ((2001 - 1980) << 9) | (1 << 5) | 1, set_clock = 12 << 11;
  struct StampRow {
    const char* what;
    const char* steps;  // w: a write of one byte, s: 5701h
    bool clock_fails;
    uint16_t time, date;  // what 5700h gives after the close
  };
  const StampRow stamp_rows[] = {
      {"written", "w", false, longname::stamp_clock, longname::stamp_date},
      {"written, then stamped", "ws", false, set_clock, set_date},
      {"not written", "", false, write_clock, longname::stamp_date},
      {"written, the clock unreadable: the write's stamp stays", "w", true, write_clock, longname::stamp_date},
  };
  for (const StampRow& row : stamp_rows) {
    SCOPED_TRACE(row.what);
    RecordingMachine recording;
    auto& [calls, t] = recording;
    calls.set_clock({close_time, 100'000'000});
    if (row.clock_fails) {
      host::HostCallFault unreadable;
      unreadable.call = host::HostCall::now;
      calls.inject(unreadable);
    }
    t.write_file("TUNE.SID", original);
    longname::set_host_time(t.host("TUNE.SID"), write_time);
    const uint16_t handle = t.call(0x3D02, "TUNE.SID").ax;
    for (const char* step = row.steps; *step != '\0'; ++step) {
      if (*step == 'w') {
        ASSERT_EQ(write_one(t, handle, 'X').ax, 1);
        longname::set_host_time(t.host("TUNE.SID"), write_time);  // as the host stamps the write
      } else {
        ASSERT_FALSE(t.call(0x5701, Regs().bx(handle).cx(set_clock).dx(set_date)).carry());
      }
    }
    EXPECT_EQ(error_of(t.call(0x3E00, Regs().bx(handle))), std::nullopt);
    const uint16_t again = t.call(0x3D00, "TUNE.SID").ax;
    const machine::Registers stamp = t.call(0x5700, Regs().bx(again));
    EXPECT_EQ(error_of(stamp), std::nullopt);
    EXPECT_EQ(stamp.cx, row.time);
    EXPECT_EQ(stamp.dx, row.date);
  }
}

}  // namespace
}  // namespace handle_functions_test
}  // namespace platform::dos
