// The configuration of the machine that the program runs on when started from the host:
// the whole host file system as C:, the process's directory, arguments and binary.
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/machine.h"

namespace platform {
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
std::string running_binary(const char* argv0) {
  if (std::optional<std::string> exe = kernel_binary_path()) return std::move(*exe);
  if (argv0 == nullptr || *argv0 == '\0') return {};
  char resolved[PATH_MAX];
  return ::realpath(argv0, resolved) != nullptr ? std::string(resolved) : std::string{};
}

// The working directory as the host names it. One that has been removed leaves the
// program at the root.
std::string current_directory() {
  std::string path(256, '\0');
  while (::getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  return path;
}

}  // namespace

MachineConfig MachineConfig::for_host(int argc, char** argv) {
  MachineConfig config;
  config.drives.push_back(DriveMapping{'C', "/", true});
  config.working_directory = current_directory();
  for (int i = 1; i < argc; ++i) config.arguments.emplace_back(argv[i]);
  config.program_path = running_binary(argc > 0 ? argv[0] : nullptr);
  config.long_names = true;
  config.windows_version = 0x0400;
  return config;
}

}  // namespace platform
