/*
 * Runs the directory and drive calls through the runtime's own entry points on a test machine that
 * carries the long-name layer, so a call passes the routing table before any service sees it.
 * Afterwards the tests compare the I/O result, the directories that exist and the recorded INT 21h
 * calls with their registers and names. Taking the recorded calls also empties the record, so a
 * test drains its setup calls before it counts the ones it is about.
 */
#include "longname/directories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos_error.h"
#include "testing/layer_fixture.h"

namespace longname {
namespace directories_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

namespace slot = runtime::slot;
using platform::InterruptFaultKind;
using runtime::LString;

// A second drive has a current directory of its own, which lets a test tell a change of drive from
// a change of directory.
platform::TestMachineOptions with_drive_d() {
  platform::TestMachineOptions options;
  options.extra_drives.push_back({'D', true});
  return options;
}

struct DirectoriesTest : ::testing::Test {
  // The current directory of a drive (0 = current) as the long-name GetDir gives it.
  std::string current(uint8_t drive = 0) {
    LString result;
    // This raises INT 21h calls and clears the I/O result, so a test reads both before it asks for
    // the directory.
    t.runtime.GetDir(drive, result);
    return result.str();
  }

  LayerOnMachine t{with_drive_d()};
};

TEST_F(DirectoriesTest, MakeAndRemoveHandTheNameToTheServiceAndReportItsCode) {
  t.test.make_directory("Existing Dir");
  // The rows share one machine and depend on their order: the first makes the directory that the
  // fourth removes, so the fifth finds nothing and gets 3.
  const struct {
    bool make;
    const char* name;
    uint16_t function;
    uint16_t io_result;
    bool exists_after;
  } cases[] = {
      {true, "My Long Directory", 0x7139, 0, true},
      {true, "Existing Dir", 0x7139, 5, true},
      {true, "No Such Dir\\Inner", 0x7139, 3, false},
      {false, "My Long Directory", 0x713A, 0, false},
      {false, "My Long Directory", 0x713A, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.make ? "make " : "remove ") + c.name);
    t.runtime.set_io_result(99);  // cleared on entry
    if (c.make) {
      t.runtime.MakeDir(c.name);
    } else {
      t.runtime.RemoveDir(c.name);
    }
    EXPECT_EQ(t.runtime.io_result(), c.io_result);
    EXPECT_EQ(t.test.exists(c.name), c.exists_after);
    const auto calls = t.take_calls();
    // A second call here would mean that the short-name version had run as well.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].before.ax, c.function);
    EXPECT_EQ(calls[0].ds_dx, c.name);
  }
  // A failure other than unsupported leaves both slots on their long-name versions.
  EXPECT_TRUE(t.layer.redirect.runs_long_version(slot::make_dir));
  EXPECT_TRUE(t.layer.redirect.runs_long_version(slot::remove_dir));
}

TEST_F(DirectoriesTest, NameOf255CharactersReachesTheServiceWhole) {
  const std::string name(255, 'd');
  // Whether the make succeeds is not looked at; only the text that arrives at DS:DX counts.
  t.runtime.MakeDir(LString(name));
  const auto calls = t.take_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].ds_dx, name);
}

