// The one route from the program side to DOS: it raises INT 21h and INT 2Fh and owns the
// transfer area, where it lays the names, paths, records and data that a call hands over
// and reads back what a service answers there. A port to a DOS compiler replaces this file
// and the platform below it; everything above asks for "a name at DS:DX", never for an
// address.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/machine/registers.h"

namespace platform::pc {
class Machine;
}

namespace runtime {

class DosRoute {
 public:
  // The most bytes that one read or write call moves: the room of the data area.
  static constexpr uint16_t largest_piece = 0xFC00;

  explicit DosRoute(platform::pc::Machine& machine) : machine_(machine) {}

  // The registers of a call: AX = function, DS and ES at the transfer area, the rest 0.
  static platform::machine::Registers registers(uint16_t function);

  // Each raises INT 21h with the registers as given, apart from the pointers it names, and
  // gives them back as the call left them. Names and paths are cut to 255 characters.
  platform::machine::Registers call(platform::machine::Registers regs);
  // DS:DX at a zero-terminated copy of the name.
  platform::machine::Registers call_with_name(platform::machine::Registers regs, std::string_view name);
  // DS:SI at a zero-terminated copy of the path.
  platform::machine::Registers call_with_path(platform::machine::Registers regs, std::string_view path);
  // DS:DX at the name and ES:DI at the second name, as a rename takes them.
  platform::machine::Registers call_with_names(platform::machine::Registers regs, std::string_view name,
                                      std::string_view second_name);

  // DS:SI at the answer area, behind the prefix: the prefix then stands in front of the
  // text the service writes there (the prefix gets no zero of its own).
  platform::machine::Registers call_for_answer(platform::machine::Registers regs, std::string_view prefix = {});
  // DS:SI at the path and ES:DI at the answer area.
  platform::machine::Registers call_with_path_for_answer(platform::machine::Registers regs, std::string_view path);
  // The answer area's text from its first byte up to the zero, at most 255 characters.
  std::string answer() const;

  // DS:DX at the record area, for a service that fills a small record there.
  platform::machine::Registers call_with_record(platform::machine::Registers regs);
  // The bytes into the record area and DS:SI at them.
  platform::machine::Registers call_with_record_input(platform::machine::Registers regs,
                                             std::span<const uint8_t> bytes);
  // The first bytes of the record area.
  void read_record(std::span<uint8_t> into) const;

  // CX = the size of `into` (at most largest_piece) and DS:DX at the data area; after a
  // call that succeeded, the bytes it reported (AX, at most the size) are copied to `into`.
  platform::machine::Registers call_reading(platform::machine::Registers regs, std::span<uint8_t> into);
  // The bytes (at most largest_piece) into the data area, CX = their count, DS:DX at them.
  platform::machine::Registers call_writing(platform::machine::Registers regs, std::span<const uint8_t> bytes);

  // INT 2Fh with AX = 160Ah, the question whether Windows runs and which version.
  platform::machine::Registers windows_query();

 private:
  platform::pc::Machine& machine_;
};

}  // namespace runtime
