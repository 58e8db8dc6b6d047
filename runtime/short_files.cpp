// The runtime's own open, create, erase, rename and close of typed and untyped files, on
// the classic DOS functions (3Dh, 3Ch, 41h, 56h, 3Eh).
#include <algorithm>

#include "platform/registers.h"
#include "runtime/dos_call.h"
#include "runtime/runtime.h"
#include "runtime/short_versions.h"

namespace runtime {

namespace {

constexpr uint16_t standard_input = 0;
constexpr uint16_t standard_output = 1;

void CloseFile(Runtime& runtime, FileRecord& file) {
  if (file.mode != mode_inout) {
    runtime.set_io_result(error_not_open);
    return;
  }
  const uint16_t code = close_handle(runtime.machine(), file.handle);
  if (code != 0) runtime.set_io_result(code);
  file.mode = mode_closed;
}

// Reset and rewrite share everything but the DOS call and the standard handle that an
// empty name stands for.
void open_file(Runtime& runtime, FileRecord& file, uint16_t record_size,
               const platform::Registers& call, uint16_t unnamed_handle) {
  if (file.mode == mode_inout) CloseFile(runtime, file);
  if (file.mode != mode_closed) {
    runtime.set_io_result(error_wrong_mode);
    return;
  }
  uint16_t handle = unnamed_handle;
  const std::string_view name = record_name(file.name);
  if (!name.empty()) {
    const platform::Registers regs = call_dos_with_name(runtime.machine(), call, name);
    if (regs.carry()) {
      runtime.set_io_result(regs.ax);
      return;
    }
    handle = regs.ax;
  }
  file.handle = handle;
  file.mode = mode_inout;
  file.record_size = record_size;
}

void ResetFile(Runtime& runtime, FileRecord& file, uint16_t record_size) {
  // The caller's whole file_mode, sharing bits included, is the open's AL.
  const platform::Registers call = dos_registers(static_cast<uint16_t>(0x3D00 | runtime.file_mode));
  open_file(runtime, file, record_size, call, standard_input);
}

void RewriteFile(Runtime& runtime, FileRecord& file, uint16_t record_size) {
  platform::Registers call = dos_registers(0x3C00);
  call.cx = 0;  // create or truncate, no attributes
  open_file(runtime, file, record_size, call, standard_output);
}

void EraseFile(Runtime& runtime, RecordRef file) {
  const platform::Registers regs =
      call_dos_with_name(runtime.machine(), dos_registers(0x4100), record_name(file.name));
  if (regs.carry()) runtime.set_io_result(regs.ax);
}

void RenameFile(Runtime& runtime, FileRecord& file, const LString& new_name) {
  const platform::Registers regs = call_dos_with_names(runtime.machine(), dos_registers(0x5600),
                                                       record_name(file.name), new_name.view());
  if (regs.carry()) {
    runtime.set_io_result(regs.ax);
    return;
  }
  // The record follows the file to its new name, as far as the name field holds it.
  const std::string_view kept = new_name.view().substr(0, name_size - 1);
  file.name.fill(0);
  std::copy(kept.begin(), kept.end(), file.name.begin());
}

}  // namespace

void install_short_files(Runtime& runtime, RoutingTable& table) {
  table.at<slot::reset_file>() = [&runtime](FileRecord& file, uint16_t record_size) {
    ResetFile(runtime, file, record_size);
  };
  table.at<slot::rewrite_file>() = [&runtime](FileRecord& file, uint16_t record_size) {
    RewriteFile(runtime, file, record_size);
  };
  table.at<slot::erase_file>() = [&runtime](RecordRef file) { EraseFile(runtime, file); };
  table.at<slot::rename_file>() = [&runtime](FileRecord& file, const LString& new_name) {
    RenameFile(runtime, file, new_name);
  };
  table.at<slot::close_file>() = [&runtime](FileRecord& file) { CloseFile(runtime, file); };
}

}  // namespace runtime
