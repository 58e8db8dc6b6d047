#include "app/host_process.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "app/host_conventions.h"

namespace app {
namespace {

// The running binary's path from /proc, read in one call when it fits the buffer.
std::optional<std::string> kernel_binary_path() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return std::nullopt;
    if (static_cast<size_t>(length) < path.size()) {
      path.resize(static_cast<size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// The binary as the kernel names it; argv[0] only when /proc is not there to ask.
std::string running_binary(const std::string& argv0) {
  if (std::optional<std::string> exe = kernel_binary_path()) return std::move(*exe);
  if (argv0.empty()) return {};
  char resolved[PATH_MAX];
  return ::realpath(argv0.c_str(), resolved) != nullptr ? std::string(resolved) : std::string{};
}

// The working directory as the host names it; empty when it has been removed, so that no
// relative name is taken to mean another directory.
std::string current_directory() {
  std::string path(256, '\0');
  while (::getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) return {};
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  return path;
}

// Each variable of the conventions decides its wish.
platform::console::TerminalWishes terminal_wishes() {
  platform::console::TerminalWishes wishes;
  for (const HostConvention& c : host_conventions()) {
    if (c.place == Place::environment) wishes.*c.wish = c.grants(::getenv(std::string(c.name).c_str()));
  }
  return wishes;
}

}  // namespace

HostProcess read_host_process(int argc, char** argv) {
  HostProcess process;
  for (int i = 1; i < argc; ++i) process.arguments.emplace_back(argv[i]);
  process.working_directory = current_directory();
  process.program_path = platform::machine::ProgramPath(
      [argv0 = std::string(argc > 0 && argv[0] != nullptr ? argv[0] : "")] { return running_binary(argv0); });
  process.terminal = platform::console::HostTerminal::probe(0, 1, terminal_wishes());
  return process;
}

}  // namespace app
