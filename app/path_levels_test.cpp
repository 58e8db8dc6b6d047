// A path of several directories given to the built binary: as the host names them, in
// another letter case, beside a twin directory that differs in case alone and among many
// other entries. Velko changes the default tune of exactly the file that the path names at
// every level (the entry of the very bytes, else the first twin in sorted order), or shows
// the disk error and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/temporary_directory.h"

namespace path_levels_test {
namespace {

namespace fs = std::filesystem;
using inspector::Bytes;

// "Alpha" sorts before its twin "alpha".
const std::vector<std::string> tunes = {"Alpha/Beta/Gamma/Tune.sid", "alpha/Beta/Gamma/Tune.sid"};
constexpr int others = 500;  // empty files beside Beta in each twin

struct PathRow {
  const char* given;
  std::optional<std::string> reaches;  // nullopt: the disk error
};

const PathRow rows[] = {
    {"Alpha/Beta/Gamma/Tune.sid", tunes[0]},
    {"alpha/Beta/Gamma/Tune.sid", tunes[1]},
    {"ALPHA/BETA/GAMMA/TUNE.SID", tunes[0]},
    {"alpha/BETA/gamma/tune.SID", tunes[1]},
    {"Alpha/./Beta/Gamma/../GAMMA/Tune.sid", tunes[0]},
    {"ALPHA/NOWHERE/../BETA/GAMMA/TUNE.SID", std::nullopt},
    {"Alpha/Beta/Gamma/Tune.sid/Tune.sid", std::nullopt},
};

class PathLevels : public ::testing::Test {
 protected:
  PathLevels() {
    for (const std::string& tune : tunes) {
      const fs::path beside = (dir_.path() / tune).parent_path().parent_path();
      fs::create_directories((dir_.path() / tune).parent_path());
      for (int i = 0; i < others; ++i) std::ofstream(beside / ("Other Tune " + std::to_string(i) + ".sid"));
    }
  }

  // Both files as they were, each with default tune 1.
  void lay_tunes() const {
    const Bytes image = inspector::psid_image();
    for (const std::string& tune : tunes) {
      app::testing::write_file(dir_.path() / tune, image);
    }
  }
  int default_tune(const std::string& tune) const {
    const Bytes bytes = app::testing::file_bytes(dir_.path() / tune);
    return bytes.size() > 17 ? bytes[17] : -1;
  }

  app::testing::TemporaryDirectory dir_;
};

TEST_F(PathLevels, ThePathReachesTheFileItNamesAtEveryLevel) {
  for (const PathRow& row : rows) {
    SCOPED_TRACE(row.given);
    lay_tunes();
    const app::testing::Ended ended = app::testing::run_to_end(dir_.path(), {row.given, "2"}, "");
    ASSERT_TRUE(ended.status);
    EXPECT_EQ(app::testing::describe(*ended.status), "exit code 0");
    EXPECT_NE(ended.output.find(row.reaches ? "Default tune was changed to #2!" : "Oops, there was a disk error!"),
              std::string::npos)
        << ended.output;
    for (const std::string& tune : tunes) EXPECT_EQ(default_tune(tune), tune == row.reaches ? 2 : 1) << tune;
  }
}

}  // namespace
}  // namespace path_levels_test
