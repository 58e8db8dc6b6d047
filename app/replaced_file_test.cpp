// The built binary while its file is replaced, removed or renamed away at the tune prompt:
// the byte goes into the file the user named or nowhere, and success is shown only when it
// went there.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/running_velko.h"
#include "testing/temporary_directory.h"

namespace replaced_file_test {
namespace {

namespace fs = std::filesystem;
using app::testing::Outcome;
using app::testing::RunningVelko;
using app::testing::tune_prompt;
using inspector::Bytes;

constexpr const char* not_written = " Oops, the new default tune could not be written to file \"x.sid\"!";
constexpr const char* changed = " Default tune was changed to #4! I'm sure it will sound better! :)";

std::string text_of(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// The bytes of an open file, whatever name it has now or none.
std::string read(int fd) {
  std::string bytes(4096, '\0');
  const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
  bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return bytes;
}

struct Row {
  const char* name;
  std::function<void(const fs::path&)> meanwhile;  // in the run's directory
  const char* message;
  bool written;
  const char* original_at;     // the name the original has afterwards, if any
  const char* replacement_at;  // the name new.sid's bytes have afterwards
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

const Row rows[] = {
    {"ReplacedByARename", [](const fs::path& dir) { fs::rename(dir / "new.sid", dir / "x.sid"); }, not_written,
     false, nullptr, "x.sid"},
    {"Removed", [](const fs::path& dir) { fs::remove(dir / "x.sid"); }, not_written, false, nullptr, "new.sid"},
    {"RenamedAway", [](const fs::path& dir) { fs::rename(dir / "x.sid", dir / "moved.sid"); }, not_written, false,
     "moved.sid", "new.sid"},
    {"LeftAlone", [](const fs::path&) {}, changed, true, "x.sid", "new.sid"},
};

class ReplacedFile : public ::testing::TestWithParam<Row> {
 protected:

  const app::testing::TemporaryDirectory dir_;
};

// The original is read through a descriptor the test opened, whatever name it has by then.
TEST_P(ReplacedFile, TheByteGoesOnlyToTheFileStillNamed) {
  const Row& row = GetParam();
  const std::string original = text_of(inspector::psid_image());
  const std::string replacement = text_of(inspector::patched(inspector::psid_image(), 22, {'N', 'E', 'W'}));
  std::ofstream(dir_.path() / "x.sid", std::ios::binary) << original;
  std::ofstream(dir_.path() / "new.sid", std::ios::binary) << replacement;
  const int opened = ::open((dir_.path() / "x.sid").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(opened, 0);

  RunningVelko running(dir_.path(), {"x.sid"});
  ASSERT_TRUE(running.wait_for(tune_prompt));
  row.meanwhile(dir_.path());
  running.type("4\n");
  const Outcome outcome = running.finish();

  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_NE(outcome.output.find(std::string(row.message) + "\n"), std::string::npos) << outcome.output;
  std::string expected = original;
  if (row.written) expected[17] = 4;
  EXPECT_EQ(read(opened), expected);
  ::close(opened);
  if (row.original_at != nullptr) {
    EXPECT_EQ(app::testing::file_contents(dir_.path() / row.original_at), expected) << row.original_at;
  }
  EXPECT_EQ(app::testing::file_contents(dir_.path() / row.replacement_at), replacement) << row.replacement_at;
  const auto named_x = [](const char* name) { return name != nullptr && std::string_view(name) == "x.sid"; };
  EXPECT_EQ(fs::exists(dir_.path() / "x.sid"), named_x(row.original_at) || named_x(row.replacement_at));
}

INSTANTIATE_TEST_SUITE_P(AtTheTunePrompt, ReplacedFile, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace replaced_file_test
