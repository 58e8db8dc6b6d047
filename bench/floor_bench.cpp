// Velko's whole process against its floors, the least a program can do for the same run,
// each linked as Velko's release is (the benchmark refuses to report on any other link):
// the report of a PSID file and the change of its default tune against velko_floor, with
// and without the flush to storage that Velko makes before it says the tune was changed,
// and against the floor that makes the host calls of Velko's run, which shows how much of
// the first two targets the calls alone take;
// the file named in another letter case in directories of 1,000, 10,000 and 100,000 entries
// against its limit, one bare reading of the directory with getdents64 and then the run with
// the exact name, the two times added; a path 20 directories deep against the same run one
// directory deep. Each binary runs as installed, a copy written in order.
// The programs of a comparison run in rounds, one after the other and in a turning order,
// as fresh processes started by a small spawner. Each round gives a ratio; the median of
// those is printed with the least and greatest median of ten blocks of rounds, beside each
// target and whether it holds. Peak memory is the median of further rounds whose children
// the spawner forks and traces, each read as it ends, so that each run's figure is its own.
// Run: velko_floor_bench [rounds [velko binary]]
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/paired_ratios.h"
#include "bench/spawner_client.h"
#include "bench/static_pie.h"
#include "inspector/psid_header.h"
#include "testing/temporary_directory.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int default_rounds = 200;
constexpr int warm_up_rounds = 5;
constexpr int blocks = 10;
constexpr int memory_rounds = 20;
constexpr long empty_program_bound_kib = 700;
constexpr int directory_sizes[] = {1000, 10000, 100000};
constexpr int depth = 20;
constexpr const char* file_name = "bench.sid";
constexpr const char* file_name_in_other_case = "BENCH.SID";

// A program as it is run: the words before the tune (the first its binary), those after
// it, the file whose default tune it writes, whether each run's time adds a reading of the
// directory made just before it, and what its runs measured.
struct Program {
  const char* title;
  std::vector<std::string> before_tune;
  std::vector<std::string> after_tune = {};
  fs::path file = file_name;
  bool directory_read_first = false;
  int tune = 1;
  std::vector<double> milliseconds = {};
  std::vector<double> peaks_kib = {};
};

// The byte a run wrote, read back so that a run that did nothing is not timed as one.
int default_tune_byte(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  unsigned char byte = 0;
  const bool read = fd >= 0 && ::pread(fd, &byte, 1, inspector::default_tune_offset) == 1;
  if (fd >= 0) ::close(fd);
  return read ? byte : -1;
}

double now_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The time of one bare reading of the directory, the least that finding a name in another
// letter case adds to a run; nothing when it could not be read. The buffer is as large as the
// C library's own directory reading takes.
std::optional<double> read_through_ms(const fs::path& directory) {
  static char entries[32 * 1024];
  const double start = now_ms();
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  ssize_t got = 0;
  while ((got = ::getdents64(fd, entries, sizeof entries)) > 0) {
  }
  ::close(fd);
  if (got < 0) return std::nullopt;
  return now_ms() - start;
}

class Bench {
 public:
  explicit Bench(const fs::path& spawner) : spawner_(spawner) {}

  // Runs the program on its file with the next tune and, when asked to keep it, the figure
  // the start is for; false when it failed or did not write the tune. The tune alternates, so
  // that every run has a byte to change.
  bool run(Program& program, const fs::path& directory, bench::Start start, bool keep) {
    std::vector<std::string> words = program.before_tune;
    words.push_back(std::to_string(program.tune));
    words.insert(words.end(), program.after_tune.begin(), program.after_tune.end());
    const std::optional<double> reading = program.directory_read_first ? read_through_ms(directory) : 0.0;
    const std::optional<bench::RunOutcome> outcome = spawner_.run(start, directory, words);
    const fs::path file = directory / program.file;
    if (!reading || !outcome || outcome->wait_status != 0 || default_tune_byte(file) != program.tune) {
      std::fprintf(stderr, "%s did not write tune %d to %s\n", program.title, program.tune, file.c_str());
      return false;
    }
    if (start == bench::Start::for_memory && outcome->peak_kib < 0) {
      std::fprintf(stderr, "the peak memory of %s could not be read as it ended\n", program.title);
      return false;
    }
    program.tune = 3 - program.tune;
    if (keep && start == bench::Start::for_time) {
      program.milliseconds.push_back(*reading + static_cast<double>(outcome->nanoseconds) / 1e6);
    } else if (keep) {
      program.peaks_kib.push_back(static_cast<double>(outcome->peak_kib));
    }
    return true;
  }

