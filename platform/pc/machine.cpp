// The machine: its memory with the program segment prefix, the interrupt entries with the
// test recorder and fault injection in front of the kernel, and the run call that a
// program's end unwinds to.
#include "platform/pc/machine.h"

#include "platform/dos/dos_kernel.h"
#include "platform/machine/program_segment.h"

namespace platform {
namespace {

// Function 4Ch unwinds the program to run(). This is the program's end, not an error, and
// nothing but run() catches it.
struct ProgramEnd {
  uint8_t code;
};

constexpr size_t longest_recorded_string = 255;

bool hits(const Fault& fault, const Registers& regs, uint32_t call_number) {
  if (fault.call_index) return *fault.call_index == call_number;
  return (regs.ax & fault.ax_mask) == (fault.ax & fault.ax_mask);
}

bool moves_bytes(const Registers& regs) { return regs.ah() == 0x3F || regs.ah() == 0x40; }

}  // namespace

Machine::Machine(MachineConfig config, Console& console)
    : config_(std::move(config)), console_(console), kernel_(std::make_unique<DosKernel>(config_, memory_, console_)) {
  // An argument that names a host entry the DOS side cannot name as written (a character
  // the code page cannot show, or one that no long name holds) reaches the program as the
  // DOS path that the kernel itself resolves, short names where C: has no long ones.
  constexpr int drive_c = 2;
  const NameStyle style = config_.long_names && kernel_->long_names_on(drive_c) ? NameStyle::long_name : NameStyle::classic;
  const ArgumentPath dos_path = [this, style](const std::string& argument) {
    return kernel_->paths().dos_path_of(argument, style);
  };
  write_program_prefix(memory_, command_tail_for(config_.arguments, dos_path), dos_path_for(config_.program_path));
}

Machine::~Machine() = default;

const ShortNameCache::Work& Machine::directory_work() const { return kernel_->paths().names().work(); }

void Machine::interrupt(uint8_t number, Registers& regs) {
  if (number != 0x21 && number != 0x2F) return;  // no other interrupt has a service here
  InterruptRecord* record = nullptr;
  if (recording_) {
    const RealMemory& m = memory_;
    records_.push_back({number, regs, regs, m.read_string({regs.ds, regs.dx}, longest_recorded_string),
                        m.read_string({regs.ds, regs.si}, longest_recorded_string),
                        m.read_string({regs.es, regs.di}, longest_recorded_string)});
    record = &records_.back();
  }
  if (number == 0x2F) {
    windows_query(regs);
  } else {
    dos_call(regs);
  }
  if (record != nullptr) record->after = regs;
  if (const std::optional<uint8_t> code = kernel_->take_exit_code()) throw ProgramEnd{*code};
}

void Machine::dos_call(Registers& regs) {
  const uint32_t call_number = int21_calls_++;
  const std::optional<Fault> fault = faults_.take([&](const Fault& f) { return hits(f, regs, call_number); });
  if (!fault) return kernel_->int21(regs);
  switch (fault->kind) {
    case FaultKind::fail:
      regs.ax = fault->code;
      regs.set_carry(true);
      return;
    case FaultKind::unsupported: return answer_unsupported(regs);
    case FaultKind::short_count: {
      const uint16_t asked = regs.cx;
      if (!moves_bytes(regs) || fault->count >= asked) return kernel_->int21(regs);
      // A count of 0 must not reach the kernel: a write of no bytes is DOS's truncation.
      if (fault->count == 0) {
        regs.ax = 0;
        regs.set_carry(false);
        return;
      }
      regs.cx = fault->count;
      kernel_->int21(regs);
      regs.cx = asked;
      return;
    }
  }
}

// INT 2Fh AX = 160Ah asks for Windows: AX = 0 (unless a test machine answers another) and
// BX = its version (CX = 3: enhanced mode); plain DOS leaves the registers as they were.
void Machine::windows_query(Registers& regs) const {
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

}  // namespace platform
