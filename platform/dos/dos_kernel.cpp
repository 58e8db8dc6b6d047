// The kernel's state and its INT 21h dispatch.
#include "platform/dos/dos_kernel.h"

#include <span>

namespace platform::dos {

using machine::Registers;

void fail(Registers& regs, DosError error) {
  regs.ax = code_of(error);
  regs.set_carry(true);
}

void succeed(Registers& regs) { regs.set_carry(false); }

// 7100h is no DOS error code: it is what AX holds after a call to a function that is not
// there, as Windows answers it.
void answer_unsupported(Registers& regs) {
  regs.ax = 0x7100;
  regs.set_carry(true);
}

void answer(Registers& regs, const DosResult<>& done) {
  if (!done) return fail(regs, done.error());
  succeed(regs);
}

machine::FarPtr ds_dx(const Registers& regs) { return {regs.ds, regs.dx}; }
machine::FarPtr ds_si(const Registers& regs) { return {regs.ds, regs.si}; }
machine::FarPtr es_di(const Registers& regs) { return {regs.es, regs.di}; }

DosKernel::DosKernel(const machine::MachineConfig& config, machine::RealMemory& memory, console::Console& console)
    : memory_(memory),
      console_(console),
      long_names_(config.long_names),
      host_(config.host_calls != nullptr ? *config.host_calls : posix_calls_),
      paths_(config, host_),
      handles_(host_),
      function_rows_{handle_functions(), system_functions(), classic_functions(), search_functions()},
      long_name_rows_(long_name_functions()),
      dta_{machine::psp_segment, 0x80} {}

namespace {
constexpr uint8_t read_function = 0x3F;
constexpr uint8_t seek_function = 0x42;

// The handler of a function number in the rows, none when no row has it. The rows are
// looked through at each call rather than put into a table of 256 entries: a run makes a
// few dozen calls, and a table would be written whole at every start.
Function handler_of(uint8_t number, std::span<const std::span<const FunctionRow>> tables) {
  for (const std::span<const FunctionRow> rows : tables) {
    for (const FunctionRow& row : rows) {
      if (row.number == number) return row.handler;
    }
  }
  return nullptr;
}
}  // namespace

void DosKernel::int21(Registers& regs) {
  const ShortNameCache::Call call(paths_.names());
  if (regs.ah() != read_function && regs.ah() != seek_function) read_buffer_.drop();
  if (regs.ah() == 0x71) {
    // Without long names, or for a subfunction Windows does not have, the answer is 7100h.
    const Function function = long_names_ ? handler_of(regs.al(), {&long_name_rows_, 1}) : nullptr;
    if (function == nullptr) return answer_unsupported(regs);
    return function(*this, regs);
  }
  const Function function = handler_of(regs.ah(), function_rows_);
  if (function == nullptr) return fail(regs, DosError::invalid_function);
  function(*this, regs);
}

DosResult<std::string> DosKernel::name_at(machine::FarPtr at) const {
  constexpr size_t longest_path = 260;
  std::string name = memory_.read_string(at, longest_path + 1);
  if (name.size() > longest_path) return DosError::path_not_found;
  return name;
}

DosResult<Location> DosKernel::resolve(machine::FarPtr at, NameStyle style) {
  const DosResult<std::string> name = name_at(at);
  if (!name) return name.error();
  return paths_.resolve(*name, style);
}

bool DosKernel::long_names_on(int drive) const {
  const Drive* mapped = paths_.drive(drive);
  return mapped == nullptr || mapped->long_names;
}

}  // namespace platform::dos
