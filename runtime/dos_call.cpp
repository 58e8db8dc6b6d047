// The runtime's INT 21h calls through the transfer area.
#include "runtime/dos_call.h"

#include <cstring>

#include "platform/machine.h"
#include "platform/transfer_area.h"

namespace runtime {

namespace area = platform::transfer_area;

namespace {

// A longer name is cut, not refused: of 300 characters the first 255 are stored, and the
// terminating zero takes the region's last byte.
constexpr size_t longest_name = 255;  // a region holds the characters and the zero
constexpr uint16_t last_standard_handle = 4;

void put_name(platform::Machine& machine, platform::FarPtr at, std::string_view name) {
  machine.memory().write_string(at, name.substr(0, longest_name));
}

}  // namespace

platform::Registers dos_registers(uint16_t function) {
  // AX carries the function number in its high byte and a subfunction, where there is one, in its
  // low byte, so 0x3E00 calls function 3Eh.
  platform::Registers regs;
  regs.ax = function;
  regs.ds = area::segment;
  regs.es = area::segment;
  return regs;
}

platform::Registers call_dos(platform::Machine& machine, platform::Registers regs) {
  machine.int21(regs);
  return regs;
}

platform::Registers call_dos_with_name(platform::Machine& machine, platform::Registers regs,
                                       std::string_view name) {
  put_name(machine, area::first_name, name);
  regs.ds = area::first_name.segment;
  regs.dx = area::first_name.offset;
  return call_dos(machine, regs);
}

platform::Registers call_dos_with_names(platform::Machine& machine, platform::Registers regs,
                                        std::string_view name, std::string_view second_name) {
  // The second name has a region of its own, so storing the first one afterwards leaves it whole.
  // ES:DI must be set here, because the call below raises the interrupt itself.
  put_name(machine, area::second_name, second_name);
  regs.es = area::second_name.segment;
  regs.di = area::second_name.offset;
  return call_dos_with_name(machine, regs, name);
}

uint16_t close_handle(platform::Machine& machine, uint16_t handle) {
  if (handle <= last_standard_handle) return 0;
  platform::Registers regs = dos_registers(0x3E00);
  regs.bx = handle;
  regs = call_dos(machine, regs);
  // AX is an error code only when carry is set; after a success its value is dropped and 0 is
  // given.
  return regs.carry() ? regs.ax : 0;
}

std::string_view record_name(const std::array<char, name_size>& name) {
  // A field filled without a zero gives all 80 characters instead of reading on. The view points
  // into the record, so it must not outlive it.
  return {name.data(), strnlen(name.data(), name.size())};
}

}  // namespace runtime
