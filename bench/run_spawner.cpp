// The small parent of every measured run, so that no run's figures hold the pages of the
// benchmark, a process of the C++ library with whole directories of names. It writes few
// pages of its own (no heap, no stdio), so that a forked child's peak is the program's; the
// benchmark checks that on an empty program. It answers requests until its standard input
// ends.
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

// Splits the request after its first byte into the directory and the words; null when it
// holds no binary.
const char* split(uint32_t length) {
  const char* directory = request + 1;
  char* at = request + 1 + std::strlen(directory) + 1;
  int count = 0;
  while (at < request + length && count < most_words) {
    words[count++] = at;
    at += std::strlen(at) + 1;
  }
  words[count] = nullptr;
  return count > 0 ? directory : nullptr;
}

// Vfork's child shares this process's memory, so posix_spawn sets it up; a forked child has
// its own and sets itself up with the same steps.
pid_t spawn_sharing(const char* directory) {
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addchdir_np(&actions, directory);
  pid_t child = -1;
  if (::posix_spawn(&child, words[0], &actions, nullptr, words, environ) != 0) child = -1;
  ::posix_spawn_file_actions_destroy(&actions);
  return child;
}

pid_t fork_child(const char* directory) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  const int input = ::open("/dev/null", O_RDONLY);
  const int output = ::open("/dev/null", O_WRONLY);
  if (input < 0 || output < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::chdir(directory) != 0) ::_exit(127);
  ::execve(words[0], words, environ);
  ::_exit(127);
}

// The run in the directory with standard input and output on /dev/null.
bench::RunOutcome run(bench::Start start, const char* directory) {
  const int64_t began = now_ns();
  const pid_t child = start == bench::Start::for_memory ? fork_child(directory) : spawn_sharing(directory);
  rusage usage{};
  int status = 0;
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return {.wait_status = -1};
  return {now_ns() - began, usage.ru_maxrss, status};
}

}  // namespace

int main() {
  uint32_t length = 0;
  while (read_exactly(&length, sizeof length)) {
    if (length < 2 || length > sizeof request || !read_exactly(request, length)) return 1;
    request[length - 1] = '\0';
    const char* directory = split(length);
    const bench::RunOutcome outcome =
        directory ? run(static_cast<bench::Start>(request[0]), directory) : bench::RunOutcome{.wait_status = -1};
    if (!write_all(&outcome, sizeof outcome)) return 1;
  }
  return 0;
}
