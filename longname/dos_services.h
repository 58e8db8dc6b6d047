// The layer's one register record and the ways it raises INT 21h with it. Names and answer
// areas pass through the machine's transfer area; the record keeps a call's results until
// the next call.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/registers.h"
#include "runtime/lstring.h"
#include "runtime/records.h"

namespace platform {
class Machine;
}

namespace longname {

using DosRegisters = platform::Registers;

constexpr uint16_t lfn_unsupported_code = 0x7100;

class DosServices {
 public:
  explicit DosServices(platform::Machine& machine) : machine_(machine) {}

  platform::Machine& machine() { return machine_; }

  // The shared record of every call the layer makes through call_dos.
  DosRegisters registers;

  // Loads AX to ES from the record (not Flags), raises INT 21h, stores all ten back.
  void call_dos();
  // AX = function, DS:DX = a zero-terminated copy of the name; true when carry is clear.
  bool call_dos_with_name(uint16_t function, std::string_view name);
  // The same with the record's name.
  bool call_dos_with_record_name(uint16_t function, runtime::RecordRef record);
  // AX = function, DS:SI = a zero-terminated copy of the path; true when carry is clear.
  bool call_dos_with_path(uint16_t function, const runtime::LString& path);
  // The last call answered carry set with AX = 7100h.
  bool lfn_unsupported() const;

 private:
  platform::Machine& machine_;
};

}  // namespace longname
