#include "bench/spawner_client.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "testing/temporary_directory.h"

namespace spawner_client_test {
namespace {

namespace fs = std::filesystem;

// A child's peak counts the address space it replaced at exec: spawned from this process,
// which has touched many pages, even an empty program would show them all.
TEST(RunSpawner, AnEmptyProgramStartedForMemoryShowsItsOwnPeakNotThePagesOfTheProcessThatAsked) {
  std::vector<char> touched(16 << 20, 1);
  bench::SpawnerClient spawner(VELKO_RUN_SPAWNER);
  for (int i = 0; i < 5; ++i) {
    const std::optional<bench::RunOutcome> outcome =
        spawner.run(bench::Start::for_memory, fs::current_path(), {VELKO_EMPTY_PROGRAM});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->wait_status, 0);
    EXPECT_GT(outcome->peak_kib, 0);
    EXPECT_LE(outcome->peak_kib, 700);
    EXPECT_GT(outcome->nanoseconds, 0);
  }
  EXPECT_EQ(touched.back(), 1);
}

// The peak is read from the address space the program itself made: a program that fills a
// buffer of 16 MiB shows it, and no more than a few MiB besides.
TEST(RunSpawner, AProgramStartedForMemoryShowsThePagesItWrote) {
  bench::SpawnerClient spawner(VELKO_RUN_SPAWNER);
  const std::optional<bench::RunOutcome> outcome = spawner.run(
      bench::Start::for_memory, fs::current_path(), {"/bin/dd", "if=/dev/zero", "of=/dev/null", "bs=16M", "count=1"});
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->wait_status, 0);
  EXPECT_GE(outcome->peak_kib, 16 * 1024);
  EXPECT_LE(outcome->peak_kib, 24 * 1024);
}

// Either start runs the child alike: in the directory, on /dev/null, with its status.
TEST(RunSpawner, RunsInTheDirectoryWithStandardEndsOnDevNullAndGivesTheStatus) {
  bench::SpawnerClient spawner(VELKO_RUN_SPAWNER);
  for (const bench::Start start : {bench::Start::for_time, bench::Start::for_memory}) {
    const app::testing::TemporaryDirectory directory;
    const std::optional<bench::RunOutcome> shell =
        spawner.run(start, directory.path(), {"/bin/sh", "-c", "pwd > here; cat > given; exit 3"});
    ASSERT_TRUE(shell);
    ASSERT_TRUE(WIFEXITED(shell->wait_status));
    EXPECT_EQ(WEXITSTATUS(shell->wait_status), 3);
    std::string here;
    std::ifstream(directory.path() / "here") >> here;
    EXPECT_EQ(here, directory.path().string());
    EXPECT_EQ(fs::file_size(directory.path() / "given"), 0u);
  }
}

TEST(RunSpawner, SaysWhenTheProgramCannotBeStarted) {
  bench::SpawnerClient spawner(VELKO_RUN_SPAWNER);
  const std::optional<bench::RunOutcome> missing =
      spawner.run(bench::Start::for_time, fs::current_path(), {"/no/such/binary"});
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->wait_status, -1);
}

}  // namespace
}  // namespace spawner_client_test
