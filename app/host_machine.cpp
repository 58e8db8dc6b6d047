#include "app/host_machine.h"

namespace app {

platform::machine::MachineConfig host_machine(const HostProcess& process) {
  platform::machine::MachineConfig config;
  config.drives.push_back(platform::machine::DriveMapping{'C', "/", true});
  config.working_directory = process.working_directory;
  config.arguments = process.arguments;
  config.program_path = process.program_path;
  config.long_names = true;
  config.windows_version = 0x0400;
  return config;
}

}  // namespace app
