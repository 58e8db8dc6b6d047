/*
 * Counts the INT 21h calls passing through and gives each one to the first armed fault that
 * matches it. The fault then either answers in AX and carry without serving the call, or limits
 * how much a read or write moves. Other interrupts and calls that match no fault are served
 * unchanged.
 */
#include "testing/fault_injector.h"

namespace platform {
namespace {

bool hits(const InterruptFault& fault, const machine::Registers& regs, uint32_t call_number) {
  // A call number decides alone: AX and the mask are then ignored.
  if (fault.call_index) return *fault.call_index == call_number;
  return (regs.ax & fault.ax_mask) == (fault.ax & fault.ax_mask);
}

bool moves_bytes(const machine::Registers& regs) { return regs.ah() == 0x3F || regs.ah() == 0x40; }

void shorten(const InterruptFault& fault, machine::Registers& regs, const pc::InterruptHandler& serve) {
  const uint16_t asked = regs.cx;
  // The fault has already been counted off here, even when the call is served whole.
  if (!moves_bytes(regs) || fault.count >= asked) return serve(regs);
  // A count of 0 must not reach the kernel: a write of no bytes is DOS's truncation.
  if (fault.count == 0) {
    regs.ax = 0;
    regs.set_carry(false);
    return;
  }
  regs.cx = fault.count;
  serve(regs);
  regs.cx = asked;
}

}  // namespace

void FaultInjector::observe(uint8_t number, machine::Registers& regs, const pc::InterruptHandler& serve) {
  if (number != 0x21) return serve(regs);
  // Counted before matching, so faulted calls use up numbers too.
  const uint32_t call_number = int21_calls_++;
  const std::optional<InterruptFault> fault =
      faults_.take([&](const InterruptFault& f) { return hits(f, regs, call_number); });
  if (!fault) return serve(regs);
  switch (fault->kind) {
    case InterruptFaultKind::fail:
      regs.ax = fault->code;
      regs.set_carry(true);
      return;
    case InterruptFaultKind::unsupported:
      regs.ax = 0x7100;
      regs.set_carry(true);
      return;
    case InterruptFaultKind::short_count:
      return shorten(*fault, regs, serve);
  }
}

}  // namespace platform
