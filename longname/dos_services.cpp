#include "longname/dos_services.h"

#include "platform/machine.h"
#include "platform/transfer_area.h"
#include "runtime/dos_call.h"

namespace longname {

namespace area = platform::transfer_area;

void DosServices::call_dos() {
  // The flags a caller left in the record are not loaded: the service sees a fresh Flags
  // word, and the record gets the flags the service left.
  platform::Registers regs = registers;
  regs.flags = 0;
  machine_.int21(regs);
  registers = regs;
}

bool DosServices::call_dos_with_record_name(uint16_t function, runtime::RecordRef record) {
  return call_dos_with_name(function, runtime::record_name(record.name));
}

bool DosServices::call_dos_with_name(uint16_t function, std::string_view name) {
  machine_.memory().write_string(area::first_name, name);
  registers.ax = function;
  registers.ds = area::first_name.segment;
  registers.dx = area::first_name.offset;
  call_dos();
  return !registers.carry();
}

bool DosServices::call_dos_with_path(uint16_t function, const runtime::LString& path) {
  machine_.memory().write_string(area::first_name, path.view());
  registers.ax = function;
  registers.ds = area::first_name.segment;
  registers.si = area::first_name.offset;
  call_dos();
  return !registers.carry();
}

bool DosServices::lfn_unsupported() const {
  return registers.carry() && registers.ax == lfn_unsupported_code;
}

}  // namespace longname
