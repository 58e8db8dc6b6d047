#include "app/host_machine.h"

#include <cstdlib>

namespace app {

platform::machine::MachineConfig host_machine(const HostProcess& process) {
  platform::machine::MachineConfig config;
  config.drives.push_back(platform::machine::DriveMapping{'C', "/", true});
  config.working_directory = process.working_directory;
  config.arguments = process.arguments;
  config.program_path = process.program_path;
  config.long_names = true;
  config.windows_version = 0x0400;
  // exit() leaves the frames of the run as they are: the host console's exit hook writes
  // out the screen and restores the terminal, and the end of the process frees the rest.
  config.end_process = [](int exit_code) { std::exit(exit_code); };
  return config;
}

}  // namespace app
