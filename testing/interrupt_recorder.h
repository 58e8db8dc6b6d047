// Test support: the observer that keeps every interrupt a program raises while it is on,
// for tests whose point is the registers and names of a call.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/memory.h"
#include "platform/machine/registers.h"
#include "platform/pc/interrupt_observer.h"

namespace platform {

// One interrupt as a test sees it: registers before and after, and the zero-terminated
// strings behind DS:DX, DS:SI and ES:DI before the call.
struct InterruptRecord {
  uint8_t interrupt = 0;
  machine::Registers before, after;
  std::string ds_dx, ds_si, es_di;
};

class InterruptRecorder : public pc::InterruptObserver {
 public:
  // The memory of the machine it is installed on, where the strings are read.
  explicit InterruptRecorder(const machine::RealMemory& memory) : memory_(memory) {}

  void start() { recording_ = true; }
  void stop() { recording_ = false; }
  const std::vector<InterruptRecord>& records() const { return records_; }
  void clear() { records_.clear(); }

  void observe(uint8_t number, machine::Registers& regs, const pc::InterruptHandler& serve) override;

 private:
  const machine::RealMemory& memory_;
  bool recording_ = false;
  std::vector<InterruptRecord> records_;
};

}  // namespace platform
