// The runtime's own make, remove, change and current directory, with drive changes.
#include <algorithm>
#include <filesystem>
#include <string>

#include "runtime/runtime_fixture.h"

namespace runtime {
namespace {

class ShortDirectories : public RuntimeFixture {
 protected:
  std::string current(uint8_t drive = 0, uint16_t capacity = 255) {
    // The seed text shows whether GetDir wrote a result or left it alone after a failure.
    LString dir("unchanged");
    rt.GetDir(drive, dir, capacity);
    return dir.str();
  }
};

TEST_F(ShortDirectories, MakeChangeAndRemove) {
  rt.MakeDir("SUB");
  EXPECT_TRUE(std::filesystem::is_directory(host("SUB")));
  rt.MakeDir("SUB");
  EXPECT_EQ(rt.io_result(), 5);
  rt.ChangeDir("SUB");
  EXPECT_EQ(current(), "C:\\SUB");
  // Drive 3 is C, since 0 means the current drive and 1 is A.
  EXPECT_EQ(current(3), "C:\\SUB");
  // DOS does not remove the current directory, so the test has to leave SUB first.
  rt.ChangeDir("..");
  EXPECT_EQ(current(), "C:\\");
  rt.RemoveDir("SUB");
  // A code stays pending until read, so this also covers the ChangeDir and GetDir calls above.
  EXPECT_EQ(rt.io_result(), 0);
  EXPECT_FALSE(std::filesystem::exists(host("SUB")));
  rt.RemoveDir("SUB");
  EXPECT_EQ(rt.io_result(), 3);
}

TEST_F(ShortDirectories, GetDirGivesAtMostTheCapacity) {
  std::filesystem::create_directories(host("SUB"));
  rt.ChangeDir("SUB");
  // The drive, colon and backslash count towards the capacity, leaving room for one letter of SUB.
  EXPECT_EQ(current(0, 4), "C:\\S");
  EXPECT_EQ(current(0, 0), "");
}

TEST_F(ShortDirectories, GetDirOfADriveThatDoesNotExistLeavesTheTextAlone) {
  EXPECT_EQ(current(5), "unchanged");
  EXPECT_EQ(rt.io_result(), 15);
}

TEST_F(ShortDirectories, ChangeDirWithADrive) {
  std::filesystem::create_directories(host("SUB"));
  struct Case {
    const char* name;
    uint16_t io_result;
    bool changes_directory;  // 3Bh is called
  };
  // A bare drive returns before 3Bh, even when selecting it failed: Q is drive 16, the current
  // drive stays 2, and the mismatch gives 15. C:NONE selects its drive, then fails in 3Bh with 3.
  for (const Case c : {Case{"C:", 0, false}, Case{"c:", 0, false}, Case{"Q:", 15, false},
                       Case{"c:\\SUB", 0, true}, Case{"C:NONE", 3, true}}) {
    machine.clear_recorded();
    machine.start_recording();
    rt.ChangeDir(c.name);
    // Stopped before current() runs, so only ChangeDir's own calls are counted.
    machine.stop_recording();
    EXPECT_EQ(rt.io_result(), c.io_result) << c.name;
    const auto functions = recorded_functions();
    EXPECT_EQ(std::count(functions.begin(), functions.end(), 0x3B), c.changes_directory)
        << c.name;
    EXPECT_EQ(current(), c.changes_directory && c.io_result == 0 ? "C:\\SUB" : "C:\\") << c.name;
    // Back to the root, where the next case expects to start.
    rt.ChangeDir("\\");
  }
}

}  // namespace
}  // namespace runtime
