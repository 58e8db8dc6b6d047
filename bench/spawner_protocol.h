// What the benchmark and its spawner say to each other over two pipes. A request is its
// length and then NUL-terminated strings: the directory to run in, then the program's words,
// the first its binary. The answer is one RunOutcome.
#pragma once
#include <cstdint>

namespace bench {

struct RunOutcome {
  int64_t nanoseconds = 0;  // from the spawn to the reaped exit
  int64_t peak_kib = 0;     // the child's high-water resident set
  int32_t wait_status = 0;  // as wait4 gives it; -1 when the spawn failed
};

// The longest request the spawner takes, words and directory together.
inline constexpr uint32_t request_limit = 16 * 1024;

}  // namespace bench
