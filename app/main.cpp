// The host process: its terminal or pipes as the console, its argv and working directory
// as the machine, and Velko's exit code as the process's. The environment is read here
// and nowhere below.
#include <cstdlib>
#include <memory>
#include <string_view>

#include "app/host_options.h"
#include "app/program.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/output_buffer.h"
#include "platform/standard_descriptors.h"

namespace {

bool set_and_not_empty(const char* value) { return value != nullptr && *value != '\0'; }

// A terminal named dumb, or none named, takes no escape sequence; NO_COLOR of any value
// but the empty one asks for no colour (no-color.org).
platform::TerminalWishes terminal_wishes() {
  const char* term = std::getenv("TERM");
  return {set_and_not_empty(term) && std::string_view(term) != "dumb", !set_and_not_empty(std::getenv("NO_COLOR"))};
}

}  // namespace

int main(int argc, char** argv) {
  platform::open_closed_standard_descriptors();
  if (const auto text = app::host_option_text(argc, argv)) {
    platform::write_all(1, *text);
    return 0;
  }
  const std::unique_ptr<platform::Console> console = platform::Console::for_host(0, 1, terminal_wishes());
  platform::Machine machine(platform::MachineConfig::for_host(argc, argv), *console);
  return app::run_velko(machine);
}
