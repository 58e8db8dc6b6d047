// The classic INT 21h functions that take names: they parse a name as DOS does (upper
// case, cut to 8.3) and see only the short names of the host entries.
#include "platform/dos/dos_kernel.h"
#include "platform/dos/file_operations.h"

namespace platform::dos {
namespace {

using machine::Registers;

constexpr NameStyle classic = NameStyle::classic;
constexpr size_t longest_classic_directory = 63;  // the 64 bytes of a 47h answer

void make_directory(DosKernel& kernel, Registers& regs) {
  const DosResult<Location> at = kernel.resolve(ds_dx(regs), classic);
  answer(regs, at ? file_operations::make_directory(kernel, *at, classic) : at.error());
}

void remove_directory(DosKernel& kernel, Registers& regs) {
  const DosResult<Location> at = kernel.resolve(ds_dx(regs), classic);
  answer(regs, at ? file_operations::remove_directory(kernel, *at) : at.error());
}

void change_directory(DosKernel& kernel, Registers& regs) {
  const DosResult<Location> at = kernel.resolve(ds_dx(regs), classic);
  answer(regs, at ? file_operations::change_directory(kernel, *at) : at.error());
}

void open_with(DosKernel& kernel, Registers& regs, const OpenRequest& request) {
  const DosResult<Location> at = kernel.resolve(ds_dx(regs), classic);
  if (!at) return fail(regs, at.error());
  const DosResult<OpenedHandle> opened = file_operations::open(kernel, *at, classic, request);
  if (!opened) return fail(regs, opened.error());
  regs.ax = opened->handle;
  succeed(regs);
}

// 3Ch: creates the file, or empties the one that is there, open for reading and writing.
void create_file(DosKernel& kernel, Registers& regs) {
  OpenRequest request;
  request.access = FileAccess::both;
  request.open_existing = false;
  request.truncate_existing = true;
  request.create_missing = true;
  request.attributes = regs.cx;
  open_with(kernel, regs, request);
}

// 3Dh: AL holds the access (0 read, 1 write, 2 both) and the sharing mode.
void open_file(DosKernel& kernel, Registers& regs) {
  constexpr FileAccess accesses[] = {FileAccess::read, FileAccess::write, FileAccess::both};
  const uint8_t access = regs.al() & 0x07;
  if (access > 2) return fail(regs, DosError::invalid_access_code);
  OpenRequest request;
  request.access = accesses[access];
  request.sharing = regs.al() & 0x70;
  open_with(kernel, regs, request);
}

void delete_file(DosKernel& kernel, Registers& regs) {
  const DosResult<Location> at = kernel.resolve(ds_dx(regs), classic);
  answer(regs, at ? file_operations::remove_file(kernel, *at) : at.error());
}

// 43h: AL = 0 gets the attributes into CX (and AX, as DOS leaves them), AL = 1 sets CX.
void file_attributes(DosKernel& kernel, Registers& regs) {
  if (regs.al() > 1) return fail(regs, DosError::invalid_function);
  const DosResult<Location> at = kernel.resolve(ds_dx(regs), classic);
  if (!at) return fail(regs, at.error());
  if (regs.al() == 1) return answer(regs, file_operations::set_attributes(kernel, *at, regs.cx));
  const DosResult<uint8_t> attributes = file_operations::get_attributes(kernel, *at);
  if (!attributes) return fail(regs, attributes.error());
  regs.cx = regs.ax = *attributes;
  succeed(regs);
}

// 47h: the current directory of drive DL (0 current, 1 = A:) in short names, without the
// drive and the leading backslash, into the program's 64 bytes at DS:SI.
void current_directory(DosKernel& kernel, Registers& regs) {
  DosPaths& paths = kernel.paths();
  const int drive = regs.dl() == 0 ? paths.current_drive() : regs.dl() - 1;
  if (paths.drive(drive) == nullptr) return fail(regs, DosError::invalid_drive);
  const DosResult<std::string> path = paths.current_names(drive, classic);
  if (!path) return fail(regs, path.error());
  // A directory deeper than DOS can name would not fit the caller's area.
  if (path->size() > longest_classic_directory) return fail(regs, DosError::path_not_found);
  kernel.memory().write_string(ds_si(regs), *path);
  regs.ax = 0x0100;
  succeed(regs);
}

void rename_file(DosKernel& kernel, Registers& regs) {
  const DosResult<Location> from = kernel.resolve(ds_dx(regs), classic);
  if (!from) return fail(regs, from.error());
  const DosResult<Location> to = kernel.resolve(es_di(regs), classic);
  answer(regs, to ? file_operations::rename(kernel, *from, *to, classic) : to.error());
}

constexpr FunctionRow rows[] = {
    {0x39, make_directory}, {0x3A, remove_directory}, {0x3B, change_directory},
    {0x3C, create_file},    {0x3D, open_file},        {0x41, delete_file},
    {0x43, file_attributes}, {0x47, current_directory}, {0x56, rename_file},
};

}  // namespace

std::span<const FunctionRow> classic_functions() { return rows; }

}  // namespace platform::dos
