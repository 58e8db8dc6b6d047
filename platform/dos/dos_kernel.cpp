// The kernel's state and its INT 21h dispatch.
#include "platform/dos/dos_kernel.h"

#include "platform/dos/dos_error.h"

namespace platform {

void fail(Registers& regs, uint16_t code) {
  regs.ax = code;
  regs.set_carry(true);
}

void succeed(Registers& regs) { regs.set_carry(false); }

void answer_unsupported(Registers& regs) { fail(regs, 0x7100); }

void answer(Registers& regs, uint16_t error) {
  if (error != 0) return fail(regs, error);
  succeed(regs);
}

FarPtr ds_dx(const Registers& regs) { return {regs.ds, regs.dx}; }
FarPtr ds_si(const Registers& regs) { return {regs.ds, regs.si}; }
FarPtr es_di(const Registers& regs) { return {regs.es, regs.di}; }

DosKernel::DosKernel(const MachineConfig& config, RealMemory& memory, Console& console)
    : memory_(memory),
      console_(console),
      long_names_(config.long_names),
      host_(config.host_calls != nullptr ? *config.host_calls : posix_calls_),
      paths_(config, host_),
      handles_(host_),
      dta_{psp_segment, 0x80} {
  for (const auto rows : {system_services(), classic_services(), handle_services(), search_services()}) {
    fill(functions_, rows);
  }
  fill(long_name_functions_, long_name_services());
}

void DosKernel::fill(std::array<Service, 256>& table, std::span<const ServiceRow> rows) {
  for (const ServiceRow& row : rows) table[row.number] = row.service;
}

void DosKernel::int21(Registers& regs) {
  const ShortNameCache::Call call(paths_.names());
  if (regs.ah() == 0x71) {
    // Without long names, or for a subfunction Windows does not have, the answer is 7100h.
    const Service service = long_names_ ? long_name_functions_[regs.al()] : nullptr;
    if (service == nullptr) return answer_unsupported(regs);
    return service(*this, regs);
  }
  const Service service = functions_[regs.ah()];
  if (service == nullptr) return fail(regs, dos_error::invalid_function);
  service(*this, regs);
}

std::optional<std::string> DosKernel::name_at(FarPtr at) const {
  constexpr size_t longest_path = 260;
  std::string name = memory_.read_string(at, longest_path + 1);
  if (name.size() > longest_path) return std::nullopt;
  return name;
}

bool DosKernel::resolve(Registers& regs, FarPtr at, NameStyle style, Location& out) {
  const std::optional<std::string> name = name_at(at);
  const uint16_t error = name ? paths_.resolve(*name, style, out) : dos_error::path_not_found;
  if (error != 0) fail(regs, error);
  return error == 0;
}

bool DosKernel::long_names_on(int drive) const {
  const Drive* mapped = paths_.drive(drive);
  return mapped == nullptr || mapped->long_names;
}

}  // namespace platform
