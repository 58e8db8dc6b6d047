// The runtime's start-up: the error variables, every slot of the routing table holding the
// runtime's own version, and the standard text files open on handles 0 and 1.
#include "runtime/runtime.h"

#include <cstdlib>

#include "runtime/short_versions.h"

namespace runtime {

Runtime::Runtime(platform::pc::Machine& machine) : machine_(machine), dos_(machine) {
  install_short_versions();
  // Unnamed records stand for the standard handles; opening them calls no DOS function.
  bind_text_record(*this, input_, "");
  bind_text_record(*this, output_, "");
  ResetText(input_);
  RewriteText(output_);
}

void Runtime::install_short_versions() {
  install_short_directories(*this, routes_);
  install_short_files(*this, routes_);
  install_name_binding(*this, routes_);
  install_short_arguments(*this, routes_);
  install_short_attributes(*this, routes_);
  install_short_path_search(*this, routes_);
}

void Runtime::Halt(uint8_t exit_code) {
  platform::machine::Registers regs;
  regs.ax = static_cast<uint16_t>(0x4C00 | exit_code);
  dos_.call(regs);
  // Function 4Ch unwinds to the machine's run call; a machine that let it return would
  // run the program on past its end.
  std::abort();
}

}  // namespace runtime
