/*
 * Builds a machine configuration from a made-up command line and checks both its fixed settings
 * and the values taken from the running test process.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/machine.h"

namespace platform {
namespace {

TEST(HostConfig, IsTheWholeHostAsDriveC) {
  char program[] = "velko";
  char name[] = "my tune.sid";
  char tune[] = "3";
  char* argv[] = {program, name, tune, nullptr};

  const MachineConfig config = MachineConfig::for_host(3, argv);

  // A mismatch ends the test here, because the next lines index drives[0], which an empty vector
  // does not have.
  ASSERT_EQ(config.drives.size(), 1u);
  EXPECT_EQ(config.drives[0].letter, 'C');
  EXPECT_EQ(config.drives[0].host_root, "/");
  EXPECT_EQ(config.working_directory, std::filesystem::current_path());
  // for_host copies from index 1, so argv[0] is left out, and the space does not split the name.
  EXPECT_EQ(config.arguments, (std::vector<std::string>{"my tune.sid", "3"}));
  // The running binary, not the "velko" of argv[0].
  EXPECT_TRUE(std::filesystem::equivalent(config.program_path, "/proc/self/exe"));
  EXPECT_TRUE(config.long_names);
  EXPECT_EQ(config.windows_version, 0x0400);
}

}  // namespace
}  // namespace platform