  // The programs in rounds, timed and then measured; each round starts with the next
  // program, so that none always runs first after another's writes.
  bool run_rounds(const std::vector<Program*>& programs, const fs::path& directory, int rounds) {
    for (int round = 0; round < warm_up_rounds + rounds + memory_rounds; ++round) {
      const bench::Start start = round < warm_up_rounds + rounds ? bench::Start::for_time : bench::Start::for_memory;
      const bool keep = round >= warm_up_rounds;
      for (size_t i = 0; i < programs.size(); ++i) {
        if (!run(*programs[(static_cast<size_t>(round) + i) % programs.size()], directory, start, keep)) return false;
      }
    }
    return true;
  }

  // The median peak of runs of a binary with no arguments.
  std::optional<double> peak_of(const fs::path& binary) {
    std::vector<double> peaks;
    for (int i = 0; i < memory_rounds; ++i) {
      const std::optional<bench::RunOutcome> outcome =
          spawner_.run(bench::Start::for_memory, fs::current_path(), {binary.string()});
      if (!outcome || outcome->wait_status != 0 || outcome->peak_kib < 0) return std::nullopt;
      peaks.push_back(static_cast<double>(outcome->peak_kib));
    }
    return bench::median(peaks);
  }

 private:
  bench::SpawnerClient spawner_;
};

std::vector<double> ratios(const Program& program, const Program& limit) {
  std::vector<double> each;
  for (size_t i = 0; i < program.milliseconds.size(); ++i) each.push_back(program.milliseconds[i] / limit.milliseconds[i]);
  return each;
}

double median_peak(const Program& program) { return bench::median(program.peaks_kib); }

// The figures of the report, one target a line.
class Report {
 public:
  void timed(const std::string& what, const Program& program, const Program& limit, std::optional<double> bound) {
    const bench::RatioSummary summary = bench::summarise_ratios(ratios(program, limit), blocks);
    std::printf("  %-48s %6.3f  [%5.3f %5.3f]  %s\n", what.c_str(), summary.median, summary.lowest_block,
                summary.highest_block, verdict(summary.median, bound).c_str());
  }

  void figure(const std::string& what, double value, std::optional<double> bound) {
    std::printf("  %-48s %6.3f                 %s\n", what.c_str(), value, verdict(value, bound).c_str());
  }

  void kibibytes(const std::string& what, double value, std::optional<double> bound) {
    std::printf("  %-48s %6.0f KiB             %s\n", what.c_str(), value, verdict(value, bound).c_str());
  }

  void medians(const std::vector<const Program*>& programs) {
    for (const Program* program : programs) {
      std::printf("    %-46s median %8.3f ms, peak memory %7.0f KiB\n", program->title,
                  bench::median(program->milliseconds), median_peak(*program));
    }
  }

  int missed() const { return missed_; }
  int targets() const { return targets_; }

 private:
  std::string verdict(double value, std::optional<double> bound) {
    if (!bound) return "(reported, no target)";
    ++targets_;
    const bool holds = value <= *bound;
    if (!holds) ++missed_;
    char text[64];
    std::snprintf(text, sizeof text, "at most %g: %s", *bound, holds ? "holds" : "MISSED");
    return text;
  }

  int targets_ = 0;
  int missed_ = 0;
};

