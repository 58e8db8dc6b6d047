// The small PC that stands in for DOS: real-mode memory with the program segment prefix,
// the INT 21h and INT 2Fh entries over the host file system and console, and the run
// call, which a program's exit (function 4Ch) ends the process from or unwinds to.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/machine/machine_config.h"
#include "platform/machine/memory.h"
#include "platform/machine/registers.h"
#include "platform/dos/short_name_cache.h"
#include "platform/pc/interrupt_observer.h"

namespace platform::console {
class Console;
}

namespace platform::dos {
class DosKernel;
}

namespace platform::pc {

class Machine {
 public:
  Machine(machine::MachineConfig config, console::Console& console);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  machine::RealMemory& memory() { return memory_; }
  const machine::RealMemory& memory() const { return memory_; }
  console::Console& console() { return console_; }

  // Raises an interrupt with the record, as a real-mode int86x call does: the handler reads
  // the registers and writes its results and the flags back into the same record.
  void interrupt(uint8_t number, machine::Registers& regs);
  void int21(machine::Registers& regs) { interrupt(0x21, regs); }
  void int2f(machine::Registers& regs) { interrupt(0x2F, regs); }

  // Runs the program; returns the exit code of its function 4Ch, or 0 when it returns.
  // Files the program left open are closed, as DOS closes them when a process ends. On a
  // machine configured to end its process, 4Ch does that and the run never returns from it.
  int run(const std::function<void()>& program);

  // Puts the program's path behind the environment block, where argument 0 is read, when
  // it is asked of the host only now: before the program's first read of it.
  void place_program_path();

  // Tests: the observer sees every later interrupt, around the handlers and the observers
  // installed after it. It must outlive the machine's calls.
  void install(InterruptObserver& observer) { observers_.push_back(&observer); }
  // Tests: the directories listed, and those given their short names, so far.
  const dos::ShortNameCache::Work& directory_work() const;

 private:
  [[noreturn]] void end_program(uint8_t code);
  void observed(size_t observer, uint8_t number, machine::Registers& regs);
  void serve(uint8_t number, machine::Registers& regs);
  void windows_query(machine::Registers& regs) const;

  machine::MachineConfig config_;
  machine::RealMemory memory_;
  console::Console& console_;
  std::unique_ptr<dos::DosKernel> kernel_;
  std::vector<InterruptObserver*> observers_;
  bool program_path_placed_ = false;
};

}  // namespace platform::pc
