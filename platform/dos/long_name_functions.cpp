// The long-filename functions of INT 21h, AX = 71xxh, as Windows offers them in a DOS
// box: long names kept as written and matched ignoring the case of a-z, short names
// accepted too. On a drive without long names each of them answers 7100h.
#include <optional>

#include "platform/dos/dos_attributes.h"
#include "platform/dos/dos_kernel.h"
#include "platform/dos/dos_time.h"
#include "platform/dos/file_operations.h"

namespace platform::dos {
namespace {

using machine::Registers;

constexpr NameStyle long_name = NameStyle::long_name;
constexpr size_t longest_answer = 255;  // the 256 bytes of an answer area

// The drive a call acts on has long names; if not, the call is answered 7100h.
bool on_long_name_drive(DosKernel& kernel, Registers& regs, int drive) {
  if (kernel.long_names_on(drive)) return true;
  answer_unsupported(regs);
  return false;
}

// The same for the drive that a name at `at` lies on: the one it names, else the current
// drive. A name too long for any path is left to the resolve to refuse.
bool on_long_name_drive(DosKernel& kernel, Registers& regs, machine::FarPtr at) {
  const DosResult<std::string> name = kernel.name_at(at);
  return !name || on_long_name_drive(kernel, regs, kernel.paths().drive_of(*name));
}

// The drive that a handle's file lies on. A standard device, like a handle that is not
// open, has none of its own and goes by the current drive, as a name without a drive does.
int drive_of_handle(DosKernel& kernel, const OpenFile* file) {
  return file != nullptr && file->device == Device::none ? file->drive : kernel.paths().current_drive();
}

void make_directory(DosKernel& kernel, Registers& regs) {
  if (!on_long_name_drive(kernel, regs, ds_dx(regs))) return;
  const DosResult<Location> at = kernel.resolve(ds_dx(regs), long_name);
  answer(regs, at ? file_operations::make_directory(kernel, *at, long_name) : at.error());
}

void remove_directory(DosKernel& kernel, Registers& regs) {
  if (!on_long_name_drive(kernel, regs, ds_dx(regs))) return;
  const DosResult<Location> at = kernel.resolve(ds_dx(regs), long_name);
  answer(regs, at ? file_operations::remove_directory(kernel, *at) : at.error());
}

void change_directory(DosKernel& kernel, Registers& regs) {
  if (!on_long_name_drive(kernel, regs, ds_dx(regs))) return;
  const DosResult<Location> at = kernel.resolve(ds_dx(regs), long_name);
  answer(regs, at ? file_operations::change_directory(kernel, *at) : at.error());
}

// 7141h: SI = 0 deletes the one file named; the wildcard form is not offered.
void delete_file(DosKernel& kernel, Registers& regs) {
  if (!on_long_name_drive(kernel, regs, ds_dx(regs))) return;
  const DosResult<Location> at = kernel.resolve(ds_dx(regs), long_name);
  if (!at) return fail(regs, at.error());
  if (regs.si != 0) return fail(regs, DosError::invalid_function);
  answer(regs, file_operations::remove_file(kernel, *at));
}

DosResult<> set_last_write(DosKernel& kernel, const Location& at, uint16_t date, uint16_t time) {
  if (!at.exists) return DosError::file_not_found;
  if (at.is_root()) return DosError::access_denied;
  const DosResult<timespec> when = dos_time::host_time_for({date, time, 0});
  if (!when) return when.error();
  return kernel.host().set_modified(kernel.paths().host_path(at), *when);
}

DosResult<dos_time::Stamp> last_write(DosKernel& kernel, const Location& at) {
  if (!at.exists) return DosError::file_not_found;
  const DosResult<FileStatus> status = kernel.host().status(kernel.paths().host_path(at));
  if (!status) return status.error();
  if (status->kind == FileKind::missing) return DosError::file_not_found;
  return dos_time::stamp_for(status->modified);
}

// 7143h: BL = 0 attributes into CX (and AX), 1 set them from CX, 3 set the last-write
// date DI and time CX, 4 get them; the file is named, so it need not be open.
void attributes_and_times(DosKernel& kernel, Registers& regs) {
  if (!on_long_name_drive(kernel, regs, ds_dx(regs))) return;
  const DosResult<Location> at = kernel.resolve(ds_dx(regs), long_name);
  if (!at) return fail(regs, at.error());
  switch (regs.bl()) {
    case 0: {
      const DosResult<uint8_t> attributes = file_operations::get_attributes(kernel, *at);
      if (!attributes) return fail(regs, attributes.error());
      regs.cx = regs.ax = *attributes;
      return succeed(regs);
    }
    case 1: return answer(regs, file_operations::set_attributes(kernel, *at, regs.cx));
    case 3: return answer(regs, set_last_write(kernel, *at, regs.di, regs.cx));
    case 4: {
      const DosResult<dos_time::Stamp> stamp = last_write(kernel, *at);
      if (!stamp) return fail(regs, stamp.error());
      regs.cx = stamp->time;
      regs.di = stamp->date;
      return succeed(regs);
    }
    default: return fail(regs, DosError::invalid_function);
  }
}

// 7147h: the current directory of drive DL (0 current, 1 = A:) in long names, without
// the drive and the leading backslash.
void current_directory(DosKernel& kernel, Registers& regs) {
  DosPaths& paths = kernel.paths();
  const int drive = regs.dl() == 0 ? paths.current_drive() : regs.dl() - 1;
  if (paths.drive(drive) == nullptr) return fail(regs, DosError::invalid_drive);
  if (!kernel.long_names_on(drive)) return answer_unsupported(regs);
  const DosResult<std::string> path = paths.current_names(drive, long_name);
  if (!path) return fail(regs, path.error());
  if (path->size() > longest_answer) return fail(regs, DosError::path_not_found);
  kernel.memory().write_string(ds_si(regs), *path);
  succeed(regs);
}

void rename_file(DosKernel& kernel, Registers& regs) {
  if (!on_long_name_drive(kernel, regs, es_di(regs)) || !on_long_name_drive(kernel, regs, ds_dx(regs))) return;
  const DosResult<Location> from = kernel.resolve(ds_dx(regs), long_name);
  if (!from) return fail(regs, from.error());
  const DosResult<Location> to = kernel.resolve(es_di(regs), long_name);
  answer(regs, to ? file_operations::rename(kernel, *from, *to, long_name) : to.error());
}

char drive_letter(int drive) { return static_cast<char>('A' + drive); }

// The full path as written: the drive and the current directory put in front of a
// relative path, "." and ".." taken out; nothing need exist but the directories above.
DosResult<std::string> full_path(DosKernel& kernel, const std::string& name) {
  DosPaths& paths = kernel.paths();
  const int drive = paths.drive_of(name);
  if (drive < 0) return DosError::invalid_drive;
  const std::string rest = name.size() >= 2 && name[1] == ':' ? name.substr(2) : name;
  std::vector<std::string> parts;
  const bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  if (!absolute) {
    DosResult<std::string> current = paths.current_names(drive, long_name);
    if (!current) return current;
    if (!current->empty()) *current += '\\';
    return full_path(kernel, std::string{drive_letter(drive), ':', '\\'} + *current + rest);
  }
  size_t start = 0;
  while (start < rest.size()) {
    const size_t end = std::min(rest.find_first_of("\\/", start), rest.size());
    const std::string part = rest.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out = {drive_letter(drive), ':', '\\'};
  for (size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? "\\" : "") + parts[i];
  return out;
}

// The short (CL = 1) or long (CL = 2) path of an entry that exists.
DosResult<std::string> named_path(DosKernel& kernel, const std::string& name, NameStyle style) {
  const DosResult<Location> at = kernel.paths().resolve(name, long_name);
  if (!at) return at.error();
  if (!at->exists) return DosError::file_not_found;
  const DosResult<std::string> names = kernel.paths().dos_names(at->drive, at->components(), style);
  if (!names) return names;
  return std::string{drive_letter(at->drive), ':', '\\'} + *names;
}

// 7160h: the full (CL = 0), short (1) or long (2) form of the path at DS:SI into the 256
// bytes at ES:DI.
void path_forms(DosKernel& kernel, Registers& regs) {
  if (!on_long_name_drive(kernel, regs, ds_si(regs))) return;
  if (regs.cl() > 2) return fail(regs, DosError::invalid_function);
  const DosResult<std::string> name = kernel.name_at(ds_si(regs));
  if (!name) return fail(regs, name.error());
  const NameStyle style = regs.cl() == 1 ? NameStyle::classic : long_name;
  const DosResult<std::string> path = regs.cl() == 0 ? full_path(kernel, *name) : named_path(kernel, *name, style);
  if (!path) return fail(regs, path.error());
  if (path->size() > longest_answer) return fail(regs, DosError::path_not_found);
  kernel.memory().write_string(es_di(regs), *path);
  succeed(regs);
}

// The open request of 716Ch: BX access (bits 0-2), sharing (4-6) and 400h for an alias
// number in DI; CX the attributes of a new file; DX the action (1 open, 2 replace,
// 10h create). 12 for an access code that is none, 1 for such an action.
DosResult<OpenRequest> open_request(const Registers& regs) {
  constexpr FileAccess accesses[] = {FileAccess::read, FileAccess::write, FileAccess::both};
  const uint16_t access = regs.bx & 0x07;
  const uint16_t action = regs.dx;
  if (access > 2) return DosError::invalid_access_code;
  if (action == 0 || (action & ~0x13) != 0 || (action & 0x03) == 0x03) return DosError::invalid_function;
  OpenRequest request;
  request.access = accesses[access];
  request.sharing = static_cast<uint8_t>(regs.bx & 0x70);
  request.open_existing = (action & 0x01) != 0;
  request.truncate_existing = (action & 0x02) != 0;
  request.create_missing = (action & 0x10) != 0;
  request.attributes = regs.cx;
  if ((regs.bx & 0x400) != 0) request.alias_number = regs.di;
  return request;
}

// 716Ch: extended open or create; AX the handle, CX what was done.
void open_or_create(DosKernel& kernel, Registers& regs) {
  if (!on_long_name_drive(kernel, regs, ds_si(regs))) return;
  const DosResult<Location> at = kernel.resolve(ds_si(regs), long_name);
  if (!at) return fail(regs, at.error());
  const DosResult<OpenRequest> request = open_request(regs);
  if (!request) return fail(regs, request.error());
  const DosResult<OpenedHandle> opened = file_operations::open(kernel, *at, long_name, *request);
  if (!opened) return fail(regs, opened.error());
  regs.ax = opened->handle;
  regs.cx = static_cast<uint16_t>(opened->action);
  succeed(regs);
}

void write_file_time(machine::RealMemory& memory, machine::FarPtr at, uint64_t file_time) {
  memory.write32(at, static_cast<uint32_t>(file_time));
  memory.write32(at + 4, static_cast<uint32_t>(file_time >> 32));
}

// 71A6h: the 52-byte record of the file behind handle BX at DS:DX.
void handle_information(DosKernel& kernel, Registers& regs) {
  const OpenFile* file = kernel.handles().find(regs.bx);
  if (!on_long_name_drive(kernel, regs, drive_of_handle(kernel, file))) return;
  if (file == nullptr) return fail(regs, DosError::invalid_handle);
  if (file->device != Device::none) return fail(regs, DosError::invalid_function);
  const DosResult<FileStatus> looked = kernel.host().status(file->fd);
  if (!looked) return fail(regs, looked.error());
  const FileStatus& status = *looked;
  machine::RealMemory& memory = kernel.memory();
  const machine::FarPtr record = ds_dx(regs);
  memory.write32(record, dos_attributes::of(kernel.host(), file->host_path, status));
  // Not every file system keeps a birth time; where none is kept, the last write stands in.
  const timespec created = kernel.host().birth_time(file->fd).value_or(status.modified);
  write_file_time(memory, record + 0x04, dos_time::file_time_for(created));
  write_file_time(memory, record + 0x0C, dos_time::file_time_for(status.accessed));
  write_file_time(memory, record + 0x14, dos_time::file_time_for(status.modified));
  memory.write32(record + 0x1C, static_cast<uint32_t>(status.device));
  memory.write32(record + 0x20, static_cast<uint32_t>(status.size >> 32));
  memory.write32(record + 0x24, static_cast<uint32_t>(status.size));
  memory.write32(record + 0x28, static_cast<uint32_t>(status.links));
  memory.write32(record + 0x2C, static_cast<uint32_t>(status.inode >> 32));
  memory.write32(record + 0x30, static_cast<uint32_t>(status.inode));
  succeed(regs);
}

// 71A7h: BL = 0 turns the file time at DS:SI into the DOS date DX, time CX and
// hundredths BH; BL = 1 turns those into the file time at ES:DI. It names no drive, so the
// current drive tells whether there are long names.
void file_time_conversion(DosKernel& kernel, Registers& regs) {
  if (!on_long_name_drive(kernel, regs, kernel.paths().current_drive())) return;
  machine::RealMemory& memory = kernel.memory();
  if (regs.bl() == 0) {
    const uint64_t file_time = memory.read32(ds_si(regs)) | (uint64_t{memory.read32(ds_si(regs) + 4)} << 32);
    const dos_time::Stamp stamp = dos_time::stamp_for(dos_time::host_time_for_file_time(file_time));
    regs.cx = stamp.time;
    regs.dx = stamp.date;
    regs.set_bh(stamp.hundredths);
    return succeed(regs);
  }
  if (regs.bl() != 1) return fail(regs, DosError::invalid_function);
  const DosResult<timespec> when = dos_time::host_time_for({regs.dx, regs.cx, regs.bh()});
  if (!when) return fail(regs, when.error());
  write_file_time(memory, es_di(regs), dos_time::file_time_for(*when));
  succeed(regs);
}

constexpr FunctionRow rows[] = {
    {0x39, make_directory},       {0x3A, remove_directory}, {0x3B, change_directory},
    {0x41, delete_file},          {0x43, attributes_and_times}, {0x47, current_directory},
    {0x56, rename_file},          {0x60, path_forms},        {0x6C, open_or_create},
    {0xA6, handle_information},   {0xA7, file_time_conversion},
};

}  // namespace

std::span<const FunctionRow> long_name_functions() { return rows; }

}  // namespace platform::dos
