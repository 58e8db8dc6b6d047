// Velko's whole process against the floor: the built binary's run that reports a PSID file
// and changes its default tune, timed against velko_floor, which does the same file work in
// plain system calls and nothing else, once as it is and once with the flush to storage that
// Velko makes before it says the tune was changed. Then the directory case: the same run in a
// directory of 10,000 entries, with the file named in another letter case against its exact
// name. Every program runs many times, alternately, as fresh processes; the medians, their
// ratios and the peak memory of each are printed beside the targets.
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

#include "inspector/psid_header.h"
#include "testing/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr int default_runs = 200;
constexpr int warm_up_runs = 5;
constexpr int directory_entries = 10000;  // the sample file among them
constexpr const char* file_name = "bench.sid";
constexpr const char* file_name_in_other_case = "BENCH.SID";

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
  const bool read = fd >= 0 && ::pread(fd, &byte, 1, inspector::default_tune_offset) == 1;
  if (fd >= 0) ::close(fd);
  return read ? byte : -1;
}

// A program as it is run: its binary, the name it is given for the file, and any words
// after the tune.
struct Program {
  const char* title;
  std::string binary;
  std::string name = file_name;
  std::vector<std::string> after_tune = {};
  std::vector<Sample> samples = {};
};

// Runs the program on the file with the tune; false when it failed or did not write it.
bool timed_run(Program& program, const fs::path& directory, int tune, bool keep) {
  std::vector<std::string> words{program.binary, program.name, std::to_string(tune)};
  words.insert(words.end(), program.after_tune.begin(), program.after_tune.end());
  const std::optional<Sample> sample = run_once(words, directory);
  const fs::path file = directory / file_name;
  if (!sample || default_tune_byte(file) != tune) {
    std::fprintf(stderr, "%s did not write tune %d to %s\n", program.title, tune, file.c_str());
    return false;
  }
  if (keep) program.samples.push_back(*sample);
  return true;
}

// Alternating keeps a change of the machine's load from falling on one program only; the
// tune alternates too, so that every run has a byte to change.
bool run_alternately(const std::vector<Program*>& programs, const fs::path& directory, int runs) {
  int tune = 1;
  for (int i = 0; i < warm_up_runs + runs; ++i) {
    for (Program* program : programs) {
      if (!timed_run(*program, directory, tune, i >= warm_up_runs)) return false;
      tune = 3 - tune;
    }
  }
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

// The sample file and `others` empty files beside it.
bool fill_workspace(const fs::path& directory, int others) {
  fs::copy_file(VELKO_SAMPLE, directory / file_name);
  for (int i = 0; i < others; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Commodore Tune %05d.sid", i);
    const int fd = ::open((directory / name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    ::close(fd);
  }
  return true;
}

// The programs run alternately in a fresh workspace, which is removed again.
bool measure(const std::vector<Program*>& programs, int others, int runs) {
  const app::testing::TemporaryDirectory workspace;
  return fill_workspace(workspace.path(), others) && run_alternately(programs, workspace.path(), runs);
}

void print_medians(const std::vector<const Program*>& programs) {
  for (const Program* program : programs) {
    std::printf("  %-22s median %8.3f ms   peak memory %6ld KiB\n", program->title, median_ms(program->samples),
                peak_kib(program->samples));
  }
}

void print_ratio(const char* what, double ratio, double target) {
  std::printf("  %-34s %5.2f   (target at most %.2f: %s)\n", what, ratio, target, ratio <= target ? "met" : "missed");
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : default_runs;
  const std::string binary = argc > 2 ? argv[2] : VELKO_BINARY;
  Program velko{"velko", binary};
  Program floor{"floor", VELKO_FLOOR};
  Program flushing_floor{"floor with the flush", VELKO_FLOOR, file_name, {"flush"}};
  Program exact{"exact name", binary};
  Program other_case{"name in other case", binary, file_name_in_other_case};
  if (!measure({&velko, &floor, &flushing_floor}, 0, runs) ||
      !measure({&exact, &other_case}, directory_entries - 1, runs)) {
    return 1;
  }

  std::printf("runs of each: %d (after %d to warm up), %s against %s\n", runs, warm_up_runs, binary.c_str(),
              VELKO_FLOOR);
  print_medians({&velko, &floor, &flushing_floor});
  const double velko_ms = median_ms(velko.samples);
  print_ratio("velko / floor with the flush:", velko_ms / median_ms(flushing_floor.samples), 1.05);
  print_ratio("velko / floor:", velko_ms / median_ms(floor.samples), 1.3);
  print_ratio("peak memory, velko / floor:",
              static_cast<double>(peak_kib(velko.samples)) / static_cast<double>(peak_kib(floor.samples)), 1.1);
  std::printf("in a directory of %d entries, velko given %s and %s:\n", directory_entries, file_name,
              file_name_in_other_case);
  print_medians({&exact, &other_case});
  print_ratio("name in other case / exact name:", median_ms(other_case.samples) / median_ms(exact.samples), 1.5);
  return 0;
}