TEST(DirectoriesFallBack, UnsupportedMakeOrRemoveSwitchesOnlyItsOwnSlot) {
  const struct {
    bool make;
    uint16_t function;
    uint16_t short_function;
    uint8_t slot;
  } cases[] = {{true, 0x7139, 0x3900, slot::make_dir}, {false, 0x713A, 0x3A00, slot::remove_dir}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.make ? "make" : "remove");
    // Each row needs a fresh machine, because a slot that has fallen back stays on its short-name
    // version and would upset the slot check of the next row.
    LayerOnMachine t;
    if (!c.make) {
      t.test.make_directory("FIRST");
      t.test.make_directory("SECOND");
    }
    const auto make_or_remove = [&](const char* name) {
      if (c.make) {
        t.runtime.MakeDir(name);
      } else {
        t.runtime.RemoveDir(name);
      }
    };
    t.fault(c.function, InterruptFaultKind::unsupported, 0, 1);
    make_or_remove("FIRST");
    // The short-name version took the same call.
    EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{c.function, c.short_function}));
    EXPECT_EQ(t.runtime.io_result(), 0);
    EXPECT_EQ(t.test.exists("FIRST"), c.make);

    // This call goes straight to the short-name function, since the first one restored the slot.
    make_or_remove("SECOND");
    EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{c.short_function}));
    EXPECT_EQ(t.test.exists("SECOND"), c.make);
    for (uint8_t n = 0; n < slot::count; ++n) {
      // The expected value is false at the row's own slot and true at every other index, so a
      // fallback that touched a neighbour fails here.
      EXPECT_EQ(t.layer.redirect.runs_long_version(n), n != c.slot) << int{n};
    }
  }
}

TEST_F(DirectoriesTest, TwoCharacterChangeDirSelectsTheDriveAlone) {
  t.test.make_directory("Tunes");
  std::filesystem::create_directories(t.test.drive_root('D') / "Sub Dir");
  // The order matters: D: is left in Sub Dir first, then C: becomes current in Tunes.
  t.runtime.ChangeDir("D:\\Sub Dir");
  t.runtime.ChangeDir("C:\\Tunes");
  ASSERT_EQ(t.runtime.io_result(), 0);
  t.take_calls();

  // Either case of the letter names the same drive, and that drive keeps its directory.
  const struct {
    const char* name;
    // Function 0Eh counts drives from 0: 'd' is 64h, masked with DFh it is 44h, and less 41h that
    // gives 3. GetDir counts from 1, so its 3 means C:.
    uint8_t drive;
  } cases[] = {{"d:", 3}, {"C:", 2}, {"D:", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.runtime.ChangeDir(c.name);
    EXPECT_EQ(t.runtime.io_result(), 0);
    const auto calls = t.take_calls();
    // One call selects the drive and one asks which drive is current, to confirm it. A third would
    // be a change of directory, which a bare drive must not cause.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].before.ah(), 0x0E);
    EXPECT_EQ(calls[0].before.dl(), c.drive);
    EXPECT_EQ(calls[1].before.ah(), 0x19);
  }
  EXPECT_EQ(current(), "D:\\Sub Dir");
  EXPECT_EQ(current(3), "C:\\Tunes");
}

TEST_F(DirectoriesTest, ChangeDirOnAMissingDriveReports15UnlessTheServiceFailsToo) {
  t.runtime.ChangeDir("Q:");
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::invalid_drive));
  // Q asks for drive 16 while the current drive stays 2, so the selection counts as failed and the
  // two-character name returns before the service.
  for (const auto& call : t.take_calls()) EXPECT_NE(call.before.ax, 0x713B);

  // With a path behind the drive the service still runs, and its code is the one left.
  t.fault(0x713B, InterruptFaultKind::fail, code_of(DosError::path_not_found), 1);
  // The failed selection sets 15 first, and the service's own failure then replaces it with 3.
  t.runtime.ChangeDir("Q:\\Tunes");
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::path_not_found));
  const auto calls = t.take_calls();
  ASSERT_FALSE(calls.empty());
  // The drive calls come first, so the service call is the last one recorded.
  EXPECT_EQ(calls.back().before.ax, 0x713B);
  EXPECT_EQ(calls.back().ds_dx, "Q:\\Tunes");
  EXPECT_EQ(current(), "C:\\");
}

