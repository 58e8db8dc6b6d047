/*
 * Copies the registers and three strings of each interrupt while recording is on, and passes every
 * interrupt on to be served.
 */
#include "testing/interrupt_recorder.h"

#include <cstddef>

namespace platform {
namespace {

constexpr size_t longest_recorded_string = 255;

}  // namespace

void InterruptRecorder::observe(uint8_t number, machine::Registers& regs, const pc::InterruptHandler& serve) {
  if (!recording_) return serve(regs);
  // Read before serving, since the handler may change the registers or the memory they point to.
  records_.push_back({number, regs, regs, memory_.read_string({regs.ds, regs.dx}, longest_recorded_string),
                      memory_.read_string({regs.ds, regs.si}, longest_recorded_string),
                      memory_.read_string({regs.es, regs.di}, longest_recorded_string)});
  serve(regs);
  records_.back().after = regs;
}

}  // namespace platform
