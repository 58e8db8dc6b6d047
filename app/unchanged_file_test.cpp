// A run that changes nothing in its file leaves the file as it found it, its change time
// too: no attribute or mode is written that the file holds already.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/running_velko.h"
#include "testing/temporary_directory.h"

namespace unchanged_file_test {
namespace {

timespec change_time(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_ctim;
}

TEST(UnchangedFile, ARunThatWritesNothingLeavesTheChangeTimeAlone) {
  const app::testing::TemporaryDirectory dir;
  const std::filesystem::path file = dir.path() / "demo.sid";
  const inspector::Bytes image = inspector::psid_image();
  app::testing::write_file(file, image);
  const timespec before = change_time(file);
  // Past the coarse clock's tick, so that any change would show in the stamp.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  app::testing::RunningVelko running(dir.path(), {"demo.sid"});
  ASSERT_TRUE(running.wait_for(app::testing::tune_prompt));
  const app::testing::Outcome outcome = running.finish();  // the end of input cancels
  EXPECT_EQ(outcome.exit_code, 0);
  const timespec after = change_time(file);
  EXPECT_EQ(after.tv_sec, before.tv_sec);
  EXPECT_EQ(after.tv_nsec, before.tv_nsec);
}

}  // namespace
}  // namespace unchanged_file_test
