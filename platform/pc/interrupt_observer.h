// What a test puts in front of the machine's interrupt handlers, to watch the calls a
// program makes or to answer some of them in the handlers' place. The machine calls
// observers only when one is installed; the shipped program installs none.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/machine/registers.h"

namespace platform::pc {

// The answer the machine would give the interrupt being observed: its own handler, or
// the next observer's.
using InterruptHandler = std::function<void(machine::Registers&)>;

class InterruptObserver {
 public:
  virtual ~InterruptObserver() = default;
  // One INT 21h or INT 2Fh call: the observer passes the registers it chooses to `serve`,
  // or answers in the registers without it.
  virtual void observe(uint8_t number, machine::Registers& regs, const InterruptHandler& serve) = 0;
};

}  // namespace platform::pc