TEST_F(DirectoriesTest, ChangeDirEntersALongNamedDirectory) {
  t.test.make_directory("Long Dir Name/Inner One");
  t.runtime.set_io_result(99);  // cleared on entry
  t.runtime.ChangeDir("c:\\long dir name\\Inner One");
  EXPECT_EQ(t.runtime.io_result(), 0);
  // The name was typed partly in lower case, yet the answer shows the case the directory was made
  // with.
  EXPECT_EQ(current(), "C:\\Long Dir Name\\Inner One");
  t.runtime.ChangeDir("No Such Dir");
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::path_not_found));
  // An empty name goes to the service like any other, and its code is the result.
  t.take_calls();
  t.runtime.ChangeDir("");
  // Saved now, because current() below clears the I/O result.
  const uint16_t code = t.runtime.io_result();
  const auto calls = t.take_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].before.ax, 0x713B);
  EXPECT_EQ(calls[0].ds_dx, "");
  EXPECT_TRUE(calls[0].after.carry());
  // The code is compared with the AX the service left, so the test does not fix which error an
  // empty name gives.
  EXPECT_EQ(code, calls[0].after.ax);
  EXPECT_EQ(current(), "C:\\Long Dir Name\\Inner One");
}

TEST_F(DirectoriesTest, GetDirPutsTheDriveInFrontAndCutsAtTheCapacity) {
  t.test.make_directory("Long Dir Name");
  std::filesystem::create_directories(t.test.drive_root('D') / "Sub");
  t.runtime.ChangeDir("D:\\Sub");
  // C: is entered last so that it is the current drive, and drives 0 and 3 must then give the same
  // text.
  t.runtime.ChangeDir("C:\\Long Dir Name");
  t.take_calls();
  const struct {
    uint8_t drive;
    uint16_t capacity;
    const char* text;
  } cases[] = {
      {0, 255, "C:\\Long Dir Name"},
      {3, 255, "C:\\Long Dir Name"},
      {4, 255, "D:\\Sub"},
      {0, 5, "C:\\Lo"},
      {4, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.drive) + " " + std::to_string(c.capacity));
    // Old text in the result shows that it is really replaced: at capacity 0 it must become empty,
    // not stay as it was.
    LString result = "sentinel";
    t.runtime.set_io_result(99);
    t.runtime.GetDir(c.drive, result, c.capacity);
    EXPECT_EQ(t.runtime.io_result(), 0);
    EXPECT_EQ(result.str(), c.text);
    // The service is handed the drive as given.
    const auto calls = t.take_calls();
    // Drive 0 first raises a call for the current drive letter and the other rows do not, so only
    // the last call is compared.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().before.ax, 0x7147);
    EXPECT_EQ(calls.back().before.dl(), c.drive);
  }
  t.runtime.ChangeDir("\\");
  EXPECT_EQ(current(), "C:\\");
}

TEST_F(DirectoriesTest, DriveWithoutLongNamesHandsEachCallToTheShortVersion) {
  platform::TestMachineOptions options;
  // The refusal comes from the drive itself here, with no fault set up. The fixture's own machine
  // is not used.
  options.c_long_names = false;
  LayerOnMachine plain_c(options);
  plain_c.test.make_directory("TUNES");
  plain_c.runtime.ChangeDir("C:\\TUNES");
  EXPECT_EQ(plain_c.runtime.io_result(), 0);
  // The short-name version is handed the caller's capacity.
  LString result;
  // The capacity counts the drive prefix too: six characters of C:\TUNES are C:\TUN.
  plain_c.runtime.GetDir(0, result, 6);
  EXPECT_EQ(plain_c.runtime.io_result(), 0);
  EXPECT_EQ(result.str(), "C:\\TUN");
  EXPECT_FALSE(plain_c.layer.redirect.runs_long_version(slot::change_dir));
  EXPECT_FALSE(plain_c.layer.redirect.runs_long_version(slot::get_dir));
  // A slot falls back only when its own call is refused, and no make was asked for.
  EXPECT_TRUE(plain_c.layer.redirect.runs_long_version(slot::make_dir));
}

}  // namespace
}  // namespace directories_test
}  // namespace longname
