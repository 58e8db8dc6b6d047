// The runtime's own text driver on the classic DOS functions. An unnamed record stands for
// the standard handles: input reads handle 0, output writes handle 1 and is flushed at the
// end of every statement, so what a program writes shows at once.
#include <algorithm>
#include <span>

#include "runtime/dos_route.h"
#include "runtime/record_rules.h"
#include "runtime/runtime.h"
#include "runtime/text_driver.h"

namespace runtime {

namespace {

uint16_t TextRead(Runtime& runtime, TextRecord& file) {
  platform::Registers regs = DosRoute::registers(0x3F00);
  regs.bx = file.handle;
  const uint16_t count = std::min(file.buffer_size, DosRoute::largest_piece);
  regs = runtime.dos().call_reading(regs, std::span(file.buffer_ptr, count));
  file.buffer_pos = 0;
  file.buffer_end = regs.carry() ? 0 : regs.ax;
  return regs.carry() ? regs.ax : 0;
}

// Writes out what the buffer holds; an empty buffer calls nothing, as a write of no bytes
// would cut the file short at its position.
platform::Registers write_buffer(Runtime& runtime, TextRecord& file) {
  const uint16_t count = std::min(file.buffer_pos, DosRoute::largest_piece);
  file.buffer_pos = 0;
  platform::Registers regs = DosRoute::registers(0x4000);
  regs.cx = count;
  if (count == 0) return regs;
  regs.bx = file.handle;
  return runtime.dos().call_writing(regs, std::span<const uint8_t>(file.buffer_ptr, count));
}

uint16_t TextWrite(Runtime& runtime, TextRecord& file) {
  const uint16_t asked = file.buffer_pos;
  const platform::Registers regs = write_buffer(runtime, file);
  if (regs.carry()) return regs.ax;
  return regs.ax < asked ? error_short_write : 0;
}

// A device takes what it takes: a short count is no error.
uint16_t TextDeviceWrite(Runtime& runtime, TextRecord& file) {
  const platform::Registers regs = write_buffer(runtime, file);
  return regs.carry() ? regs.ax : 0;
}

uint16_t TextClose(Runtime& runtime, TextRecord& file) {
  return close_unless_standard(file.handle, runtime_handle_close(runtime.dos()));
}

// The handle of a named file: AX on success, else the DOS code.
uint16_t open_named(Runtime& runtime, TextRecord& file, const platform::Registers& call) {
  const platform::Registers regs = runtime.dos().call_with_name(call, record_name(file.name));
  if (regs.carry()) return regs.ax;
  file.handle = regs.ax;
  return 0;
}

uint16_t seek_to_end(Runtime& runtime, TextRecord& file) {
  platform::Registers regs = DosRoute::registers(0x4202);
  regs.bx = file.handle;
  regs = runtime.dos().call(regs);
  return regs.carry() ? regs.ax : 0;
}

uint16_t open_for_reading(Runtime& runtime, TextRecord& file) {
  file.in_out_func = [&runtime](TextRecord& r) { return TextRead(runtime, r); };
  file.flush_func = nullptr;
  if (record_name(file.name).empty()) {
    file.handle = 0;
    return 0;
  }
  return open_named(runtime, file, DosRoute::registers(0x3D00));
}

// Rewrite (mode_output) creates or truncates; append (mode_inout) opens write only and
// goes on after the last byte. Both end in mode_output.
uint16_t open_for_writing(Runtime& runtime, TextRecord& file) {
  const bool append = file.mode == mode_inout;
  file.mode = mode_output;
  if (record_name(file.name).empty()) {
    file.handle = 1;
    file.in_out_func = [&runtime](TextRecord& r) { return TextDeviceWrite(runtime, r); };
    file.flush_func = file.in_out_func;
    return 0;
  }
  file.in_out_func = [&runtime](TextRecord& r) { return TextWrite(runtime, r); };
  file.flush_func = nullptr;
  if (!append) return open_named(runtime, file, DosRoute::registers(0x3C00));
  uint16_t code = open_named(runtime, file, DosRoute::registers(0x3D01));
  if (code != 0) return code;
  code = seek_to_end(runtime, file);
  // The record goes back to closed on a failure, so its handle must not stay open.
  if (code != 0) TextClose(runtime, file);
  return code;
}

uint16_t TextOpen(Runtime& runtime, TextRecord& file) {
  return file.mode == mode_input ? open_for_reading(runtime, file)
                                 : open_for_writing(runtime, file);
}

}  // namespace

void use_runtime_text_driver(Runtime& runtime, TextRecord& file) {
  file.open_func = [&runtime](TextRecord& r) { return TextOpen(runtime, r); };
  file.close_func = [&runtime](TextRecord& r) { return TextClose(runtime, r); };
}

}  // namespace runtime
