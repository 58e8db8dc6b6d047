// The one place that reads the host process: its arguments, working directory and binary,
// the environment variables that matter and the terminal facts of the standard ends.
#pragma once
#include "platform/machine/host_process.h"

namespace app {

platform::HostProcess read_host_process(int argc, char** argv);

}  // namespace app
