// What the benchmark and its spawner say to each other over two pipes. A request is its
// length and then the way to start the child, as one byte, and NUL-terminated strings: the
// directory to run in, then the program's words, the first its binary. The answer is one
// RunOutcome.
#pragma once
#include <cstdint>

namespace bench {

// A child's peak resident set, as wait4 reports it, counts the pages of the address space it
// replaced at exec too. Spawned sharing the spawner's address space (vfork), the child starts
// at once, but that space is the spawner's every page; forked, it starts a little later in a
// copy that holds only the spawner's few written pages.
enum class Start : char {
  for_time = 't',    // vfork: the start that adds least to the time
  for_memory = 'm',  // fork: the peak is the program's own
};

struct RunOutcome {
  int64_t nanoseconds = 0;  // from the start to the reaped exit
  int64_t peak_kib = 0;     // the child's high-water resident set
  int32_t wait_status = 0;  // as wait4 gives it; -1 when the child could not be started
};

// The longest request the spawner takes.
inline constexpr uint32_t request_limit = 16 * 1024;

}  // namespace bench
