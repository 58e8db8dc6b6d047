/*
 * Starts the spawner with a pipe on its standard input and another on its standard output, then
 * sends one request at a time and waits for its answer. The two pipe ends and the process id are
 * held from construction until the destructor closes the pipes and reaps the process.
 */
#include "bench/spawner_client.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

extern char** environ;

namespace bench {

SpawnerClient::SpawnerClient(const std::filesystem::path& spawner) {
  int requests[2];
  int answers[2];
  if (::pipe2(requests, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  if (::pipe2(answers, O_CLOEXEC) != 0) {
    // Saved first, since close may overwrite errno.
    const int error = errno;
    ::close(requests[0]);
    ::close(requests[1]);
    throw std::system_error(error, std::generic_category(), "pipe");
  }
  // Both pipes close on exec, but dup2's copies don't: the spawner keeps just its ends 0 and 1,
  // and so sees its input end when this side closes.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, requests[0], 0);
  ::posix_spawn_file_actions_adddup2(&actions, answers[1], 1);
  char* argv[] = {const_cast<char*>(spawner.c_str()), nullptr};
  // posix_spawn returns its error instead of setting errno.
  const int error = ::posix_spawn(&pid_, spawner.c_str(), &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(requests[0]);
  ::close(answers[1]);
  requests_ = requests[1];
  answers_ = answers[0];
  if (error != 0) {
    pid_ = -1;
    ::close(requests_);
    ::close(answers_);
    throw std::system_error(error, std::generic_category(), "no spawner " + spawner.string());
  }
}

// Closing its requests ends the spawner.
SpawnerClient::~SpawnerClient() {
  ::close(requests_);
  ::close(answers_);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

std::optional<RunOutcome> SpawnerClient::run(Start start, const std::filesystem::path& directory,
                                             const std::vector<std::string>& words) {
  std::string request(1, static_cast<char>(start));
  request += directory.string();
  request.push_back('\0');
  for (const std::string& word : words) {
    request += word;
    request.push_back('\0');
  }
  const auto length = static_cast<uint32_t>(request.size());
  // The limit covers the request without the four length bytes put before it next.
  if (length > request_limit) return std::nullopt;
  request.insert(0, reinterpret_cast<const char*>(&length), sizeof length);
  if (::write(requests_, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
    return std::nullopt;
  }
  RunOutcome outcome;
  auto* into = reinterpret_cast<char*>(&outcome);
  size_t got = 0;
  // A pipe may hand over the answer in parts; a read of 0 means the spawner has gone.
  while (got < sizeof outcome) {
    const ssize_t read = ::read(answers_, into + got, sizeof outcome - got);
    if (read <= 0) return std::nullopt;
    got += static_cast<size_t>(read);
  }
  return outcome;
}

}  // namespace bench
