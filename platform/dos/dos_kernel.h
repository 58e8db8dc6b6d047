// The DOS kernel of the machine: the state of the running program (drives and current
// directories, handles, the disk transfer area, directory searches) and the INT 21h
// dispatch by function number, and by subfunction for 71h, with the buffer its reads of
// files go through.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_result.h"
#include "platform/dos/file_handles.h"
#include "platform/dos/host_files.h"
#include "platform/dos/read_buffer.h"
#include "platform/dos/search_table.h"
#include "platform/host/host_calls.h"
#include "platform/machine/machine_config.h"
#include "platform/machine/memory.h"
#include "platform/machine/registers.h"

namespace platform::console {
class Console;
}

namespace platform::dos {

class DosKernel;

using Function = void (*)(DosKernel&, machine::Registers&);
struct FunctionRow {
  uint8_t number;
  Function handler;
};

// Each file of functions gives its rows.
std::span<const FunctionRow> system_functions();     // by AH: drives, version, exit
std::span<const FunctionRow> classic_functions();    // by AH: names and directories
std::span<const FunctionRow> handle_functions();     // by AH: open handles
std::span<const FunctionRow> search_functions();     // by AH: DTA and directory search
std::span<const FunctionRow> long_name_functions();  // by AL of AH = 71h

void fail(machine::Registers& regs, DosError error);           // carry set, AX = the DOS code
void succeed(machine::Registers& regs);                        // carry clear
void answer_unsupported(machine::Registers& regs);             // carry set, AX = 7100h: no long-filename function
void answer(machine::Registers& regs, const DosResult<>& done);  // fail with its code, or succeed
machine::FarPtr ds_dx(const machine::Registers& regs);
machine::FarPtr ds_si(const machine::Registers& regs);
machine::FarPtr es_di(const machine::Registers& regs);

class DosKernel {
 public:
  DosKernel(const machine::MachineConfig& config, machine::RealMemory& memory, console::Console& console);

  void int21(machine::Registers& regs);
  // The exit code of a 4Ch call, once, right after the program asked to end.
  std::optional<uint8_t> take_exit_code() { return std::exchange(exit_code_, std::nullopt); }
  void end_program(uint8_t code) { exit_code_ = code; }
  void close_all_files() { handles_.close_all(); }

  machine::RealMemory& memory() { return memory_; }
  console::Console& console() { return console_; }
  HostFiles& host() { return host_; }
  DosPaths& paths() { return paths_; }
  FileHandles& handles() { return handles_; }
  SearchTable& searches() { return searches_; }
  ReadBuffer& read_buffer() { return read_buffer_; }
  machine::FarPtr dta() const { return dta_; }
  void set_dta(machine::FarPtr at) { dta_ = at; }
  // What the console gave on a line read and the program has not read yet.
  std::string& console_input() { return console_input_; }

  // A zero-terminated name from the program's memory; 3 when it is longer than any path a
  // function takes.
  DosResult<std::string> name_at(machine::FarPtr at) const;
  // The path at `at`, resolved.
  DosResult<Location> resolve(machine::FarPtr at, NameStyle style);
  // False for a drive marked as having no long names, where every 71xxh answers 7100h.
  bool long_names_on(int drive) const;

 private:
  machine::RealMemory& memory_;
  console::Console& console_;
  bool long_names_;
  host::PosixCalls posix_calls_;  // the host's own calls, unless the configuration gives others
  HostFiles host_;
  DosPaths paths_;
  FileHandles handles_;
  SearchTable searches_;
  ReadBuffer read_buffer_;
  // By AH, each file's rows, those of the handles first: a run calls them most.
  std::array<std::span<const FunctionRow>, 4> function_rows_;
  std::span<const FunctionRow> long_name_rows_;  // by AL of AH = 71h
  machine::FarPtr dta_;
  std::string console_input_;
  std::optional<uint8_t> exit_code_;
};

}  // namespace platform::dos
