// Velko's whole process against the floor: the built binary's run that reports a PSID file
// and changes its default tune, timed against velko_floor, which does the same file work
// in plain system calls and nothing else. Both run many times, alternately, as fresh
// processes; the medians, their ratio and the peak memory of each are printed.
// Run: velko_floor_bench [runs [velko binary]]
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int default_runs = 200;
constexpr int warm_up_runs = 5;
constexpr double target_ratio = 1.5;

struct Sample {
  double milliseconds = 0;
  long peak_kib = 0;  // ru_maxrss
};

double now_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One run in the directory with standard input and output on /dev/null, from the fork to
// the reaped exit; nothing when the program did not end with exit code 0.
std::optional<Sample> run_once(const std::vector<std::string>& words, const fs::path& directory) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const double start = now_ms();
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::chdir(directory.c_str()) != 0) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return std::nullopt;
  const double end = now_ms();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return Sample{end - start, usage.ru_maxrss};
}

// The byte a run wrote, read back so that a run that did nothing is not timed as one.
int default_tune_byte(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  unsigned char byte = 0;
  const bool read = fd >= 0 && ::pread(fd, &byte, 1, 17) == 1;
  if (fd >= 0) ::close(fd);
  return read ? byte : -1;
}

struct Program {
  const char* title;
  std::string binary;
  std::vector<Sample> samples;
};

// Runs the program on the file with the tune; false when it failed or did not write it.
bool timed_run(Program& program, const fs::path& directory, int tune, bool keep) {
  const fs::path file = directory / "bench.sid";
  const std::optional<Sample> sample = run_once({program.binary, file.filename().string(), std::to_string(tune)}, directory);
  if (!sample || default_tune_byte(file) != tune) {
    std::fprintf(stderr, "%s did not write tune %d to %s\n", program.title, tune, file.c_str());
    return false;
  }
  if (keep) program.samples.push_back(*sample);
  return true;
}

double median_ms(std::vector<Sample> samples) {
  std::sort(samples.begin(), samples.end(),
            [](const Sample& a, const Sample& b) { return a.milliseconds < b.milliseconds; });
  const size_t middle = samples.size() / 2;
  if (samples.size() % 2 == 1) return samples[middle].milliseconds;
  return (samples[middle - 1].milliseconds + samples[middle].milliseconds) / 2;
}

long peak_kib(const std::vector<Sample>& samples) {
  long peak = 0;
  for (const Sample& sample : samples) peak = std::max(peak, sample.peak_kib);
  return peak;
}

fs::path make_workspace() {
  std::string pattern = (fs::temp_directory_path() / "velko_floor_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  const fs::path directory = pattern;
  fs::copy_file(VELKO_SAMPLE, directory / "bench.sid");
  return directory;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : default_runs;
  Program velko{"velko", argc > 2 ? argv[2] : VELKO_BINARY, {}};
  Program floor{"floor", VELKO_FLOOR, {}};
  const fs::path directory = make_workspace();
  if (directory.empty()) return 1;
  bool ok = true;
  // Alternating keeps a change of the machine's load from falling on one program only; the
  // tune alternates too, so that every run has a byte to change.
  for (int i = 0; ok && i < warm_up_runs + runs; ++i) {
    const bool keep = i >= warm_up_runs;
    ok = timed_run(velko, directory, 1 + i % 2, keep) && timed_run(floor, directory, 2 - i % 2, keep);
  }
  fs::remove_all(directory);
  if (!ok) return 1;

  const double velko_ms = median_ms(velko.samples), floor_ms = median_ms(floor.samples);
  const double ratio = velko_ms / floor_ms;
  std::printf("runs of each: %d (after %d to warm up), %s against %s\n", runs, warm_up_runs, velko.binary.c_str(),
              floor.binary.c_str());
  for (const Program* program : {&velko, &floor}) {
    std::printf("%-6s median %8.3f ms   peak memory %6ld KiB\n", program->title, median_ms(program->samples),
                peak_kib(program->samples));
  }
  std::printf("ratio of medians: %.2f (target at most %.1f: %s)\n", ratio, target_ratio,
              ratio <= target_ratio ? "met" : "missed");
  return 0;
}
