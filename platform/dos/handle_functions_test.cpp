// A handle writes only to the file that its name still names: what the host does to the
// name between the open and the first write, through the INT 21h functions.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "testing/faulty_calls.h"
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

// The name is asked once, before the first write; the writes after it do not ask again.
TEST(HandleFunctions, OnlyTheFirstWriteAsksAfterTheName) {
  host::FaultyCalls calls;
  TestMachineOptions options;
  options.host_calls = &calls;
  TestMachine t(options);
  t.write_file("TUNE.SID", original);
  const uint16_t handle = t.call(0x3D02, "TUNE.SID").ax;
  const auto stats_of_the_name = [&] {
    return std::count_if(calls.recorded().begin(), calls.recorded().end(), [&](const host::HostCallRecord& call) {
      return call.call == host::HostCall::stat && call.path == t.host("TUNE.SID").native();
    });
  };
  const auto before = stats_of_the_name();
  EXPECT_EQ(write_one(t, handle, 'X').ax, 1);
  EXPECT_EQ(stats_of_the_name(), before + 1);
  EXPECT_EQ(write_one(t, handle, 'Y').ax, 1);
  EXPECT_EQ(stats_of_the_name(), before + 1);
  t.call(0x3E00, Regs().bx(handle));
  EXPECT_EQ(t.read_file("TUNE.SID"), "XYiginal bytes");
}

}  // namespace
}  // namespace handle_functions_test
}  // namespace platform::dos
