// The small PC that stands in for DOS: real-mode memory with the program segment prefix,
// the INT 21h and INT 2Fh entries over the host file system and console, and the run
// call that a program's exit (function 4Ch) unwinds to.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/armed_faults.h"
#include "platform/dos/dos_error.h"
#include "platform/machine/memory.h"
#include "platform/machine/machine_config.h"
#include "platform/machine/registers.h"
#include "platform/dos/short_name_cache.h"

namespace platform {

class Console;
class DosKernel;

// One interrupt as a test sees it: registers before and after, and the zero-terminated
// strings behind DS:DX, DS:SI and ES:DI before the call.
struct InterruptRecord {
  uint8_t interrupt = 0;
  Registers before, after;
  std::string ds_dx, ds_si, es_di;
};

enum class FaultKind {
  fail,         // carry set, AX = code, nothing done
  short_count,  // a read or write moves `count` bytes at most
  unsupported,  // carry set, AX = 7100h, nothing done
};

struct Fault {
  uint16_t ax = 0;            // the function to hit, compared with AX under ax_mask
  uint16_t ax_mask = 0xFF00;  // 0xFF00: any AL; 0xFFFF: exactly this AX
  std::optional<uint32_t> call_index;  // only the INT 21h call with this number (0 = first)
  FaultKind kind = FaultKind::fail;
  uint16_t code = code_of(DosError::access_denied);
  uint16_t count = 0;
  uint32_t times = 1;  // matching calls to hit; 0: every one
};

class Machine {
 public:
  Machine(MachineConfig config, Console& console);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  RealMemory& memory() { return memory_; }
  const RealMemory& memory() const { return memory_; }
  Console& console() { return console_; }

  // Raises an interrupt with the record, as a real-mode int86x call does: the service reads
  // the registers and writes its results and the flags back into the same record.
  void interrupt(uint8_t number, Registers& regs);
  void int21(Registers& regs) { interrupt(0x21, regs); }
  void int2f(Registers& regs) { interrupt(0x2F, regs); }

  // Runs the program; returns the exit code of its function 4Ch, or 0 when it returns.
  // Files the program left open are closed, as DOS closes them when a process ends.
  int run(const std::function<void()>& program);

  // Tests: every interrupt is recorded while recording is on.
  void start_recording() { recording_ = true; }
  void stop_recording() { recording_ = false; }
  const std::vector<InterruptRecord>& recorded() const { return records_; }
  void clear_recorded() { records_.clear(); }
  // Tests: the next matching INT 21h calls are answered by the fault instead.
  void inject(const Fault& fault) { faults_.arm(fault); }
  // The number of INT 21h calls made so far.
  uint32_t int21_calls() const { return int21_calls_; }
  // Tests: the directories listed, and those given their short names, so far.
  const ShortNameCache::Work& directory_work() const;

 private:
  void dos_call(Registers& regs);
  void windows_query(Registers& regs) const;

  MachineConfig config_;
  RealMemory memory_;
  Console& console_;
  std::unique_ptr<DosKernel> kernel_;
  bool recording_ = false;
  std::vector<InterruptRecord> records_;
  ArmedFaults<Fault> faults_;
  uint32_t int21_calls_ = 0;
};

}  // namespace platform
