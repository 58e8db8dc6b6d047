// The small parent of every measured run, so that no run's figures hold the pages of the
// benchmark, a process of the C++ library with whole directories of names. A run for memory
// is traced: it stops as it ends, with its address space still whole, and its peak is read
// there from the kernel's high-water mark of that address space, the one exec made. The
// peak that wait4 reports is no program's own: it takes in the high-water mark of the
// address space that exec replaced, and it is read from counters that the kernel folds in
// steps of a few dozen pages. The benchmark checks the figure on an empty program. It writes
// few pages of its own (no heap, no stdio) and answers requests until its standard input ends.
// Run: velko_run_spawner (by the benchmark, its requests on standard input)
#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

// A forked child asks to be traced, so that it stops once exec has made its address space.
pid_t fork_traced_child(const char* directory) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  const int input = ::open("/dev/null", O_RDONLY);
  const int output = ::open("/dev/null", O_WRONLY);
  if (input < 0 || output < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::chdir(directory) != 0 ||
      ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
    ::_exit(127);
  }
  ::execve(words[0], words, environ);
  ::_exit(127);
}

char status_text[4096];

// The high-water mark of the stopped child's address space in KiB, from its status; -1 when
// it cannot be read.
int64_t high_water_kib(pid_t child) {
  char path[64] = "/proc/";
  char digits[16];
  int length = 0;
  for (pid_t rest = child; rest > 0; rest /= 10) digits[length++] = static_cast<char>('0' + rest % 10);
  char* at = path + std::strlen(path);
  while (length > 0) *at++ = digits[--length];
  std::strcpy(at, "/status");
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const ssize_t got = ::read(fd, status_text, sizeof status_text - 1);
  ::close(fd);
  if (got <= 0) return -1;
  status_text[got] = '\0';
  const char* line = std::strstr(status_text, "\nVmHWM:");
  if (line == nullptr) return -1;
  int64_t kib = 0;
  for (line += 7; *line == ' ' || *line == '\t'; ++line) {
  }
  for (; *line >= '0' && *line <= '9'; ++line) kib = kib * 10 + (*line - '0');
  return kib;
}

// Follows the traced child to its end: the peak is read at the stop as it ends, and every
// other stop goes on with the signal that made it (none for the stop after exec).
bool follow_traced(pid_t child, int& status, int64_t& peak_kib) {
  if (::waitpid(child, &status, 0) != child) return false;
  if (!WIFSTOPPED(status)) return true;  // it ended before its exec
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
  int signal = 0;
  for (;;) {
    const long went_on = ::ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(signal)));
    if (went_on != 0 && errno != ESRCH) return false;  // ESRCH: it was killed meanwhile, and is reaped below
    if (::waitpid(child, &status, 0) != child) return false;
    if (WIFEXITED(status) || WIFSIGNALED(status)) return true;
    signal = 0;
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      peak_kib = high_water_kib(child);
    } else if (WSTOPSIG(status) != SIGTRAP) {
      signal = WSTOPSIG(status);
    }
  }
}

// The run in the directory with standard input and output on /dev/null.
bench::RunOutcome run(bench::Start start, const char* directory) {
  const int64_t began = now_ns();
  int status = 0;
  int64_t peak_kib = -1;
  if (start == bench::Start::for_memory) {
    const pid_t child = fork_traced_child(directory);
    if (child < 0 || !follow_traced(child, status, peak_kib)) return {.wait_status = -1};
  } else {
    const pid_t child = spawn_sharing(directory);
    if (child < 0 || ::waitpid(child, &status, 0) != child) return {.wait_status = -1};
  }
  return {now_ns() - began, peak_kib, status};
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
