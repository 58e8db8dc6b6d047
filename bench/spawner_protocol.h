// What the benchmark and its spawner say to each other over two pipes. A request is its
// length and then the way to start the child, as one byte, and NUL-terminated strings: the
// directory to run in, then the program's words, the first its binary. The answer is one
// RunOutcome.
#pragma once
#include <cstdint>

namespace bench {

// Spawned sharing the spawner's address space (vfork), the child starts at once; forked and
// traced, it starts later and stops as it ends, where its peak is read.
enum class Start : char {
  for_time = 't',    // vfork: the start that adds least to the time
  for_memory = 'm',  // fork and trace: the peak is the program's own
};

struct RunOutcome {
  int64_t nanoseconds = 0;  // from the start to the reaped exit
  int64_t peak_kib = -1;    // started for memory: the high-water resident set of the address space exec made
  int32_t wait_status = 0;  // as wait4 gives it; -1 when the child could not be started
};

// The longest request the spawner takes.
inline constexpr uint32_t request_limit = 16 * 1024;

}  // namespace bench
