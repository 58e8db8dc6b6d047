// The machine that Velko runs on when started from the host: the whole host file system as
// C:, with the process's directory, arguments and binary.
#pragma once
#include "app/host_process.h"
#include "platform/machine/machine_config.h"

namespace app {

platform::machine::MachineConfig host_machine(const HostProcess& process);

}  // namespace app
