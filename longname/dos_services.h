// The layer's one register record and the ways it raises INT 21h with it. Every call goes
// through the runtime's route to DOS, which lays names, paths, records and data into the
// transfer area; the record keeps a call's results until the next call.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/machine/registers.h"
#include "runtime/dos_route.h"
#include "runtime/lstring.h"
#include "runtime/records.h"

namespace platform::pc {
class Machine;
}

namespace longname {

using DosRegisters = platform::machine::Registers;

constexpr uint16_t lfn_unsupported_code = 0x7100;

class DosServices {
 public:
  explicit DosServices(platform::pc::Machine& machine) : route_(machine) {}

  // The route, for the calls that raise INT 21h with a record of their own and for reading
  // back what a service answered.
  runtime::DosRoute& route() { return route_; }

  // The shared record of every call the layer makes through call_dos.
  DosRegisters registers;

  // Loads AX to ES from the record (not Flags), raises INT 21h, stores all ten back.
  void call_dos();
  // Each sets AX = function and the pointers it names, then goes on as call_dos; true when
  // carry is clear.
  // DS:DX = a zero-terminated copy of the name.
  bool call_dos_with_name(uint16_t function, std::string_view name);
  // The same with the record's name.
  bool call_dos_with_record_name(uint16_t function, runtime::RecordRef record);
  // DS:DX = the name and ES:DI = the second name.
  bool call_dos_with_names(uint16_t function, std::string_view name, std::string_view second_name);
  // DS:SI = a zero-terminated copy of the path.
  bool call_dos_with_path(uint16_t function, const runtime::LString& path);
  // DS:SI = the path and ES:DI = the answer area, which route().answer() reads back.
  bool call_dos_with_path_for_answer(uint16_t function, const runtime::LString& path);
  // DS:SI = the answer area behind the prefix; route().answer() gives prefix and answer.
  bool call_dos_for_answer(uint16_t function, std::string_view prefix);
  // DS:DX = the record area, which route().read_record() reads back.
  bool call_dos_with_record(uint16_t function);
  // DS:SI = the bytes, laid into the record area.
  bool call_dos_with_record_input(uint16_t function, std::span<const uint8_t> bytes);
  // CX = the size and DS:DX = the data area; on success the bytes read are in `into`.
  bool call_dos_reading(uint16_t function, std::span<uint8_t> into);
  // CX = the count and DS:DX = the data area, which holds the bytes.
  bool call_dos_writing(uint16_t function, std::span<const uint8_t> bytes);
  // The last call answered carry set with AX = 7100h.
  bool lfn_unsupported() const;

 private:
  // The record as a call loads it: Flags fresh, so no carry of the last call goes in.
  DosRegisters loaded() const;
  // Stores what the call left; true when carry is clear.
  bool take(const DosRegisters& after);

  runtime::DosRoute route_;
};

}  // namespace longname
