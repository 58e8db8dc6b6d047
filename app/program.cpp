// Velko's start-up, on the one thread of the program, inside the machine's run so that
// every exit unwinds to it.
#include "app/program.h"

#include "inspector/main_sequence.h"
#include "longname/long_name_layer.h"
#include "platform/pc/machine.h"
#include "runtime/console_access.h"
#include "runtime/runtime.h"

namespace app {

int run_velko(platform::pc::Machine& machine) {
  return machine.run([&machine] {
    runtime::Runtime runtime(machine);
    runtime::ConsoleAccess console(machine.console());
    longname::LongNameLayer layer(runtime, machine);
    layer.init_long_name_layer();
    inspector::Session session(runtime, console);
    inspector::MainSequence(session);
  });
}

}  // namespace app
