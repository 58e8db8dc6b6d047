/*
 * Raises INT 21h from one shared register record. The caller fills in the registers a service
 * needs, most calls here add the function number in AX, and the route supplies the buffers. What
 * comes back overwrites the record, so a result has to be read before the next call.
 */
#include "longname/dos_services.h"

namespace longname {

DosRegisters DosServices::loaded() const {
  DosRegisters regs = registers;
  // Only the copy loses its flags; the shared record keeps the last carry until take replaces it.
  regs.flags = 0;
  return regs;
}

bool DosServices::take(const DosRegisters& after) {
  // Stored after a failure too, since AX then holds the error code.
  registers = after;
  return !registers.carry();
}

// The caller sets AX beforehand and reads the carry from the record afterwards.
void DosServices::call_dos() { take(route_.call(loaded())); }

bool DosServices::call_dos_with_name(uint16_t function, std::string_view name) {
  registers.ax = function;
  return take(route_.call_with_name(loaded(), name));
}

bool DosServices::call_dos_with_record_name(uint16_t function, runtime::RecordRef record) {
  return call_dos_with_name(function, runtime::record_name(record.name));
}

bool DosServices::call_dos_with_names(uint16_t function, std::string_view name,
                                      std::string_view second_name) {
  registers.ax = function;
  return take(route_.call_with_names(loaded(), name, second_name));
}

bool DosServices::call_dos_with_path(uint16_t function, const runtime::LString& path) {
  registers.ax = function;
  return take(route_.call_with_path(loaded(), path.view()));
}

bool DosServices::call_dos_with_path_for_answer(uint16_t function, const runtime::LString& path) {
  registers.ax = function;
  return take(route_.call_with_path_for_answer(loaded(), path.view()));
}

bool DosServices::call_dos_for_answer(uint16_t function, std::string_view prefix) {
  registers.ax = function;
  return take(route_.call_for_answer(loaded(), prefix));
}

bool DosServices::call_dos_with_record(uint16_t function) {
  registers.ax = function;
  return take(route_.call_with_record(loaded()));
}

bool DosServices::call_dos_with_record_input(uint16_t function, std::span<const uint8_t> bytes) {
  registers.ax = function;
  return take(route_.call_with_record_input(loaded(), bytes));
}

bool DosServices::call_dos_reading(uint16_t function, std::span<uint8_t> into) {
  registers.ax = function;
  return take(route_.call_reading(loaded(), into));
}

bool DosServices::call_dos_writing(uint16_t function, std::span<const uint8_t> bytes) {
  registers.ax = function;
  return take(route_.call_writing(loaded(), bytes));
}

bool DosServices::lfn_unsupported() const {
  // Carry must be set as well, because after a success AX is a result and could hold the same
  // number.
  return registers.carry() && registers.ax == lfn_unsupported_code;
}

}  // namespace longname
