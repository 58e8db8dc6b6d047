// The directory the machine was started in: relative names reach it while its path still
// names it, and fail with 3 once it has been removed or another stands in its place; no
// relative name ever reaches another directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/pc/test_machine.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class StartDirectory : public ::testing::Test {
 protected:
  StartDirectory() { t.write_file("start/x.sid", "started here"); }

  // A machine whose current directory of C: is the host's `start`, or none when empty.
  std::unique_ptr<Machine> started_in(const std::string& working_directory) {
    MachineConfig config = t.config();
    config.working_directory = working_directory;
    return std::make_unique<Machine>(config, t.console());
  }
  Registers call(Machine& machine, uint16_t ax, const std::string& name, Registers regs = {}) {
    machine.memory().write_string(transfer_area::first_name, name);
    regs.ax = ax;
    // The name's area starts at offset 0, so DS:DX and DS:SI both point at it unless a
    // call uses DX for something else (the action of 716Ch).
    static_assert(transfer_area::first_name.offset == 0);
    regs.ds = regs.es = transfer_area::segment;
    machine.int21(regs);
    return regs;
  }
  Registers open(Machine& machine, const std::string& name) {
    Registers regs;
    regs.bx = 0x12;
    regs.dx = 1;
    return call(machine, 0x716C, name, regs);
  }

  TestMachine t;
};

TEST_F(StartDirectory, RelativeNamesReachOnlyTheDirectoryStartedIn) {
  struct Row {
    const char* what;
    void (*change)(const fs::path& root);
    bool relative_opens;
  };
  const Row rows[] = {
      {"left alone", [](const fs::path&) {}, true},
      {"removed", [](const fs::path& root) { fs::remove_all(root / "start"); }, false},
      {"moved away", [](const fs::path& root) { fs::rename(root / "start", root / "moved"); }, false},
      {"another in its place",
       [](const fs::path& root) {
         fs::rename(root / "start", root / "moved");
         fs::create_directory(root / "start");
         std::ofstream(root / "start/x.sid") << "another";
       },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(t.host("start"));
    fs::remove_all(t.host("moved"));
    t.write_file("start/x.sid", "started here");
    std::unique_ptr<Machine> machine = started_in(t.host("start"));
    row.change(t.root());
    const Registers relative = open(*machine, "x.sid");
    EXPECT_EQ(relative.carry(), !row.relative_opens);
    if (!row.relative_opens) {
      EXPECT_EQ(relative.ax, 3);
    }
    EXPECT_EQ(call(*machine, 0x7147, "").carry(), !row.relative_opens);
    // A name that says where it is still reaches what it names.
    EXPECT_EQ(open(*machine, "C:\\start\\x.sid").carry(), !fs::exists(t.host("start/x.sid")));
  }
}

TEST_F(StartDirectory, WithoutOneEveryRelativeNameFails) {
  std::unique_ptr<Machine> machine = started_in("");
  t.write_file("x.sid", "at the root");
  EXPECT_EQ(open(*machine, "x.sid").ax, 3);
  EXPECT_EQ(open(*machine, "start\\x.sid").ax, 3);
  EXPECT_TRUE(call(*machine, 0x4300, "x.sid").carry());
  EXPECT_TRUE(call(*machine, 0x4700, "").carry());
  EXPECT_FALSE(open(*machine, "\\x.sid").carry());
  // Once the program has chosen a current directory, relative names work again.
  EXPECT_FALSE(call(*machine, 0x3B00, "C:\\start").carry());
  EXPECT_FALSE(open(*machine, "x.sid").carry());
}

}  // namespace
}  // namespace platform
