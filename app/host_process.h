// What the program takes from the host process it runs in, read in the one place that
// reads it: its arguments, where it was started, which binary it is, whether its standard
// ends are terminals and what the environment asks of a terminal. main reads them once;
// everything below takes them as this plain value, so a test can give any of it without
// changing its own process.
#pragma once
#include <string>
#include <vector>

#include "platform/console/host_terminal.h"
#include "platform/machine/machine_config.h"

namespace app {

struct HostProcess {
  std::vector<std::string> arguments;  // the command line after the program's name
  std::string working_directory;       // as the host names it; empty when it is gone
  // The running binary, asked of the host when the program asks; empty when it cannot be told.
  platform::machine::ProgramPath program_path;
  platform::console::HostTerminal terminal;
};

HostProcess read_host_process(int argc, char** argv);

}  // namespace app
