// How the runtime raises INT 21h: names are copied into the machine's transfer area and
// DS:DX (ES:DI for a second name) point at them; the registers after the call come back.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/registers.h"
#include "runtime/records.h"

namespace platform {
class Machine;
}

namespace runtime {

// The registers of a call: AX = function, DS at the transfer area, the rest 0.
platform::Registers dos_registers(uint16_t function);

// Raises INT 21h with the registers and gives them back as the call left them.
platform::Registers call_dos(platform::Machine& machine, platform::Registers regs);
// The same with DS:DX at a zero-terminated copy of the name (at most 255 characters).
platform::Registers call_dos_with_name(platform::Machine& machine, platform::Registers regs,
                                       std::string_view name);
// The same with ES:DI at a zero-terminated copy of a second name, as a rename takes it.
platform::Registers call_dos_with_names(platform::Machine& machine, platform::Registers regs,
                                        std::string_view name, std::string_view second_name);

// Closes a handle with DOS function 3Eh, except the standard handles 0 to 4, which belong
// to the program's whole run. Gives 0 or the DOS error code.
uint16_t close_handle(platform::Machine& machine, uint16_t handle);

// The characters of a record's name field before its terminating zero.
std::string_view record_name(const std::array<char, name_size>& name);

}  // namespace runtime
