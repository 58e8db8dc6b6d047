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
  // The machine has closed the files and finished the console, which wrote out the screen
  // and restored the terminal: the process ends there, with the frames of the run as they
  // are and no exit hooks or destructors run, and its end frees the rest.
  config.end_process = [](int exit_code) { std::_Exit(exit_code); };
  return config;
}

}  // namespace app
