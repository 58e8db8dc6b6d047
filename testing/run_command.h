// Test support for the tests that run other programs (tmux for the terminal, groff of the
// manual page, dpkg-deb of the package): one host command run to its end, its output
// collected.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace app::testing {

struct CommandResult {
  int status = -1;  // the exit code; -1 when the command could not be run or did not end normally
  std::string output;
};

// Runs the command, found on PATH, with standard input left alone and standard output
// collected; standard error too when errors_too is set, else it reaches the test's own.
inline CommandResult run_command(const std::vector<std::string>& words, bool errors_too = false) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    if (errors_too) ::dup2(out[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  CommandResult result;
  char chunk[4096];
  ssize_t n;
  while ((n = ::read(out[0], chunk, sizeof chunk)) > 0) result.output.append(chunk, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

// Whether a program can be run at all: the tests that need one are skipped without it.
inline bool installed(const std::string& program) {
  return run_command({"sh", "-c", "command -v \"$0\" >/dev/null", program}).status == 0;
}

}  // namespace app::testing
