// Long names with blanks on the command line: from a Linux shell the quoted name reaches
// Velko as one argument, while under plain DOS the same command tail splits at every blank.
#include <stdio.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/program.h"
#include "platform/console/screen.h"
#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/temporary_directory.h"
#include "testing/test_machine.h"

namespace app {
namespace quoted_arguments_test {
namespace {

namespace fs = std::filesystem;

// Runs the built binary through a real shell on copies of one three-tune file, so each test
// compares both the printed report and the file's bytes with the text kept in tune_. Each test
// gets a directory of its own, so a patched copy never reaches the next one. The plain DOS case
// below needs no shell and so stands outside this fixture.
class QuotedArguments : public ::testing::Test {
 protected:
  void SetUp() override {
    tune_ = app::testing::file_contents(fs::path(VELKO_SOURCE_DIR) / "samples" / "demo.sid");  // three tunes
    // An empty sample would make the byte comparisons meaningless, so the fatal assertion ends the
    // test before its body runs.
    ASSERT_FALSE(tune_.empty());
    std::ofstream(dir_.path() / "my tune.sid", std::ios::binary) << tune_;
    fs::create_directories(dir_.path() / "Long Dir Name");
    std::ofstream(dir_.path() / "Long Dir Name" / "another long name.sid", std::ios::binary) << tune_;
  }

  // Runs the binary from a shell in the directory with no input; the shell's quotes keep
  // each argument whole, as a user types them.
  std::string run_from_shell(const std::string& arguments) {
    // The single quotes hold blanks in the two paths together. With && a failed cd never starts
    // the binary, and the shell's nonzero status then fails the check after pclose.
    const std::string command = "cd '" + dir_.path().string() + "' && '" + VELKO_BINARY + "' " +
                                arguments + " </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
      ADD_FAILURE() << "no shell";
      return {};
    }
    std::string output;
    char buffer[4096];
    // Reads until the output ends, before pclose waits: a child blocked on a full pipe would never
    // exit. The count n is passed on, as the buffer has no terminating zero.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return output;
  }
  std::string file(const std::string& relative) const { return app::testing::file_contents(dir_.path() / relative); }

  const app::testing::TemporaryDirectory dir_;
  std::string tune_;
};

TEST_F(QuotedArguments, QuotedNameAndTuneReportAndPatchTheFile) {
  const std::string output = run_from_shell("\"my tune.sid\" 3");
  EXPECT_NE(output.find(" SID file name: my tune.sid\n"), std::string::npos) << output;
  EXPECT_NE(output.find(" Music title: Velko demo"), std::string::npos);
  EXPECT_NE(output.find(" Default tune was changed to #3! I'm sure it will sound better! :)\n"),
            std::string::npos);
  std::string expected = tune_;
  // Byte 17 is the low byte of the header's big-endian default tune, so tune 3 changes it alone;
  // comparing the whole text shows that every other byte stayed.
  expected[17] = 3;
  EXPECT_EQ(file("my tune.sid"), expected);
}

TEST_F(QuotedArguments, QuotedLongPathIsReportedAndTheTuneAskedFor) {
  const std::string output = run_from_shell("\"Long Dir Name/another long name.sid\"");
  EXPECT_NE(output.find(" SID file name: Long Dir Name/another long name.sid\n"), std::string::npos)
      << output;
  EXPECT_NE(output.find(" Number of tunes: 3\n"), std::string::npos);
  // The question meets the end of /dev/null at once, which counts as typing nothing: the run
  // cancels, still with exit code 0.
  EXPECT_NE(output.find(" Number of new default tune to set (type nothing to cancel): "),
            std::string::npos);
  EXPECT_NE(output.find(" No changes? Well, so be it. Bye!\n"), std::string::npos);
  EXPECT_EQ(file("Long Dir Name/another long name.sid"), tune_);
}

TEST(QuotedArgumentsUnderPlainDos, TheTailSplitsAtEveryBlankAndTheOpenFails) {
  platform::TestMachineOptions options = platform::TestMachineOptions::plain_dos();
  // The name is given here without quotes, yet the message expected below shows one: the tail
  // holds "my tune.sid" in quotes, and its first word up to the blank is "my with the opening
  // quote.
  options.arguments = {"my tune.sid", "3"};
  platform::TestMachine dos(options);
  const inspector::Bytes image = inspector::psid_image();
  const std::string tune(image.begin(), image.end());
  dos.write_file("my tune.sid", tune);

  EXPECT_EQ(run_velko(dos.machine()), 0);
  bool disk_error = false;
  for (int r = 0; r < platform::console::Screen::rows; ++r) {
    const std::string row = dos.console().screen().row_text(r);
    // Comparing with 0 wants the message at the row's very start. The doubled quote is the
    // message's own followed by the one that belongs to the name.
    disk_error |= row.find(" Oops, there was a disk error! File \"\"my\" may not exist!") == 0;
  }
  EXPECT_TRUE(disk_error);
  EXPECT_EQ(dos.read_file("my tune.sid"), tune);
}

}  // namespace
}  // namespace quoted_arguments_test
}  // namespace app
