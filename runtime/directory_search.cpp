// The runtime's short-name directory search (1Ah, 4Eh) and its expansion of an empty path
// to the current directory (19h, 47h), which the path conversion falls back on.
#include "platform/machine.h"
#include "platform/transfer_area.h"
#include "runtime/dos_call.h"
#include "runtime/runtime.h"

namespace runtime {

namespace area = platform::transfer_area;

namespace {

constexpr size_t longest_pattern = 79;
constexpr uint16_t match_everything = 0x3F;  // files, hidden, system, directories, label
constexpr uint16_t found_name_offset = 0x1E;  // in the search's transfer area (DTA)
constexpr size_t longest_found_name = 12;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

LString Runtime::FindFirstName(const LString& pattern) {
  platform::Registers regs = dos_registers(0x1A00);
  regs.dx = area::record.offset;
  call_dos(machine_, regs);
  regs = dos_registers(0x4E00);
  regs.cx = match_everything;
  regs = call_dos_with_name(machine_, regs, pattern.view().substr(0, longest_pattern));
  dos_error = regs.carry() ? regs.ax : 0;
  if (regs.carry()) return {};
  return LString(machine_.memory().read_string(area::record + found_name_offset,
                                               longest_found_name));
}

LString Runtime::ExpandEmptyPath() {
  const char drive = static_cast<char>('A' + call_dos(machine_, dos_registers(0x1900)).al());
  platform::Registers regs = dos_registers(0x4700);
  regs.si = area::answer.offset;
  regs = call_dos(machine_, regs);  // DL = 0: the current drive
  LString path(std::string{drive, ':', '\\'});
  if (regs.carry()) {
    set_io_result(regs.ax);
    return path;
  }
  const std::string directory = machine_.memory().read_string(area::answer, LString::capacity);
  path += directory;
  if (!directory.empty()) path += '\\';
  LString upper_path;
  for (const char c : path.view()) upper_path += upper(c);
  return upper_path;
}

}  // namespace runtime
