// Test support: a run of the built binary that is still going, so that a test can change
// its file while the program waits at a prompt.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace app::testing {

// The prompt that a run waits at while a test changes its file.
constexpr const char* tune_prompt = " Number of new default tune to set (type nothing to cancel): ";

// How a run of the binary ended: its exit code and everything it wrote.
struct Outcome {
  int exit_code = -1;
  std::string output;
};

// A run that is still going: its input is a pipe the test types into, its output a pipe
// the test reads, so that something can happen to the file while the program waits. The
// descriptors in `closed` are closed when it starts, as a shell's `2>&-` leaves them.
class RunningVelko {
 public:
  RunningVelko(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
               const std::vector<int>& closed = {}) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    child_ = start_velko(directory, arguments, [&] {
      if (dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0) _exit(127);
      for (const int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      for (const int fd : closed) close(fd);
    }, colour_terminal());
    close(in[0]);
    close(out[1]);
    keys_ = in[1];
    screen_ = out[0];
  }
  ~RunningVelko() {
    if (child_ > 0) finish();
  }

  // True once the output holds the text; false when the program ended or went quiet first.
  bool wait_for(const std::string& text) {
    while (output_.find(text) == std::string::npos) {
      pollfd ready{screen_, POLLIN, 0};
      if (poll(&ready, 1, 10000) <= 0 || !read_some()) return false;
    }
    return true;
  }
  void type(const std::string& text) { EXPECT_EQ(::write(keys_, text.data(), text.size()), static_cast<ssize_t>(text.size())); }
  void kill_it() { kill(child_, SIGKILL); }
  pid_t pid() const { return child_; }

  // The end of input, the rest of the output and how the process ended.
  Outcome finish() {
    close(keys_);
    while (read_some()) {
    }
    close(screen_);
    const std::optional<int> status = app::testing::wait_for(child_);
    child_ = -1;
    return {status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, output_};
  }

 private:
  bool read_some() {
    char chunk[4096];
    const ssize_t n = ::read(screen_, chunk, sizeof chunk);
    if (n > 0) output_.append(chunk, static_cast<size_t>(n));
    return n > 0;
  }

  pid_t child_ = -1;
  int keys_ = -1, screen_ = -1;
  std::string output_;
};

}  // namespace app::testing
