// Test support: the built binary as a child process of the test, started in a directory
// with the environment the test means and its descriptors and limits set up by the caller,
// read from and waited for with a deadline so that no test hangs on a run that went wrong.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/host_conventions.h"

namespace app::testing {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds patience{10};

// One variable of the child's environment: a value, or unset.
struct Variable {
  std::string name;
  std::optional<std::string> value;
};
using Variables = std::vector<Variable>;

// What a colour terminal's environment says, for runs whose outcome must not depend on the
// shell that runs the tests: each variable of the host conventions as a colour terminal has it.
inline Variables colour_terminal() {
  Variables variables;
  for (const HostConvention& c : host_conventions()) {
    if (c.place != Place::environment) continue;
    const char* value = c.colour_terminal;
    variables.push_back({std::string(c.name), value ? std::optional<std::string>(value) : std::nullopt});
  }
  return variables;
}

// The test's own environment with the variables set or taken out, as execve takes it.
inline std::vector<std::string> environment_with(const Variables& variables) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    if (std::none_of(variables.begin(), variables.end(), [&](const Variable& v) { return v.name == name; })) {
      entries.emplace_back(text);
    }
  }
  for (const Variable& v : variables) {
    if (v.value) entries.push_back(v.name + "=" + *v.value);
  }
  return entries;
}

// The binary in `directory` with these arguments and the test's environment changed by
// `variables`, once `prepare` has set up the child's descriptors and limits. No core file
// is left behind by a signal.
inline pid_t start_velko(const std::filesystem::path& directory, std::vector<std::string> arguments,
                         const std::function<void()>& prepare, const Variables& variables = {}) {
  std::string binary = VELKO_BINARY;
  std::vector<char*> argv{binary.data()};
  for (std::string& word : arguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = environment_with(variables);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    prepare();
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return child;
}

// The child's wait status, or nothing when it has not ended in time (it is then killed).
inline std::optional<int> wait_for(pid_t child) {
  const auto deadline = Clock::now() + patience;
  int status = 0;
  while (Clock::now() < deadline) {
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return std::nullopt;
}

// What the descriptor gives until it holds the text, or until it ends when no text is
// given; for at most ten seconds. A terminal's master side ends with an error once the
// program is gone, a pipe with end of file.
inline std::string read_until(int fd, std::string_view text = {}) {
  std::string got;
  const auto deadline = Clock::now() + patience;
  while ((text.empty() || got.find(text) == std::string::npos) && Clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 50) <= 0) continue;
    char chunk[4096];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    got.append(chunk, static_cast<size_t>(n));
  }
  return got;
}

// A run of the binary to its end: how it ended (nothing when not in time) and all it wrote.
struct Ended {
  std::optional<int> status;
  std::string output;
};

// The binary run to its end in `directory` with `input` waiting in a pipe and its output
// read from one, so that neither is a terminal, whatever the environment says. The input is
// in the pipe before the program starts, so it cannot end before the test has typed it.
inline Ended run_to_end(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                        const std::string& input, const Variables& variables = {}) {
  int in[2], out[2];
  if (::pipe(in) != 0) return {};
  const bool typed = ::write(in[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
  ::close(in[1]);
  if (!typed || ::pipe(out) != 0) {
    ::close(in[0]);
    return {};
  }
  const pid_t child = start_velko(directory, arguments, [&] {
    if (::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0) ::_exit(127);
    for (const int fd : {in[0], out[0], out[1]}) ::close(fd);
  }, variables);
  ::close(in[0]);
  ::close(out[1]);
  Ended ended;
  ended.output = read_until(out[0]);
  ::close(out[0]);
  ended.status = wait_for(child);
  return ended;
}

inline std::string describe(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + ::strsignal(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace app::testing
