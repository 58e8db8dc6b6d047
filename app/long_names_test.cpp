// Velko as a whole with the long-name layer: a long path typed at the prompt under Windows,
// the same file by its short alias under plain DOS, and the fall-back when the machine
// does not support the extended open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "inspector/velko_run_fixture.h"
#include "platform/test_machine.h"

namespace app {
namespace {

using platform::TestMachine;
using platform::TestMachineOptions;

constexpr const char* directory = "My Long Directory Name";
constexpr const char* file_name = "Velko Test Tune With Blanks And In MiXeD Case 001.sid";
const std::string typed_path = std::string("C:\\") + directory + "\\" + file_name;
const std::string host_path = std::string(directory) + "/" + file_name;

struct LongNameRun {
  explicit LongNameRun(TestMachineOptions options) : test(std::move(options)) {
    const inspector::Bytes image = inspector::psid_image();
    test.write_file(host_path, std::string(image.begin(), image.end()));
    test.make_read_only(host_path);
  }
  // Runs Velko to its end on the machine with the recorder on.
  void run() {
    test.machine().start_recording();
    EXPECT_EQ(run_velko(test.machine()), 0);
  }
  bool screen_shows(const std::string& text) {
    for (int r = 0; r < platform::Screen::rows; ++r) {
      if (test.console().screen().row_text(r).find(text) != std::string::npos) return true;
    }
    return false;
  }
  uint8_t default_tune() const { return static_cast<uint8_t>(test.read_file(host_path).at(17)); }
  // The attributes of the file afterwards, by its long name (7143h) or its short one (4300h).
  uint16_t attributes(uint16_t function, const std::string& dos_name) {
    return test.call(function, dos_name).cx;
  }
  std::vector<platform::InterruptRecord> dos_calls() {
    std::vector<platform::InterruptRecord> calls;
    for (const auto& r : test.machine().recorded()) {
      if (r.interrupt == 0x21) calls.push_back(r);
    }
    return calls;
  }

  TestMachine test;
};

TestMachineOptions typing(std::string keys, TestMachineOptions options = {}) {
  options.keys = std::move(keys);
  return options;
}

TEST(LongNames, ALongPathTypedAtThePromptIsReportedPatchedAndClosed) {
  ASSERT_EQ(typed_path.size(), 79u);
  LongNameRun velko(typing(typed_path + "\r3\r"));
  velko.run();
  EXPECT_TRUE(velko.screen_shows(" Music title: Test title"));
  EXPECT_TRUE(velko.screen_shows(" Default tune was changed to #3"));
  EXPECT_EQ(velko.default_tune(), 3);
  EXPECT_EQ(velko.attributes(0x7143, typed_path), 0x20);  // read-only came out archive-only

  uint16_t handle = 0;
  bool closed = false;
  for (const auto& call : velko.dos_calls()) {
    if (call.before.ax == 0x716C && !call.after.carry()) {
      EXPECT_EQ(call.ds_si, typed_path);
      EXPECT_EQ(call.before.bx, 0x12);
      handle = call.after.ax;
    }
    if (call.before.ah() == 0x3E && handle != 0 && call.before.bx == handle) closed = !call.after.carry();
  }
  EXPECT_NE(handle, 0);
  EXPECT_TRUE(closed);
}

TEST(LongNames, PlainDosReachesTheFileByItsShortAlias) {
  const std::string alias_path = "C:\\MYLONG~1\\VELKOT~1.SID";
  LongNameRun velko(typing(alias_path + "\r3\r", TestMachineOptions::plain_dos()));
  velko.run();
  EXPECT_TRUE(velko.screen_shows(" Default tune was changed to #3"));
  EXPECT_EQ(velko.default_tune(), 3);
  EXPECT_EQ(velko.attributes(0x4300, alias_path), 0x20);
  for (const auto& call : velko.dos_calls()) EXPECT_NE(call.before.ah(), 0x71) << call.before.ax;
}

TEST(LongNames, WithoutTheExtendedOpenTheFirstOpenFallsBackToTheShortOne) {
  LongNameRun velko(typing("C:\\MYLONG~1\\VELKOT~1.SID\r3\r"));
  platform::Fault unsupported;
  unsupported.ax = 0x716C;
  unsupported.ax_mask = 0xFFFF;
  unsupported.kind = platform::FaultKind::unsupported;
  unsupported.times = 0;
  velko.test.machine().inject(unsupported);
  velko.run();
  EXPECT_EQ(velko.default_tune(), 3);
  std::vector<uint16_t> opens;
  for (const auto& call : velko.dos_calls()) {
    if (call.before.ax == 0x716C || call.before.ah() == 0x3D) opens.push_back(call.before.ax);
  }
  EXPECT_EQ(opens, (std::vector<uint16_t>{0x716C, 0x3D02}));
}

}  // namespace
}  // namespace app
