// The runtime's own open, create, erase, rename and close of typed and untyped files, on
// the classic DOS functions (3Dh, 3Ch, 41h, 56h, 3Eh).
#include "platform/machine/registers.h"
#include "runtime/dos_route.h"
#include "runtime/record_rules.h"
#include "runtime/runtime.h"
#include "runtime/short_versions.h"

namespace runtime {

namespace {

constexpr uint16_t standard_input = 0;
constexpr uint16_t standard_output = 1;

void CloseFile(Runtime& runtime, FileRecord& file) {
  close_record(runtime, file, runtime_handle_close(runtime.dos()));
}

// Reset and rewrite share everything but the DOS call and the standard handle that an
// empty name stands for.
void open_file(Runtime& runtime, FileRecord& file, uint16_t record_size,
               const platform::machine::Registers& call, uint16_t unnamed_handle) {
  if (!ready_to_open(runtime, file, [&runtime](FileRecord& open) { CloseFile(runtime, open); })) {
    return;
  }
  uint16_t handle = unnamed_handle;
  const std::string_view name = record_name(file.name);
  if (!name.empty()) {
    const platform::machine::Registers regs = runtime.dos().call_with_name(call, name);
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
  const platform::machine::Registers call =
      DosRoute::registers(static_cast<uint16_t>(0x3D00 | runtime.file_mode));
  open_file(runtime, file, record_size, call, standard_input);
}

void RewriteFile(Runtime& runtime, FileRecord& file, uint16_t record_size) {
  platform::machine::Registers call = DosRoute::registers(0x3C00);
  call.cx = 0;  // create or truncate, no attributes
  open_file(runtime, file, record_size, call, standard_output);
}

void EraseFile(Runtime& runtime, RecordRef file) {
  const platform::machine::Registers regs =
      runtime.dos().call_with_name(DosRoute::registers(0x4100), record_name(file.name));
  if (regs.carry()) runtime.set_io_result(regs.ax);
}

void RenameFile(Runtime& runtime, FileRecord& file, const LString& new_name) {
  const platform::machine::Registers regs = runtime.dos().call_with_names(
      DosRoute::registers(0x5600), record_name(file.name), new_name.view());
  if (regs.carry()) {
    runtime.set_io_result(regs.ax);
    return;
  }
  follow_rename(file, new_name.view());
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
