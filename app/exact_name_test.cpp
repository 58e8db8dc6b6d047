// The built binary given a name whose exact entry cannot be opened while another entry has
// the same name in another letter case: the exact entry is the one named, so Velko shows the
// disk error and the other file stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/temporary_directory.h"

namespace exact_name_test {
namespace {

namespace fs = std::filesystem;
using inspector::Bytes;

TEST(ExactName, ADanglingLinkOfTheExactNameIsNotTakenForItsTwin) {
  const app::testing::TemporaryDirectory dir;
  const Bytes image = inspector::psid_image();
  app::testing::write_file(dir.path() / "TUNE.sid", image);
  fs::create_symlink("gone.sid", dir.path() / "Tune.sid");
  const app::testing::Ended ended = app::testing::run_to_end(dir.path(), {"Tune.sid", "2"}, "");
  ASSERT_TRUE(ended.status);
  EXPECT_NE(ended.output.find(" Oops, there was a disk error! File \"Tune.sid\" may not exist!\n"), std::string::npos)
      << ended.output;
  EXPECT_EQ(app::testing::file_bytes(dir.path() / "TUNE.sid"), image);
}

}  // namespace
}  // namespace exact_name_test
