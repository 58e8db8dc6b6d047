/*
 * Checks that host_machine() carries the fields of a HostProcess into the machine's configuration
 * beside its own fixed values, and that the configured handler ends the process with the code it
 * is given.
 */
#include <gtest/gtest.h>

#include "app/host_machine.h"

namespace app {
namespace host_machine_test {
namespace {

TEST(HostMachine, IsTheWholeHostAsDriveC) {
  HostProcess process;
  process.arguments = {"my tune.sid", "3"};
  process.working_directory = "/home/user/tunes";
  process.program_path = "/usr/bin/velko";

  const platform::machine::MachineConfig config = host_machine(process);

  ASSERT_EQ(config.drives.size(), 1u);
  EXPECT_EQ(config.drives[0].letter, 'C');
  EXPECT_EQ(config.drives[0].host_root, "/");
  EXPECT_EQ(config.working_directory, "/home/user/tunes");
  EXPECT_EQ(config.arguments, (std::vector<std::string>{"my tune.sid", "3"}));
  EXPECT_EQ(config.program_path(), "/usr/bin/velko");
  EXPECT_TRUE(config.long_names);
  EXPECT_EQ(config.windows_version, 0x0400);
}

// Velko's end is the process's: its exit code is the one that function 4Ch gives.
TEST(HostMachine, EndsTheProcessWithTheProgramsExitCode) {
  const platform::machine::MachineConfig config = host_machine(HostProcess{});
  ASSERT_NE(config.end_process, nullptr);
  // EXPECT_EXIT makes the call in a child process, as the handler never returns; 7 tells the
  // passed code from the 0 of an ordinary end.
  EXPECT_EXIT(config.end_process(7), ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace host_machine_test
}  // namespace app
