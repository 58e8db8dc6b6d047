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
  platform::machine::Registers regs = DosRoute::registers(0x3F00);
  regs.bx = file.handle;
  const uint16_t count = std::min(file.buffer_size, DosRoute::largest_piece);
  regs = runtime.dos().call_reading(regs, std::span(file.buffer_ptr, count));
  file.buffer_pos = 0;
  file.buffer_end = regs.carry() ? 0 : regs.ax;
  return regs.carry() ? regs.ax : 0;
}

// One piece on registers of the runtime's own.
PieceWrite piece_write(Runtime& runtime) {
  return [&runtime](uint16_t handle, std::span<const uint8_t> piece) {
    platform::machine::Registers regs = DosRoute::registers(0x4000);
    regs.bx = handle;
    return runtime.dos().call_writing(regs, piece);
  };
}

uint16_t TextWrite(Runtime& runtime, TextRecord& file) {
  return write_text_buffer(file, piece_write(runtime), ShortCount::is_an_error);
}

uint16_t TextDeviceWrite(Runtime& runtime, TextRecord& file) {
  return write_text_buffer(file, piece_write(runtime), ShortCount::is_none);
}

uint16_t TextClose(Runtime& runtime, TextRecord& file) {
  return close_unless_standard(file.handle, runtime_handle_close(runtime.dos()));
}

// The handle of a named file: AX on success, else the DOS code.
uint16_t open_named(Runtime& runtime, TextRecord& file, const platform::machine::Registers& call) {
  const platform::machine::Registers regs = runtime.dos().call_with_name(call, record_name(file.name));
  if (regs.carry()) return regs.ax;
  file.handle = regs.ax;
  return 0;
}

uint16_t seek_to_end(Runtime& runtime, TextRecord& file) {
  platform::machine::Registers regs = DosRoute::registers(0x4202);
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

uint16_t write_text_buffer(TextRecord& file, const PieceWrite& write, ShortCount short_count) {
  const uint16_t count = file.buffer_pos;
  file.buffer_pos = 0;
  for (uint16_t written = 0; written < count;) {
    const uint16_t size = std::min<uint16_t>(static_cast<uint16_t>(count - written), DosRoute::largest_piece);
    const platform::machine::Registers regs =
        write(file.handle, std::span<const uint8_t>(file.buffer_ptr + written, size));
    if (regs.carry()) return regs.ax;
    if (regs.ax < size) return short_count == ShortCount::is_an_error ? error_short_write : 0;
    written = static_cast<uint16_t>(written + size);
  }
  return 0;
}

void use_runtime_text_driver(Runtime& runtime, TextRecord& file) {
  file.open_func = [&runtime](TextRecord& r) { return TextOpen(runtime, r); };
  file.close_func = [&runtime](TextRecord& r) { return TextClose(runtime, r); };
}

}  // namespace runtime