// The sample file and `others` empty files beside it.
bool fill_directory(const fs::path& directory, int others) {
  fs::create_directories(directory);
  fs::copy_file(VELKO_SAMPLE, directory / file_name);
  for (int i = 0; i < others; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Commodore Tune %06d.sid", i);
    const int fd = ::open((directory / name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    ::close(fd);
  }
  return true;
}

// A chain of directories named d, the sample in its first and in its last.
fs::path directory_chain(int levels) {
  fs::path path;
  for (int i = 0; i < levels; ++i) path /= "d";
  return path;
}

// The programs measured, each a copy of its build's binary.
struct Binaries {
  std::string velko;
  std::string floor;
  std::string empty_program;
};

// A copy of the binary in the directory, written as a package's files are installed. The
// file a linker wrote can sit in the page cache in other pieces than a file written in
// order, and a run's faults on its text cost more then: measured, a program run from its
// linker's output took up to a tenth longer than the same bytes copied.
std::string install(const fs::path& binary, const fs::path& directory) {
  const fs::path copy = directory / binary.filename();
  fs::copy_file(binary, copy);
  return copy.string();
}

// The binaries that must be linked as Velko's release is; false, with the reason said, when
// one is not.
bool linked_as_the_release(const std::vector<std::string>& binaries) {
  bool all = true;
  for (const std::string& binary : binaries) {
    if (const std::optional<std::string> why = bench::why_not_static_pie(binary)) {
      std::fprintf(stderr, "velko_floor_bench: %s is not a static PIE (%s); run the benchmark of the release build\n",
                   binary.c_str(), why->c_str());
      all = false;
    }
  }
  return all;
}

// The count of bytes that velko writes to its standard output in a run of the file in the
// directory; nothing when it could not be run.
std::optional<size_t> bytes_shown(const std::string& velko, const fs::path& directory) {
  const fs::path shown = directory / "shown";
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 1, shown.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  std::vector<std::string> words = {velko, file_name, "1"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  int status = -1;
  const bool ran = ::posix_spawn(&child, velko.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
                   ::waitpid(child, &status, 0) == child && status == 0;
  ::posix_spawn_file_actions_destroy(&actions);
  if (!ran) return std::nullopt;
  const size_t size = fs::file_size(shown);
  fs::remove(shown);
  return size;
}

bool measure_the_run(Bench& bench, Report& report, const Binaries& binaries, int rounds) {
  const app::testing::TemporaryDirectory workspace;
  if (!fill_directory(workspace.path(), 0)) return false;
  const std::optional<size_t> shown = bytes_shown(binaries.velko, workspace.path());
  if (!shown) return false;
  Program program{"velko", {binaries.velko, file_name}};
  Program floor{"floor", {binaries.floor, file_name}};
  Program flushing_floor{"floor with the flush", {binaries.floor, file_name}, {"flush"}};
  Program calls_floor{"floor making velko's calls", {binaries.floor, file_name}, {"calls", std::to_string(*shown)}};
  if (!bench.run_rounds({&program, &floor, &flushing_floor, &calls_floor}, workspace.path(), rounds)) return false;
  std::printf("velko %s TUNE against its floor with and without the flush, and against the floor making its calls:\n",
              file_name);
  report.medians({&program, &floor, &flushing_floor, &calls_floor});
  report.timed("velko / floor with the flush", program, flushing_floor, 1.05);
  report.timed("velko / floor", program, floor, 1.5);
  report.figure("peak memory, velko / floor with the flush", median_peak(program) / median_peak(flushing_floor), 1.3);
  std::printf("  where the first two targets' limits lie:\n");
  report.timed("floor making velko's calls / floor with the flush", calls_floor, flushing_floor, std::nullopt);
  report.timed("velko / floor making velko's calls", program, calls_floor, std::nullopt);
  report.timed("floor with the flush / floor", flushing_floor, floor, std::nullopt);
  return true;
}

bool measure_the_directory(Bench& bench, Report& report, const std::string& velko, int entries, int rounds) {
  const app::testing::TemporaryDirectory workspace;
  Program other_case{"velko, name in another case", {velko, file_name_in_other_case}};
  Program limit{"its limit: one reading, then the exact name", {velko, file_name}, {}, file_name, true};
  if (!fill_directory(workspace.path(), entries - 1) ||
      !bench.run_rounds({&other_case, &limit}, workspace.path(), rounds)) {
    return false;
  }
  std::printf("in a directory of %d entries, velko %s TUNE against its limit:\n", entries, file_name_in_other_case);
  report.medians({&other_case, &limit});
  const std::optional<double> bound = entries >= 10000 ? std::optional(1.1) : std::nullopt;
  report.timed("name in another case / its limit", other_case, limit, bound);
  const std::optional<double> memory_bound = entries >= 100000 ? std::optional(2048.0) : std::nullopt;
  report.kibibytes("peak memory, name in another case", median_peak(other_case), memory_bound);
  return true;
}

bool measure_the_depth(Bench& bench, Report& report, const std::string& velko, int rounds) {
  const app::testing::TemporaryDirectory workspace;
  const fs::path deep = directory_chain(depth) / file_name;
  const fs::path shallow = directory_chain(1) / file_name;
  Program deep_run{"velko d/.../d/bench.sid, 20 levels", {velko, deep.string()}, {}, deep};
  Program shallow_run{"velko d/bench.sid, 1 level", {velko, shallow.string()}, {}, shallow};
  if (!fill_directory(workspace.path() / deep.parent_path(), 0) ||
      !fill_directory(workspace.path() / shallow.parent_path(), 0) ||
      !bench.run_rounds({&deep_run, &shallow_run}, workspace.path(), rounds)) {
    return false;
  }
  std::printf("a path %d directories deep against one directory deep:\n", depth);
  report.medians({&deep_run, &shallow_run});
  report.timed("20 levels deep / 1 level deep", deep_run, shallow_run, 1.05);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : default_rounds;
  const std::string built_velko = argc > 2 ? argv[2] : VELKO_BINARY;
  if (!linked_as_the_release({built_velko, VELKO_FLOOR, VELKO_EMPTY_PROGRAM})) return 1;
  const app::testing::TemporaryDirectory installed;
  const Binaries binaries{install(built_velko, installed.path()), install(VELKO_FLOOR, installed.path()),
                          install(VELKO_EMPTY_PROGRAM, installed.path())};
  Bench bench(VELKO_RUN_SPAWNER);
  const std::optional<double> empty_peak = bench.peak_of(binaries.empty_program);
  if (!empty_peak || *empty_peak > static_cast<double>(empty_program_bound_kib)) {
    std::fprintf(stderr, "velko_floor_bench: an empty static program shows %.0f KiB, more than %ld: the memory "
                 "figures would not be the programs' own\n", empty_peak.value_or(0), empty_program_bound_kib);
    return 1;
  }
  std::printf("%s against the floors of %s, all static PIEs, each run as installed: copied first\n",
              built_velko.c_str(), fs::path(VELKO_FLOOR).parent_path().c_str());
  std::printf("%d rounds of each comparison after %d to warm up; a ratio is the median of the rounds' ratios,\n"
              "[the least and greatest median of %d blocks of rounds]; peak memory is the median of %d further\n"
              "rounds, each read as the run ends (an empty static program shows %.0f KiB, at most %ld)\n\n",
              rounds, warm_up_rounds, blocks, memory_rounds, *empty_peak, empty_program_bound_kib);
  Report report;
  if (!measure_the_run(bench, report, binaries, rounds)) return 1;
  for (const int entries : directory_sizes) {
    if (!measure_the_directory(bench, report, binaries.velko, entries, rounds)) return 1;
  }
  if (!measure_the_depth(bench, report, binaries.velko, rounds)) return 1;
  std::printf("\n%d of %d targets hold\n", report.targets() - report.missed(), report.targets());
  return 0;
}
