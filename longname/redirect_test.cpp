/*
 * Checks which version of a routed operation runs after start-up, after a slot is installed by
 * hand, and after a service turns out to be unsupported. The tests build the layer on a simulated
 * machine, run file operations through the runtime and read the recorded DOS calls. Function
 * numbers 71xxh there mark the long-name version, and the classic numbers the short-name one.
 */
#include "longname/redirect.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/dos/dos_error.h"
#include "testing/layer_fixture.h"

namespace longname {
namespace redirect_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

namespace slot = runtime::slot;
using platform::TestMachineOptions;

// Compares whole rows with spaces, so a single stray character makes it false. It shows that
// start-up never reached the message install_slot writes for a bad number.
bool screen_is_blank(const platform::console::Screen& screen) {
  for (int r = 0; r < platform::console::Screen::rows; ++r) {
    if (screen.row_text(r) != std::string(platform::console::Screen::columns, ' ')) return false;
  }
  return true;
}

TEST(Installation, OnlyForWindows0395To7FFF) {
  // The edges follow from the signed comparison: 7FFFh is the largest positive word, while 8000h
  // reads as -32768 and FFFFh as -1, both below 0395h.
  const struct {
    std::optional<uint16_t> version;
    bool installed;
    uint16_t ax = 0;  // what comes back in AX with the version
  } cases[] = {
      {std::nullopt, false}, {0x0394, false}, {0x0395, true}, {0x0400, true},
      {0x7FFF, true},        {0x8000, false}, {0xFFFF, false},
      // A version in BX counts only with AX = 0.
      {0x0400, false, 0x160A},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version ? std::to_string(*c.version) + " AX " + std::to_string(c.ax) : "no answer");
    TestMachineOptions options;
    options.windows_version = c.version;
    options.windows_answer = c.ax;
    LayerOnMachine t(options);
    t.test.write_file("TUNE.SID", "x");

    // One version query decides for the whole table, so start-up raises a single interrupt
    // whatever the answer.
    ASSERT_EQ(t.startup.size(), 1u);
    EXPECT_EQ(t.startup[0].interrupt, 0x2F);
    EXPECT_EQ(t.startup[0].before.ax, 0x160A);
    for (uint8_t n = 0; n < slot::count; ++n) EXPECT_EQ(t.layer.redirect.runs_long_version(n), c.installed);
    EXPECT_EQ(t.layer.redirect.lfn_conversions, c.installed ? 0x00FF : 0);
    // The command tail's address is expected in every case, installed or not.
    EXPECT_EQ(t.layer.redirect.command_line, (platform::machine::FarPtr{platform::machine::psp_segment, 0x80}));
    EXPECT_TRUE(screen_is_blank(t.test.console().screen()));

    // The program's open reaches the version the slot holds.
    runtime::FileRecord file = t.record("TUNE.SID");
    t.runtime.ResetFile(file, 1);
    EXPECT_EQ(t.runtime.io_result(), 0);
    // AH tells the versions apart: 71h from the long-name open 716Ch, 3Dh from the classic one.
    EXPECT_EQ(t.take_calls().at(0).before.ah(), c.installed ? 0x71 : 0x3D);
  }
}

TEST(InstallSlot, EighteenChangesNothing) {
  TestMachineOptions options;
  options.windows_version = std::nullopt;
  LayerOnMachine t(options);
  t.test.write_file("TUNE.SID", "x");
  // 18 equals slot::count, one past the last slot, and returns before anything is copied or
  // halted. Without Windows all slots start short, so a wrongly installed one would show.
  t.layer.redirect.install_slot(18);
  for (uint8_t n = 0; n < slot::count; ++n) EXPECT_FALSE(t.layer.redirect.runs_long_version(n));
  runtime::FileRecord file = t.record("TUNE.SID");
  t.runtime.ResetFile(file, 1);
  EXPECT_EQ(t.take_calls().at(0).before.ah(), 0x3D);

  // Installing a single slot does not ask for the Windows version again, so it works here although
  // start-up installed nothing.
  t.layer.redirect.install_slot(slot::reset_file);
  EXPECT_TRUE(t.layer.redirect.runs_long_version(slot::reset_file));
  t.runtime.ResetFile(file, 1);
  EXPECT_EQ(t.take_calls().back().before.ax, 0x716C);
}

TEST(InstallSlot, AboveEighteenEndsTheProgram) {
  LayerOnMachine t;
  bool went_on = false;
  // The exit code 0 comes from Halt. went_on would turn true only if install_slot returned to its
  // caller.
  const int code = t.test.machine().run([&] {
    t.layer.redirect.install_slot(19);
    went_on = true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(went_on);
  const platform::console::Screen& screen = t.test.console().screen();
  // The message has six characters; the blank in the seventh column shows that nothing follows it.
  EXPECT_EQ(screen.row_text(0).substr(0, 7), "Uuups. ");
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 0);
}

// D: has no long names: its first erase meets the unsupported service.
TEST(RestoreSlot, KeepsTheSlotShortForEveryCallerOnEveryDrive) {
  TestMachineOptions options;
  options.extra_drives = {{'D', false}};
  LayerOnMachine t(options);
  runtime::FileRecord on_d = t.record("D:\\OLD.TXT");
  t.runtime.EraseFile(on_d);
  EXPECT_EQ(t.runtime.io_result(), code_of(DosError::file_not_found));  // the short-name erase's answer
  // The long-name erase is tried first; its unsupported answer restores the slot, and the
  // short-name erase then takes the same file record.
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x7141, 0x4100}));
  EXPECT_FALSE(t.layer.redirect.runs_long_version(slot::erase_file));

  runtime::FileRecord on_c = t.record("C:\\NEW.TXT");
  t.runtime.EraseFile(on_c);
  // C: does have long names, yet 7141h is not tried: the switch belongs to the slot, not to the
  // drive that caused it.
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x4100}));
  // The layer's own erase, inside the long-name rewrite, is short now too.
  t.runtime.RewriteFile(on_c, 1);
  // The erase inside the rewrite finds no file, and that failure must not remain as the rewrite's
  // result.
  EXPECT_EQ(t.runtime.io_result(), 0);
  EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x4100, 0x716C}));
  for (uint8_t n = 0; n < slot::count; ++n) {
    EXPECT_EQ(t.layer.redirect.runs_long_version(n), n != slot::erase_file) << int{n};
  }
}

TEST(RestoreSlot, AnotherFailureIsReportedAndSwitchesNothing) {
  LayerOnMachine t;
  runtime::FileRecord missing = t.record("missing.txt");
  // The second round matters: 7141h must again be the only call, which shows that file_not_found
  // went to the I/O result without restoring the slot.
  for (int i = 0; i < 2; ++i) {
    t.runtime.EraseFile(missing);
    EXPECT_EQ(t.runtime.io_result(), code_of(DosError::file_not_found));
    EXPECT_EQ(t.take_functions(), (std::vector<uint16_t>{0x7141}));
  }
  EXPECT_TRUE(t.layer.redirect.runs_long_version(slot::erase_file));
}

}  // namespace
}  // namespace redirect_test
}  // namespace longname
