// The INT 21h functions of the machine itself: drives, the DOS version and the program's end.
#include "platform/dos/dos_kernel.h"

namespace platform::dos {
namespace {

using machine::Registers;

// 0Eh: a drive with nothing behind it leaves the current drive as it was; AL is the number
// of drive letters there are.
void select_drive(DosKernel& kernel, Registers& regs) {
  kernel.paths().select_drive(regs.dl());
  regs.set_al(DosPaths::drive_count);
}

void current_drive(DosKernel& kernel, Registers& regs) {
  regs.set_al(static_cast<uint8_t>(kernel.paths().current_drive()));
}

// 30h: DOS 7.10, the DOS of Windows 95 OSR2 and later; OEM Microsoft, no serial number.
void dos_version(DosKernel&, Registers& regs) {
  regs.ax = 0x0A07;
  regs.bx = 0xFF00;
  regs.cx = 0;
}

void end_program(DosKernel& kernel, Registers& regs) { kernel.end_program(regs.al()); }

constexpr FunctionRow rows[] = {
    {0x0E, select_drive},
    {0x19, current_drive},
    {0x30, dos_version},
    {0x4C, end_program},
};

}  // namespace

std::span<const FunctionRow> system_functions() { return rows; }

}  // namespace platform::dos
