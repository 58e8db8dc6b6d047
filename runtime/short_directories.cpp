// The runtime's own directory operations: make, remove and change a directory and read
// the current one, on the classic DOS functions (39h, 3Ah, 3Bh, 47h; 0Eh and 19h for drives).
#include "runtime/dos_route.h"
#include "runtime/runtime.h"
#include "runtime/short_versions.h"
#include "platform/dos/dos_error.h"

namespace runtime {

namespace {


void call_with_directory(Runtime& runtime, uint16_t function, const LString& name) {
  const platform::machine::Registers regs =
      runtime.dos().call_with_name(DosRoute::registers(function), name.view());
  if (regs.carry()) runtime.set_io_result(regs.ax);
}

uint8_t current_drive(Runtime& runtime) {
  return runtime.dos().call(DosRoute::registers(0x1900)).al();
}

// True when the drive of that letter (either case) is the current one afterwards.
bool select_drive(Runtime& runtime, char letter) {
  const auto drive = static_cast<uint8_t>((static_cast<uint8_t>(letter) & 0xDF) - 'A');
  platform::machine::Registers regs = DosRoute::registers(0x0E00);
  regs.set_dl(drive);
  runtime.dos().call(regs);
  return current_drive(runtime) == drive;
}

void ChangeDir(Runtime& runtime, const LString& name) {
  if (name.size() >= 2 && name[2] == ':') {
    if (!select_drive(runtime, name[1])) runtime.set_io_result(code_of(platform::dos::DosError::invalid_drive));
    // A drive alone changes only the current drive.
    if (name.size() == 2) return;
  }
  call_with_directory(runtime, 0x3B00, name);
}

void GetDir(Runtime& runtime, uint8_t drive, LString& result, uint16_t capacity) {
  const char letter =
      static_cast<char>(drive == 0 ? 'A' + current_drive(runtime) : '@' + drive);
  platform::machine::Registers regs = DosRoute::registers(0x4700);
  regs.set_dl(drive);
  regs = runtime.dos().call_for_answer(regs);
  // A failure, such as a drive that does not exist, leaves the caller's text as it was.
  if (regs.carry()) {
    runtime.set_io_result(regs.ax);
    return;
  }
  LString text(std::string{letter, ':', '\\'});
  text += runtime.dos().answer();
  text.truncate(capacity);
  result = text;
}

}  // namespace

void install_short_directories(Runtime& runtime, RoutingTable& table) {
  table.at<slot::make_dir>() = [&runtime](const LString& name) {
    call_with_directory(runtime, 0x3900, name);
  };
  table.at<slot::remove_dir>() = [&runtime](const LString& name) {
    call_with_directory(runtime, 0x3A00, name);
  };
  table.at<slot::change_dir>() = [&runtime](const LString& name) { ChangeDir(runtime, name); };
  table.at<slot::get_dir>() = [&runtime](uint8_t drive, LString& result, uint16_t capacity) {
    GetDir(runtime, drive, result, capacity);
  };
}

}  // namespace runtime
