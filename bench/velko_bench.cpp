// The cost of one whole non-interactive run in process: start-up, the report of a PSID file
// on disk and the change of its default tune, on a fresh machine each time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/console/console.h"
#include "platform/pc/machine.h"
#include "testing/temporary_directory.h"

namespace {

// A version 2 header of three tunes and a few bytes of data.
std::vector<char> psid_file() {
  std::vector<char> bytes(0x7C + 16, 0);
  const char start[] = {'P', 'S', 'I', 'D', 0, 2, 0, 0x7C, 0x10, 0, 0x10, 0, 0x10, 3, 0, 3, 0, 1};
  std::copy(std::begin(start), std::end(start), bytes.begin());
  return bytes;
}

class Workspace {
 public:
  Workspace() {
    const std::vector<char> bytes = psid_file();
    std::ofstream(root_.path() / "demo.sid", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  platform::machine::MachineConfig config(const std::string& tune) const {
    platform::machine::MachineConfig config;
    config.drives = {{'C', root_.path(), true}};
    config.working_directory = root_.path();
    config.arguments = {"demo.sid", tune};
    config.program_path = (root_.path() / "velko").string();
    return config;
  }

 private:
  const app::testing::TemporaryDirectory root_;
};

void BM_WholeRun(benchmark::State& state) {
  Workspace workspace;
  const platform::machine::MachineConfig configs[] = {workspace.config("1"), workspace.config("2")};
  int run = 0;
  for (auto _ : state) {
    const std::unique_ptr<platform::console::Console> console = platform::console::Console::in_memory();
    platform::pc::Machine machine(configs[run++ % 2], *console);
    benchmark::DoNotOptimize(app::run_velko(machine));
  }
}
BENCHMARK(BM_WholeRun);

}  // namespace

BENCHMARK_MAIN();
