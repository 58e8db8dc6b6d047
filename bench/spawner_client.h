// The benchmark's side of velko_run_spawner: starts it once and has it run each program, so
// that a run's peak memory is the program's own and not the pages this process touched.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/spawner_protocol.h"

namespace bench {

class SpawnerClient {
 public:
  // Throws std::system_error when the spawner cannot be started.
  explicit SpawnerClient(const std::filesystem::path& spawner);
  ~SpawnerClient();
  SpawnerClient(const SpawnerClient&) = delete;
  SpawnerClient& operator=(const SpawnerClient&) = delete;

  // The run of the words (the first the binary) in the directory, started as asked; nothing
  // when the spawner could not be asked.
  std::optional<RunOutcome> run(Start start, const std::filesystem::path& directory,
                                const std::vector<std::string>& words);

 private:
  pid_t pid_ = -1;
  int requests_ = -1;
  int answers_ = -1;
};

}  // namespace bench
