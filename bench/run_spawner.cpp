// The small parent of every timed run. A child's peak resident set, as wait4 reports it,
// counts the pages of the address space it replaced at exec too, and a child spawned with a
// shared address space replaces its parent's. This process keeps its own pages few (no heap
// of its own, no stdio), so that the figure is the program's; the benchmark checks that on an
// empty program. It answers requests until its standard input ends.
// Run: velko_run_spawner (by the benchmark, its requests on standard input)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "bench/spawner_protocol.h"

extern char** environ;

namespace {

constexpr int most_words = 256;
char request[bench::request_limit];
char* words[most_words + 1];

bool read_exactly(void* into, size_t size) {
  auto* bytes = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t got = ::read(0, bytes, size);
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool write_all(const void* from, size_t size) {
  const auto* bytes = static_cast<const char*>(from);
  while (size > 0) {
    const ssize_t put = ::write(1, bytes, size);
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

int64_t now_ns() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Splits the request into the directory and the words; null when it holds no binary.
const char* split(uint32_t length) {
  const char* directory = request;
  char* at = request + std::strlen(request) + 1;
  int count = 0;
  while (at < request + length && count < most_words) {
    words[count++] = at;
    at += std::strlen(at) + 1;
  }
  words[count] = nullptr;
  return count > 0 ? directory : nullptr;
}

// The run in the directory with standard input and output on /dev/null.
bench::RunOutcome run(const char* directory) {
  bench::RunOutcome outcome{.wait_status = -1};
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addchdir_np(&actions, directory);
  const int64_t start = now_ns();
  pid_t child = 0;
  rusage usage{};
  int status = 0;
  if (::posix_spawn(&child, words[0], &actions, nullptr, words, environ) == 0 &&
      ::wait4(child, &status, 0, &usage) == child) {
    outcome = {now_ns() - start, usage.ru_maxrss, status};
  }
  ::posix_spawn_file_actions_destroy(&actions);
  return outcome;
}

}  // namespace

int main() {
  uint32_t length = 0;
  while (read_exactly(&length, sizeof length)) {
    if (length == 0 || length > sizeof request || !read_exactly(request, length)) return 1;
    request[length - 1] = '\0';
    const char* directory = split(length);
    const bench::RunOutcome outcome = directory ? run(directory) : bench::RunOutcome{.wait_status = -1};
    if (!write_all(&outcome, sizeof outcome)) return 1;
  }
  return 0;
}
