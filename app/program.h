// Velko on a machine: the start-up of the runtime, the console and the long-name layer in
// that order, then the main sequence. Tests and the benchmark run it in process.
#pragma once

namespace platform::pc {
class Machine;
}

namespace app {

// Runs Velko on the machine and returns its exit code.
int run_velko(platform::pc::Machine& machine);

}  // namespace app
