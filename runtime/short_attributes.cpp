// The runtime's own attribute and time-stamp operations (4300h, 4301h by name; 5700h,
// 5701h by handle). Each sets dos_error on every call, to 0 or to DOS's code.
#include "runtime/dos_route.h"
#include "runtime/runtime.h"
#include "runtime/short_versions.h"

namespace runtime {

namespace {

// dos_error := 0 or the failing call's code; true when the call succeeded.
bool report(Runtime& runtime, const platform::machine::Registers& regs) {
  runtime.dos_error = regs.carry() ? regs.ax : 0;
  return !regs.carry();
}

void GetFileAttr(Runtime& runtime, RecordRef file, uint16_t& attributes) {
  const platform::machine::Registers regs =
      runtime.dos().call_with_name(DosRoute::registers(0x4300), record_name(file.name));
  attributes = report(runtime, regs) ? regs.cx : 0;
}

void SetFileAttr(Runtime& runtime, RecordRef file, uint16_t attributes) {
  platform::machine::Registers regs = DosRoute::registers(0x4301);
  regs.cx = attributes;
  report(runtime, runtime.dos().call_with_name(regs, record_name(file.name)));
}

// The packed form: the DOS date in the high word, the time in the low word.
void GetFileTime(Runtime& runtime, RecordRef file, uint32_t& time) {
  platform::machine::Registers regs = DosRoute::registers(0x5700);
  regs.bx = file.handle;
  regs = runtime.dos().call(regs);
  time = report(runtime, regs) ? (uint32_t{regs.dx} << 16) | regs.cx : 0;
}

void SetFileTime(Runtime& runtime, RecordRef file, uint32_t time) {
  platform::machine::Registers regs = DosRoute::registers(0x5701);
  regs.bx = file.handle;
  regs.cx = static_cast<uint16_t>(time);
  regs.dx = static_cast<uint16_t>(time >> 16);
  report(runtime, runtime.dos().call(regs));
}

}  // namespace

void install_short_attributes(Runtime& runtime, RoutingTable& table) {
  table.at<slot::get_file_attr>() = [&runtime](RecordRef file, uint16_t& attributes) {
    GetFileAttr(runtime, file, attributes);
  };
  table.at<slot::set_file_attr>() = [&runtime](RecordRef file, uint16_t attributes) {
    SetFileAttr(runtime, file, attributes);
  };
  table.at<slot::get_file_time>() = [&runtime](RecordRef file, uint32_t& time) {
    GetFileTime(runtime, file, time);
  };
  table.at<slot::set_file_time>() = [&runtime](RecordRef file, uint32_t time) {
    SetFileTime(runtime, file, time);
  };
}

}  // namespace runtime
