// The configuration of the machine that the program runs on when started from the host:
// the whole host file system as C:, with the process's directory, arguments and binary.
#include "platform/machine/host_process.h"
#include "platform/machine/machine_config.h"

namespace platform {

MachineConfig MachineConfig::for_host(const HostProcess& process) {
  MachineConfig config;
  config.drives.push_back(DriveMapping{'C', "/", true});
  config.working_directory = process.working_directory;
  config.arguments = process.arguments;
  config.program_path = process.program_path;
  config.long_names = true;
  config.windows_version = 0x0400;
  return config;
}

}  // namespace platform
