// The configuration of the machine that the program runs on when started from the host:
// the whole host file system as C:, the process's directory, arguments and binary.
#include <filesystem>
#include <system_error>

#include "platform/machine.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The binary as the kernel names it; argv[0] only when /proc is not there to ask.
std::string running_binary(const char* argv0) {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) return exe.string();
  if (argv0 == nullptr || *argv0 == '\0') return {};
  const fs::path absolute = fs::absolute(argv0, error);
  return error ? std::string{} : absolute.lexically_normal().string();
}

}  // namespace

MachineConfig MachineConfig::for_host(int argc, char** argv) {
  MachineConfig config;
  config.drives.push_back(DriveMapping{'C', "/", true});
  std::error_code error;
  config.working_directory = fs::current_path(error);
  // A working directory that has been removed leaves the program at the root.
  if (error) config.working_directory = "/";
  for (int i = 1; i < argc; ++i) config.arguments.emplace_back(argv[i]);
  config.program_path = running_binary(argc > 0 ? argv[0] : nullptr);
  config.long_names = true;
  config.windows_version = 0x0400;
  return config;
}

}  // namespace platform
