// Test support: the observer that answers chosen INT 21h calls with a fault instead of the
// kernel: a failure with a code, a read or write that comes back short, or the 7100h of a
// DOS without the function.
#pragma once
#include <cstdint>
#include <optional>

#include "testing/armed_faults.h"
#include "platform/dos/dos_error.h"
#include "platform/machine/registers.h"
#include "platform/pc/interrupt_observer.h"

namespace platform {

enum class InterruptFaultKind {
  fail,         // carry set, AX = code, nothing done
  short_count,  // a read or write moves `count` bytes at most
  unsupported,  // carry set, AX = 7100h, nothing done
};

struct InterruptFault {
  uint16_t ax = 0;            // the function to hit, compared with AX under ax_mask
  uint16_t ax_mask = 0xFF00;  // 0xFF00: any AL; 0xFFFF: exactly this AX
  std::optional<uint32_t> call_index;  // only the INT 21h call with this number (0 = first)
  InterruptFaultKind kind = InterruptFaultKind::fail;
  uint16_t code = dos::code_of(dos::DosError::access_denied);
  uint16_t count = 0;
  uint32_t times = 1;  // matching calls to hit; 0: every one
};

class FaultInjector : public pc::InterruptObserver {
 public:
  // The next matching INT 21h calls are answered by the fault instead.
  void arm(const InterruptFault& fault) { faults_.arm(fault); }
  // The number of INT 21h calls seen so far, which a fault's call_index counts.
  uint32_t int21_calls() const { return int21_calls_; }

  void observe(uint8_t number, machine::Registers& regs, const pc::InterruptHandler& serve) override;

 private:
  ArmedFaults<InterruptFault> faults_;
  uint32_t int21_calls_ = 0;
};

}  // namespace platform
