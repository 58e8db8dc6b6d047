// The host process: its terminal or pipes as the console, its arguments and working
// directory as the machine, and Velko's exit code as the process's.
#include <memory>

#include "app/host_machine.h"
#include "app/host_options.h"
#include "app/host_process.h"
#include "app/program.h"
#include "platform/console/console.h"
#include "platform/pc/machine.h"
#include "platform/console/output_buffer.h"
#include "platform/host/standard_descriptors.h"

int main(int argc, char** argv) {
  platform::host::open_closed_standard_descriptors();
  if (const auto text = app::host_option_text(argc, argv)) {
    platform::console::write_all(1, *text);
    return 0;
  }
  const app::HostProcess process = app::read_host_process(argc, argv);
  const std::unique_ptr<platform::console::Console> console = platform::console::Console::for_host(process.terminal);
  platform::pc::Machine machine(app::host_machine(process), *console);
  return app::run_velko(machine);
}
