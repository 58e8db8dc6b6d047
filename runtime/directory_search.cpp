// The runtime's short-name directory search (1Ah, 4Eh, 4Fh) and its expansion of an empty
// path to the current directory (19h, 47h), which the path conversion falls back on.
#include <array>
#include <cstring>
#include <string>

#include "runtime/dos_route.h"
#include "runtime/runtime.h"
#include "runtime/up_case.h"

namespace runtime {

namespace {

constexpr size_t longest_pattern = 79;
constexpr uint16_t match_everything = 0x3F;  // files, hidden, system, directories, label
// The search's transfer record (DTA): 21 bytes DOS keeps for the next search, the
// attributes, time, date and size, then the short name of the entry found.
constexpr size_t search_record_size = 43;
constexpr size_t found_name_offset = 0x1E;
constexpr size_t longest_found_name = 12;

std::string found_name(const DosRoute& dos) {
  std::array<uint8_t, search_record_size> found{};
  dos.read_record(found);
  const char* name = reinterpret_cast<const char*>(found.data() + found_name_offset);
  return std::string(name, strnlen(name, longest_found_name));
}

}  // namespace

// In a subdirectory DOS finds "." and ".." first, which name the directory and its parent
// rather than an entry; the search goes on past them.
LString Runtime::FindFirstName(const LString& pattern) {
  dos_.call_with_record(DosRoute::registers(0x1A00));
  platform::machine::Registers regs = DosRoute::registers(0x4E00);
  regs.cx = match_everything;
  regs = dos_.call_with_name(regs, pattern.view().substr(0, longest_pattern));
  std::string name;
  for (; !regs.carry(); regs = dos_.call(DosRoute::registers(0x4F00))) {
    name = found_name(dos_);
    if (name != "." && name != "..") break;
  }
  dos_error = regs.carry() ? regs.ax : 0;
  if (regs.carry()) return {};
  return LString(name);
}

uint16_t Runtime::ExpandEmptyPath(LString& path) {
  const char drive = static_cast<char>('A' + dos_.call(DosRoute::registers(0x1900)).al());
  // DL = 0: the current drive.
  const platform::machine::Registers regs = dos_.call_for_answer(DosRoute::registers(0x4700));
  path = LString(std::string{drive, ':', '\\'});
  if (regs.carry()) {
    set_io_result(regs.ax);
    return regs.ax;
  }
  const std::string directory = dos_.answer();
  for (const char c : directory) path += UpCase(c);
  if (!directory.empty()) path += '\\';
  return 0;
}

}  // namespace runtime
