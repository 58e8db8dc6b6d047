// The INT 21h functions on open handles: close, read, write, seek, device information
// and the time stamp of the file behind a handle.
#include <algorithm>
#include <vector>

#include "platform/console/console.h"
#include "platform/dos/dos_kernel.h"
#include "platform/dos/dos_time.h"

namespace platform::dos {
namespace {

using machine::Registers;

void close_handle(DosKernel& kernel, Registers& regs) { answer(regs, kernel.handles().close(regs.bx)); }

// The console, like DOS's CON, hands out a typed line with its carriage return and line
// feed, as much of it per call as the caller asks for.
uint16_t read_console(DosKernel& kernel, machine::FarPtr buffer, uint16_t count) {
  std::string& pending = kernel.console_input();
  if (count == 0) return 0;
  if (pending.empty()) pending = kernel.console().read_line() + "\r\n";
  const size_t n = std::min<size_t>(count, pending.size());
  kernel.memory().write_block(buffer, {reinterpret_cast<const uint8_t*>(pending.data()), n});
  pending.erase(0, n);
  return static_cast<uint16_t>(n);
}

// A read of no more bytes than the buffer holds is answered from it; when the buffer does
// not hold them all, the piece of the file at the file pointer is fetched into it first, as
// much as one read of the host gives once it gives the bytes asked for.
// A larger read goes to the host whole. A read of nothing asks the host nothing.
DosResult<size_t> read_file(DosKernel& kernel, const OpenFile& file, machine::FarPtr into, uint16_t count) {
  if (count == 0) return size_t{0};
  if (count > ReadBuffer::size) {
    std::vector<uint8_t> bytes(count);
    const DosResult<size_t> moved = kernel.host().read(file.fd, file.position, bytes);
    if (moved) kernel.memory().write_block(into, std::span<const uint8_t>(bytes).first(*moved));
    return moved;
  }
  ReadBuffer& buffer = kernel.read_buffer();
  std::span<const uint8_t> bytes = buffer.held(file.fd, file.position, count);
  if (bytes.empty()) {
    const DosResult<size_t> fetched =
        kernel.host().read(file.fd, file.position, buffer.fetch_into(file.fd, file.position), count);
    if (!fetched) {
      buffer.drop();
      return fetched.error();
    }
    buffer.keep(*fetched);
    bytes = buffer.held(file.fd, file.position, std::min<size_t>(count, *fetched));
  }
  kernel.memory().write_block(into, bytes);
  return bytes.size();
}

void read_handle(DosKernel& kernel, Registers& regs) {
  OpenFile* file = kernel.handles().find(regs.bx);
  if (file == nullptr) return fail(regs, DosError::invalid_handle);
  if (file->device == Device::console) {
    kernel.read_buffer().drop();
    regs.ax = read_console(kernel, ds_dx(regs), regs.cx);
    return succeed(regs);
  }
  if (file->device != Device::none) {
    regs.ax = 0;  // aux and printer have nothing to read
    return succeed(regs);
  }
  if (file->access == FileAccess::write) return fail(regs, DosError::access_denied);
  const DosResult<size_t> moved = read_file(kernel, *file, ds_dx(regs), regs.cx);
  if (!moved) return fail(regs, moved.error());
  file->position += static_cast<off_t>(*moved);
  regs.ax = static_cast<uint16_t>(*moved);
  succeed(regs);
}

// DOS file sharing never lets an open file be renamed or erased; this is the nearest a
// Linux host can come: before a handle's first write, its name must still lead (through any
// links) to the file that was opened, or nothing is written (5, or the code of a failed
// look). Later writes follow the first without asking again.
DosResult<> still_named(DosKernel& kernel, const OpenFile& file) {
  if (file.written) return {};
  const DosResult<FileStatus> now = kernel.host().status(file.host_path);
  if (!now) return now.error();
  if (now->identity() != file.identity) return DosError::access_denied;
  return {};
}

void write_handle(DosKernel& kernel, Registers& regs) {
  OpenFile* file = kernel.handles().find(regs.bx);
  if (file == nullptr) return fail(regs, DosError::invalid_handle);
  std::vector<uint8_t> bytes(regs.cx);
  kernel.memory().read_block(ds_dx(regs), bytes);
  if (file->device != Device::none) {
    if (file->device == Device::console) kernel.console().write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    regs.ax = regs.cx;
    return succeed(regs);
  }
  if (file->access == FileAccess::read) return fail(regs, DosError::access_denied);
  if (const DosResult<> named = still_named(kernel, *file); !named) return fail(regs, named.error());
  file->written = true;
  kernel.handles().forget_sizes();
  // A write of no bytes cuts the file at the current position, as DOS does.
  if (bytes.empty()) {
    regs.ax = 0;
    return answer(regs, kernel.host().truncate_at(file->fd, file->position));
  }
  const DosResult<size_t> moved = kernel.host().write(file->fd, file->position, bytes);
  if (!moved) return fail(regs, moved.error());
  file->position += static_cast<off_t>(*moved);
  regs.ax = static_cast<uint16_t>(*moved);
  succeed(regs);
}

DosResult<off_t> seek_base(DosKernel& kernel, OpenFile& file, uint8_t origin) {
  if (origin != 2) return origin == 1 ? file.position : off_t{0};
  const uint32_t lines = kernel.console().lines_read();
  if (!file.size || file.size_lines != lines) {
    const DosResult<FileStatus> status = kernel.host().status(file.fd);
    if (!status) return status.error();
    file.size = static_cast<off_t>(status->size);
    file.size_lines = lines;
  }
  return *file.size;
}

// 42h: CX:DX is the offset, from the start (AL = 0), the current position (1) or the end
// (2); DX:AX gets the new position. A position before the start is refused and the
// pointer stays where it was.
void seek_handle(DosKernel& kernel, Registers& regs) {
  OpenFile* file = kernel.handles().find(regs.bx);
  if (file == nullptr) return fail(regs, DosError::invalid_handle);
  if (regs.al() > 2) return fail(regs, DosError::invalid_function);
  const uint32_t raw = (uint32_t{regs.cx} << 16) | regs.dx;
  off_t position = 0;
  if (file->device == Device::none) {
    const off_t offset = regs.al() == 0 ? off_t{raw} : off_t{static_cast<int32_t>(raw)};
    const DosResult<off_t> base = seek_base(kernel, *file, regs.al());
    if (!base) return fail(regs, base.error());
    if (*base + offset < 0) return fail(regs, DosError::negative_seek);
    position = file->position = *base + offset;
  }
  regs.ax = static_cast<uint16_t>(position);
  regs.dx = static_cast<uint16_t>(position >> 16);
  succeed(regs);
}

// 4400h: the device word of the standard devices, or the drive of a file (bit 6: not
// written yet).
void device_information(DosKernel& kernel, Registers& regs) {
  if (regs.al() != 0) return fail(regs, DosError::invalid_function);
  const OpenFile* file = kernel.handles().find(regs.bx);
  if (file == nullptr) return fail(regs, DosError::invalid_handle);
  switch (file->device) {
    case Device::console: regs.dx = 0x80D3; break;
    case Device::aux: regs.dx = 0x80C0; break;
    case Device::printer: regs.dx = 0xA8C0; break;
    case Device::none: regs.dx = static_cast<uint16_t>(file->drive | (file->written ? 0 : 0x40)); break;
  }
  regs.ax = regs.dx;
  succeed(regs);
}

// 57h: AL = 0 gets the last-write date (DX) and time (CX) of the file behind the handle,
// AL = 1 sets them.
void file_time(DosKernel& kernel, Registers& regs) {
  OpenFile* file = kernel.handles().find(regs.bx);
  if (file == nullptr) return fail(regs, DosError::invalid_handle);
  if (regs.al() > 1 || file->device != Device::none) return fail(regs, DosError::invalid_function);
  if (regs.al() == 1) {
    const DosResult<timespec> when = dos_time::host_time_for({regs.dx, regs.cx, 0});
    if (!when) return fail(regs, when.error());
    if (const DosResult<> set = kernel.host().set_modified(file->fd, *when); !set) return fail(regs, set.error());
    file->stamp = *when;
    return succeed(regs);
  }
  const DosResult<FileStatus> status = kernel.host().status(file->fd);
  if (!status) return fail(regs, status.error());
  const dos_time::Stamp stamp = dos_time::stamp_for(status->modified);
  regs.cx = stamp.time;
  regs.dx = stamp.date;
  succeed(regs);
}

constexpr FunctionRow rows[] = {
    {0x3E, close_handle}, {0x3F, read_handle}, {0x40, write_handle},
    {0x42, seek_handle},  {0x44, device_information}, {0x57, file_time},
};

}  // namespace

std::span<const FunctionRow> handle_functions() { return rows; }

}  // namespace platform::dos
