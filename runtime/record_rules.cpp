/*
 * Guards the steps between a file record's mode and its DOS handle. Opening first passes
 * ready_to_open, closing goes through close_record, and errors are left in the runtime's pending
 * result. The handle close is passed in, so the same checks serve different ways of calling DOS.
 */
#include "runtime/record_rules.h"

#include <algorithm>

#include "runtime/dos_route.h"
#include "runtime/runtime.h"

namespace runtime {

namespace {

constexpr uint16_t last_standard_handle = 4;

}  // namespace

HandleClose runtime_handle_close(DosRoute& route) {
  // The route is captured by reference and must outlive the returned function.
  return [&route](uint16_t handle) {
    platform::machine::Registers regs = DosRoute::registers(0x3E00);
    regs.bx = handle;
    regs = route.call(regs);
    return regs.carry() ? regs.ax : uint16_t{0};
  };
}

uint16_t close_unless_standard(uint16_t handle, const HandleClose& close) {
  return handle <= last_standard_handle ? 0 : close(handle);
}

void close_record(Runtime& runtime, FileRecord& file, const HandleClose& close) {
  if (file.mode != mode_inout) {
    runtime.set_io_result(error_not_open);
    return;
  }
  const uint16_t code = close_unless_standard(file.handle, close);
  if (code != 0) runtime.set_io_result(code);
  file.mode = mode_closed;
}

bool ready_to_open(Runtime& runtime, FileRecord& file, const CloseFileEntry& close) {
  if (file.mode == mode_inout) {
    // The open goes ahead whatever this close leaves pending.
    close(file);
  } else if (file.mode != mode_closed) {
    runtime.set_io_result(error_wrong_mode);
    return false;
  }
  return true;
}

void follow_rename(FileRecord& file, std::string_view new_name) {
  // Keeping at most 79 characters in the zeroed 80-byte field guarantees a terminating zero.
  const std::string_view kept = new_name.substr(0, name_size - 1);
  file.name.fill(0);
  std::copy(kept.begin(), kept.end(), file.name.begin());
}

}  // namespace runtime
