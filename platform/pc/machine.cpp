// The machine: its memory with the program segment prefix, the interrupt entries with the
// observers that tests install in front of the handlers, the run call, and the program's
// end, which ends the process or unwinds to the run call.
#include "platform/pc/machine.h"

#include <optional>
#include <string>

#include "platform/console/console.h"
#include "platform/dos/dos_kernel.h"
#include "platform/machine/program_segment.h"

namespace platform::pc {
namespace {

// Function 4Ch unwinds the program to run() on a machine that does not end its process
// there. This is the program's end, not an error, and nothing but run() catches it.
struct ProgramEnd {
  uint8_t code;
};

}  // namespace

Machine::Machine(machine::MachineConfig config, console::Console& console)
    : config_(std::move(config)),
      console_(console),
      kernel_(std::make_unique<dos::DosKernel>(config_, memory_, console_)) {
  // An argument that names a host entry the DOS side cannot name as written (a character
  // the code page cannot show, or one that no long name holds) reaches the program as the
  // DOS path that the kernel itself resolves, short names where C: has no long ones.
  constexpr int drive_c = 2;
  const dos::NameStyle style =
      config_.long_names && kernel_->long_names_on(drive_c) ? dos::NameStyle::long_name : dos::NameStyle::classic;
  const machine::ArgumentPath dos_path = [this, style](const std::string& argument) {
    return kernel_->paths().dos_path_of(argument, style);
  };
  program_path_placed_ = !config_.program_path.asked_later();
  machine::write_program_prefix(memory_, machine::command_tail_for(config_.arguments, dos_path),
                                program_path_placed_ ? machine::dos_path_for(config_.program_path()) : "");
}

void Machine::place_program_path() {
  if (program_path_placed_) return;
  program_path_placed_ = true;
  machine::write_program_path(memory_, machine::dos_path_for(config_.program_path()));
}

Machine::~Machine() = default;

const dos::ShortNameCache::Work& Machine::directory_work() const { return kernel_->paths().names().work(); }

void Machine::interrupt(uint8_t number, machine::Registers& regs) {
  if (number != 0x21 && number != 0x2F) return;  // no other interrupt has a handler here
  observed(0, number, regs);
  if (const std::optional<uint8_t> code = kernel_->take_exit_code()) end_program(*code);
}

// As DOS closes a process's files when it ends, with the program's frames left as they are.
void Machine::end_program(uint8_t code) {
  kernel_->close_all_files();
  if (config_.end_process) {
    console_.finish();
    config_.end_process(code);
  }
  throw ProgramEnd{code};
}

// The observers from this one on, each around the next, and the handler inside the last.
void Machine::observed(size_t observer, uint8_t number, machine::Registers& regs) {
  if (observer == observers_.size()) return serve(number, regs);
  observers_[observer]->observe(number, regs, [this, observer, number](machine::Registers& served) {
    observed(observer + 1, number, served);
  });
}

void Machine::serve(uint8_t number, machine::Registers& regs) {
  if (number == 0x2F) return windows_query(regs);
  kernel_->int21(regs);
}

// INT 2Fh AX = 160Ah asks for Windows: AX = 0 (unless a test machine answers another) and
// BX = its version (CX = 3: enhanced mode); plain DOS leaves the registers as they were.
void Machine::windows_query(machine::Registers& regs) const {
  if (regs.ax != 0x160A || !config_.windows_version) return;
  regs.ax = config_.windows_answer;
  regs.bx = *config_.windows_version;
  regs.cx = 3;
}

int Machine::run(const std::function<void()>& program) {
  int code = 0;
  try {
    program();
  } catch (const ProgramEnd& end) {
    code = end.code;
  }
  kernel_->close_all_files();
  return code;
}

}  // namespace platform::pc
