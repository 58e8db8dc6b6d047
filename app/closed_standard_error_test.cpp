// The built binary started with standard error closed: the PSID file it holds open at the
// prompt is never descriptor 2, where a sanitizer's or an abort's report would be written
// into the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/running_velko.h"
#include "testing/temporary_directory.h"

namespace closed_standard_error_test {
namespace {

namespace fs = std::filesystem;

TEST(ClosedStandardError, ThePsidFileNeverBecomesDescriptorTwo) {
  const app::testing::TemporaryDirectory dir;
  const inspector::Bytes image = inspector::psid_image();
  app::testing::write_file(dir.path() / "demo.sid", image);
  app::testing::RunningVelko velko(dir.path(), {"demo.sid"}, {2});
  ASSERT_TRUE(velko.wait_for(app::testing::tune_prompt));
  const fs::path descriptors = "/proc/" + std::to_string(velko.pid()) + "/fd";
  bool holds_the_file = false;
  for (const fs::directory_entry& fd : fs::directory_iterator(descriptors)) {
    holds_the_file = holds_the_file || fs::read_symlink(fd) == dir.path() / "demo.sid";
  }
  EXPECT_TRUE(holds_the_file) << "the file is open at the prompt";
  EXPECT_NE(fs::read_symlink(descriptors / "2"), dir.path() / "demo.sid");
  velko.type("\n");
  EXPECT_EQ(velko.finish().exit_code, 0);
}

}  // namespace
}  // namespace closed_standard_error_test
