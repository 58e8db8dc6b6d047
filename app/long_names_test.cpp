// Velko as a whole with the long-name layer: a long path typed at the prompt under Windows,
// the same file by its short alias under plain DOS, the fall-back when the machine does
// not support the extended open, and host names that code page 437 cannot show given to
// the built binary as arguments.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/temporary_directory.h"
#include "testing/test_machine.h"

namespace app {
namespace long_names_test {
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
    test.recorder().start();
    EXPECT_EQ(run_velko(test.machine()), 0);
  }
  bool screen_shows(const std::string& text) {
    for (int r = 0; r < platform::console::Screen::rows; ++r) {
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
    for (const auto& r : test.recorder().records()) {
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
  platform::InterruptFault unsupported;
  unsupported.ax = 0x716C;
  unsupported.ax_mask = 0xFFFF;
  unsupported.kind = platform::InterruptFaultKind::unsupported;
  unsupported.times = 0;
  velko.test.faults().arm(unsupported);
  velko.run();
  EXPECT_EQ(velko.default_tune(), 3);
  std::vector<uint16_t> opens;
  for (const auto& call : velko.dos_calls()) {
    if (call.before.ax == 0x716C || call.before.ah() == 0x3D) opens.push_back(call.before.ax);
  }
  EXPECT_EQ(opens, (std::vector<uint16_t>{0x716C, 0x3D02}));
}

namespace fs = std::filesystem;

// Host files whose names the code page cannot show as they are, each a copy of one header:
// "ø" and "–" are not in it, and ☺ (U+263A) and a raw 01h both are code 01h, which no long
// name holds.
class CodePageArguments : public ::testing::Test {
 protected:
  static constexpr const char* files[] = {"Søren – Tune.sid", "Long Dir/Søren – Tune.sid", "☺.sid", "\x01.sid"};

  void SetUp() override {
    const inspector::Bytes image = inspector::psid_image();
    image_.assign(image.begin(), image.end());
    fs::create_directories(dir_.path() / "Long Dir");
    for (const char* name : files) std::ofstream(dir_.path() / name, std::ios::binary) << image_;
  }

  // The built binary run in the directory with these arguments and no input; the arguments
  // reach it as they are, as from a shell's quotes.
  std::string run(const std::vector<std::string>& arguments) {
    const testing::Ended ended = testing::run_to_end(dir_.path(), arguments, "");
    EXPECT_TRUE(ended.status && WIFEXITED(*ended.status) && WEXITSTATUS(*ended.status) == 0)
        << (ended.status ? testing::describe(*ended.status) : "no end in time");
    return ended.output;
  }
  std::string contents(const std::string& name) const {
    return app::testing::file_contents(dir_.path() / name);
  }

  const app::testing::TemporaryDirectory dir_;
  std::string image_;
};

// Each argument reaches its own file and no other, and the report names the file as the
// command tail gave it.
TEST_F(CodePageArguments, AnArgumentTheCodePageCannotHoldChangesItsOwnFile) {
  struct Row {
    std::string argument;
    std::string changed;  // the host file
    std::string reported;
  };
  const std::string absolute_dir = "C:" + std::string(1, '\\') + dir_.path().relative_path().native();
  std::string reported_absolute = absolute_dir + "/Long Dir/S_REN_~1.SID";
  std::replace(reported_absolute.begin(), reported_absolute.end(), '/', '\\');
  const Row rows[] = {
      {"Søren – Tune.sid", "Søren – Tune.sid", "S_REN_~1.SID"},
      {"Long Dir/Søren – Tune.sid", "Long Dir/Søren – Tune.sid", "Long Dir\\S_REN_~1.SID"},
      {(dir_.path() / "Long Dir/Søren – Tune.sid").native(), "Long Dir/Søren – Tune.sid", reported_absolute},
      {"☺.sid", "☺.sid", "_~2.SID"},
      {"\x01.sid", "\x01.sid", "_~1.SID"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.argument);
    const std::string output = run({row.argument, "2"});
    EXPECT_NE(output.find(" SID file name: " + row.reported + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find(" Default tune was changed to #2! I'm sure it will sound better! :)\n"), std::string::npos);
    for (const char* name : files) {
      std::string expected = image_;
      if (name == row.changed) expected[17] = 2;
      EXPECT_EQ(contents(name), expected) << name;
      std::ofstream(dir_.path() / name, std::ios::binary) << image_;
    }
  }
}

// A name that no file has keeps the plain rule: "?" for what the code page lacks.
TEST_F(CodePageArguments, AMissingNameIsReportedAsTyped) {
  const std::string output = run({"Gone – Tune.sid", "2"});
  EXPECT_NE(output.find(" Oops, there was a disk error! File \"Gone ? Tune.sid\" may not exist!\n"),
            std::string::npos)
      << output;
  for (const char* name : files) EXPECT_EQ(contents(name), image_) << name;
}

}  // namespace
}  // namespace long_names_test
}  // namespace app
