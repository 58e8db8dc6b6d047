// DOS file and directory operations on resolved paths.
#include "platform/dos/file_operations.h"

#include "platform/names/cp437.h"
#include "platform/dos/dos_attributes.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_kernel.h"
#include "platform/names/short_names.h"

namespace platform::file_operations {
namespace {

namespace attr = dos_attributes;

constexpr uint16_t creatable_attributes = attr::read_only | attr::hidden | attr::system | attr::archive;

bool can_create(const Location& at, NameStyle style) {
  return style == NameStyle::classic ? short_names::as_short_name(at.dos_name).has_value()
                                     : is_valid_long_name(at.dos_name);
}

FileKind kind_of(DosKernel& kernel, const std::string& path) {
  FileStatus status;
  kernel.host().status(path, status);
  return status.kind;
}

uint16_t create(DosKernel& kernel, const Location& at, NameStyle style, const OpenRequest& request,
                OpenedFile& opened) {
  if (!can_create(at, style)) return dos_error::path_not_found;
  if ((request.attributes & ~creatable_attributes) != 0) return dos_error::access_denied;
  HostFiles& host = kernel.host();
  if (const uint16_t error = host.create_new(kernel.paths().host_path(at), opened)) return error;
  // The handle of a file created read-only may still write; only later opens are refused.
  if ((request.attributes & attr::read_only) != 0) host.set_read_only(opened.fd, true);
  if ((request.attributes & (attr::hidden | attr::system)) != 0) {
    host.store_attributes(opened.fd, static_cast<uint8_t>(request.attributes | attr::archive));
  }
  kernel.paths().names().add(kernel.paths().host_directory(at), at.host_name, request.alias_number);
  return 0;
}

// The open file of a handle of this program that holds the file at `path`. DOS lets a
// process open its own file again while the hold keeps other processes out.
std::optional<OpenedFile> held_here(DosKernel& kernel, const std::string& path) {
  FileStatus wanted;
  if (kernel.host().status(path, wanted) != 0 || wanted.kind != FileKind::regular) return std::nullopt;
  for (uint16_t handle = FileHandles::first_file; handle < FileHandles::count; ++handle) {
    const OpenFile* file = kernel.handles().find(handle);
    if (file != nullptr && file->held && file->identity == wanted.identity()) {
      return OpenedFile{file->fd, file->identity};
    }
  }
  return std::nullopt;
}

// The status of an existing entry: the one the resolve read, or the host's now.
uint16_t status_of(DosKernel& kernel, const Location& at, const std::string& path, FileStatus& status) {
  if (at.status.kind != FileKind::missing) {
    status = at.status;
    return 0;
  }
  return kernel.host().status(path, status);
}

uint16_t open_existing(DosKernel& kernel, const Location& at, FileAccess access, bool truncate,
                       OpenedFile& opened) {
  const std::string path = kernel.paths().host_path(at);
  FileStatus status;
  if (const uint16_t error = status_of(kernel, at, path, status)) return error;
  const uint16_t error = kernel.host().open_existing(path, status, access, truncate, opened);
  if (error != dos_error::sharing_violation) return error;
  const std::optional<OpenedFile> held = held_here(kernel, path);
  return held ? kernel.host().open_again(*held, access, truncate, opened) : error;
}

struct Entry {
  std::string path;
  FileStatus status;
};

// The host path and status of the entry that an operation acts on itself: 2 when it is
// missing (also when it left the host after its path was resolved), 5 for a drive's root,
// which is no entry of a directory.
uint16_t find_entry(DosKernel& kernel, const Location& at, Entry& entry) {
  if (!at.exists) return dos_error::file_not_found;
  if (at.is_root()) return dos_error::access_denied;
  entry.path = kernel.paths().host_path(at);
  if (const uint16_t error = status_of(kernel, at, entry.path, entry.status)) return error;
  return entry.status.kind == FileKind::missing ? dos_error::file_not_found : 0;
}

}  // namespace

uint16_t open(DosKernel& kernel, const Location& at, NameStyle style, const OpenRequest& request,
              uint16_t& handle, OpenAction& action) {
  if (at.is_root()) return dos_error::access_denied;
  if (!kernel.handles().has_free()) return dos_error::too_many_open_files;
  OpenedFile opened;
  if (!at.exists) {
    if (!request.create_missing) return dos_error::file_not_found;
    if (const uint16_t error = create(kernel, at, style, request, opened)) return error;
    action = OpenAction::created;
  } else {
    if (!request.open_existing && !request.truncate_existing) return dos_error::file_exists;
    const bool truncate = request.truncate_existing;
    const FileAccess access = truncate ? FileAccess::both : request.access;
    if (const uint16_t error = open_existing(kernel, at, access, truncate, opened)) {
      return error;
    }
    action = truncate ? OpenAction::replaced : OpenAction::opened;
  }
  OpenFile file;
  file.fd = opened.fd;
  file.drive = at.drive;
  file.host_path = kernel.paths().host_path(at);
  file.identity = opened.identity;
  file.access = request.access;
  file.held = action != OpenAction::opened || request.access != FileAccess::read;
  file.sharing = request.sharing;
  handle = *kernel.handles().add(file);
  return 0;
}

uint16_t remove_file(DosKernel& kernel, const Location& at) {
  Entry entry;
  if (const uint16_t error = find_entry(kernel, at, entry)) return error;
  if (entry.status.kind != FileKind::regular || entry.status.read_only) return dos_error::access_denied;
  if (const uint16_t error = kernel.host().remove_file(entry.path)) return error;
  kernel.paths().names().remove(kernel.paths().host_directory(at), at.host_name);
  return 0;
}

uint16_t make_directory(DosKernel& kernel, const Location& at, NameStyle style) {
  if (at.exists) return dos_error::access_denied;
  if (!can_create(at, style)) return dos_error::path_not_found;
  if (const uint16_t error = kernel.host().make_directory(kernel.paths().host_path(at))) return error;
  kernel.paths().names().add(kernel.paths().host_directory(at), at.host_name);
  return 0;
}

uint16_t remove_directory(DosKernel& kernel, const Location& at) {
  if (!at.exists) return dos_error::path_not_found;
  const std::string path = kernel.paths().host_path(at);
  if (kind_of(kernel, path) != FileKind::directory) return dos_error::path_not_found;
  if (kernel.paths().drive(at.drive)->current == at.components()) return dos_error::current_directory;
  if (at.is_root()) return dos_error::access_denied;
  if (const uint16_t error = kernel.host().remove_directory(path)) return error;
  kernel.paths().names().remove(kernel.paths().host_directory(at), at.host_name);
  return 0;
}

uint16_t change_directory(DosKernel& kernel, const Location& at) {
  if (!at.exists || kind_of(kernel, kernel.paths().host_path(at)) != FileKind::directory) {
    return dos_error::path_not_found;
  }
  kernel.paths().set_current(at);
  return 0;
}

uint16_t rename(DosKernel& kernel, const Location& from, const Location& to, NameStyle style) {
  if (!from.exists) return dos_error::file_not_found;
  if (from.is_root()) return dos_error::access_denied;
  if (from.drive != to.drive) return dos_error::not_same_device;
  std::string new_name = to.host_name;
  if (to.exists) {
    // A long name may be renamed to itself in other letter case.
    const bool same_entry = style == NameStyle::long_name && to.components() == from.components();
    if (!same_entry) return dos_error::access_denied;
    new_name = cp437::to_utf8(to.dos_name);
    if (new_name == from.host_name) return 0;
  }
  if (!can_create(to, style)) return dos_error::path_not_found;
  DosPaths& paths = kernel.paths();
  const std::string old_path = paths.host_path(from);
  const bool is_directory = kind_of(kernel, old_path) == FileKind::directory;
  // The current directory of a drive is in use, as is every directory that holds it.
  if (is_directory && paths.holds_current(from)) return dos_error::access_denied;
  const std::string new_path = joined(paths.host_path(to.drive, to.directories), new_name);
  if (const uint16_t error = kernel.host().rename_entry(old_path, new_path)) return error;
  paths.names().remove(paths.host_directory(from), from.host_name);
  paths.names().add(paths.host_directory(to), new_name);
  if (is_directory) paths.names().move(old_path, new_path);
  return 0;
}

uint16_t get_attributes(DosKernel& kernel, const Location& at, uint16_t& attributes) {
  // A drive's root has no entry of its own, and reads as a directory.
  if (at.exists && at.is_root()) {
    attributes = attr::directory;
    return 0;
  }
  Entry entry;
  if (const uint16_t error = find_entry(kernel, at, entry)) return error;
  attributes = attr::of(kernel.host(), entry.path, entry.status);
  return 0;
}

uint16_t set_attributes(DosKernel& kernel, const Location& at, uint16_t attributes) {
  Entry entry;
  if (const uint16_t error = find_entry(kernel, at, entry)) return error;
  return attr::set(kernel.host(), entry.path, entry.status, attributes);
}

}  // namespace platform::file_operations
