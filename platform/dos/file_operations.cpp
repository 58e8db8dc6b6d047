// DOS file and directory operations on resolved paths.
#include "platform/dos/file_operations.h"

#include "platform/console/console.h"
#include "platform/dos/dos_attributes.h"
#include "platform/dos/dos_kernel.h"
#include "platform/names/cp437.h"
#include "platform/names/short_names.h"

namespace platform::dos::file_operations {
namespace {

namespace attr = dos_attributes;

constexpr uint16_t creatable_attributes = attr::read_only | attr::hidden | attr::system | attr::archive;

bool can_create(const Location& at, NameStyle style) {
  return style == NameStyle::classic ? names::short_names::as_short_name(at.dos_name).has_value()
                                     : is_valid_long_name(at.dos_name);
}

DosResult<FileKind> kind_of(DosKernel& kernel, const std::string& path) {
  const DosResult<FileStatus> status = kernel.host().status(path);
  if (!status) return status.error();
  return status->kind;
}

// 3 unless the entry exists and is a directory.
DosResult<> check_directory(DosKernel& kernel, const Location& at) {
  if (!at.exists) return DosError::path_not_found;
  const DosResult<FileKind> kind = kind_of(kernel, kernel.paths().host_path(at));
  if (!kind) return kind.error();
  if (*kind != FileKind::directory) return DosError::path_not_found;
  return {};
}

// A new file gets the attributes it is created with. Hidden and system are stored while the
// file may still be written, since the host asks for write permission to store them; as for
// 43h (dos_attributes::set), where they cannot be kept they are not, and the create stands.
// The handle of a file created read-only may still write; only later opens are refused.
DosResult<> give_attributes(HostFiles& host, int fd, uint16_t attributes) {
  if ((attributes & (attr::hidden | attr::system)) != 0) {
    static_cast<void>(host.store_attributes(fd, static_cast<uint8_t>(attributes | attr::archive)));
  }
  if ((attributes & attr::read_only) != 0) return host.set_read_only(fd, true);
  return {};
}

// DOS makes a file with its attributes in one step, and 3Ch and 716Ch give either a handle
// or an error: a program handed a file that it asked to be read-only trusts that no later
// open can write it. So a create whose read-only bit the host cannot set is undone, and the
// program gets the host's error as if the create had failed. The undo itself can only be
// tried: that error is the answer whatever it leaves.
DosResult<OpenedFile> create(DosKernel& kernel, const Location& at, NameStyle style, const OpenRequest& request) {
  if (!can_create(at, style)) return DosError::path_not_found;
  if ((request.attributes & ~creatable_attributes) != 0) return DosError::access_denied;
  HostFiles& host = kernel.host();
  const std::string path = kernel.paths().host_path(at);
  const DosResult<OpenedFile> opened = host.create_new(path);
  if (!opened) return opened;
  if (const DosResult<> given = give_attributes(host, opened->fd, request.attributes); !given) {
    static_cast<void>(host.close(opened->fd, false));
    static_cast<void>(host.remove_file(path));
    return given.error();
  }
  kernel.paths().names().add(kernel.paths().host_directory(at), at.host_name, request.alias_number);
  return opened;
}

// The open file of a handle of this program that holds the file at `path`. DOS lets a
// process open its own file again while the hold keeps other processes out. A file whose
// status the host will not give is not known to be one of them.
std::optional<OpenedFile> held_here(DosKernel& kernel, const std::string& path) {
  const DosResult<FileStatus> wanted = kernel.host().status(path);
  if (!wanted || wanted->kind != FileKind::regular) return std::nullopt;
  for (uint16_t handle = FileHandles::first_file; handle < FileHandles::count; ++handle) {
    const OpenFile* file = kernel.handles().find(handle);
    if (file != nullptr && file->held && file->identity == wanted->identity()) {
      return OpenedFile{file->fd, file->identity, std::nullopt};
    }
  }
  return std::nullopt;
}

// The status of an existing entry: the one the resolve read, or the host's now.
DosResult<FileStatus> status_of(DosKernel& kernel, const Location& at, const std::string& path) {
  if (at.status.kind != FileKind::missing) return at.status;
  return kernel.host().status(path);
}

DosResult<OpenedFile> open_existing(DosKernel& kernel, const Location& at, FileAccess access, bool truncate) {
  const std::string path = kernel.paths().host_path(at);
  const DosResult<FileStatus> status = status_of(kernel, at, path);
  if (!status) return status.error();
  DosResult<OpenedFile> opened = kernel.host().open_existing(path, *status, access, truncate);
  if (opened || opened.error() != DosError::sharing_violation) return opened;
  const std::optional<OpenedFile> held = held_here(kernel, path);
  return held ? kernel.host().open_again(*held, access, truncate) : opened;
}

struct Entry {
  std::string path;
  FileStatus status;
};

// The host path and status of the entry that an operation acts on itself: 2 when it is
// missing (also when it left the host after its path was resolved), 5 for a drive's root,
// which is no entry of a directory.
DosResult<Entry> find_entry(DosKernel& kernel, const Location& at) {
  if (!at.exists) return DosError::file_not_found;
  if (at.is_root()) return DosError::access_denied;
  std::string path = kernel.paths().host_path(at);
  const DosResult<FileStatus> status = status_of(kernel, at, path);
  if (!status) return status.error();
  if (status->kind == FileKind::missing) return DosError::file_not_found;
  return Entry{std::move(path), *status};
}

// What an open that works does: creates a missing file, or empties or opens an existing one.
OpenAction action_for(const Location& at, const OpenRequest& request) {
  if (!at.exists) return OpenAction::created;
  return request.truncate_existing ? OpenAction::replaced : OpenAction::opened;
}

DosResult<OpenedFile> open_or_create(DosKernel& kernel, const Location& at, NameStyle style,
                                     const OpenRequest& request) {
  if (!at.exists) {
    if (!request.create_missing) return DosError::file_not_found;
    return create(kernel, at, style, request);
  }
  if (!request.open_existing && !request.truncate_existing) return DosError::file_exists;
  const bool truncate = request.truncate_existing;
  return open_existing(kernel, at, truncate ? FileAccess::both : request.access, truncate);
}

}  // namespace

DosResult<OpenedHandle> open(DosKernel& kernel, const Location& at, NameStyle style, const OpenRequest& request) {
  if (at.is_root()) return DosError::access_denied;
  const DosResult<uint16_t> handle = kernel.handles().free_handle();
  if (!handle) return handle.error();
  const DosResult<OpenedFile> opened = open_or_create(kernel, at, style, request);
  if (!opened) return opened.error();
  const OpenAction action = action_for(at, request);
  OpenFile file;
  file.fd = opened->fd;
  file.drive = at.drive;
  file.host_path = kernel.paths().host_path(at);
  file.identity = opened->identity;
  file.access = request.access;
  file.held = action != OpenAction::opened || request.access != FileAccess::read;
  file.sharing = request.sharing;
  if (opened->size) file.size = static_cast<off_t>(*opened->size);
  file.size_lines = kernel.console().lines_read();
  if (action == OpenAction::replaced) kernel.handles().forget_sizes();
  kernel.handles().put(*handle, file);
  return OpenedHandle{*handle, action};
}

DosResult<> remove_file(DosKernel& kernel, const Location& at) {
  const DosResult<Entry> entry = find_entry(kernel, at);
  if (!entry) return entry.error();
  if (entry->status.kind != FileKind::regular) return DosError::access_denied;
  if (DosResult<> changeable = refuse_if_read_only(entry->status); !changeable) return changeable;
  if (DosResult<> removed = kernel.host().remove_file(entry->path); !removed) return removed;
  kernel.paths().names().remove(kernel.paths().host_directory(at), at.host_name);
  return {};
}

DosResult<> make_directory(DosKernel& kernel, const Location& at, NameStyle style) {
  if (at.exists) return DosError::access_denied;
  if (!can_create(at, style)) return DosError::path_not_found;
  if (DosResult<> made = kernel.host().make_directory(kernel.paths().host_path(at)); !made) return made;
  kernel.paths().names().add(kernel.paths().host_directory(at), at.host_name);
  return {};
}

DosResult<> remove_directory(DosKernel& kernel, const Location& at) {
  if (DosResult<> directory = check_directory(kernel, at); !directory) return directory;
  if (kernel.paths().drive(at.drive)->current == at.components()) return DosError::current_directory;
  if (at.is_root()) return DosError::access_denied;
  if (DosResult<> removed = kernel.host().remove_directory(kernel.paths().host_path(at)); !removed) return removed;
  kernel.paths().names().remove(kernel.paths().host_directory(at), at.host_name);
  return {};
}

DosResult<> change_directory(DosKernel& kernel, const Location& at) {
  if (DosResult<> directory = check_directory(kernel, at); !directory) return directory;
  kernel.paths().set_current(at);
  return {};
}

DosResult<> rename(DosKernel& kernel, const Location& from, const Location& to, NameStyle style) {
  if (!from.exists) return DosError::file_not_found;
  if (from.is_root()) return DosError::access_denied;
  if (from.drive != to.drive) return DosError::not_same_device;
  std::string new_name = to.host_name;
  if (to.exists) {
    // A long name may be renamed to itself in other letter case.
    const bool same_entry = style == NameStyle::long_name && to.components() == from.components();
    if (!same_entry) return DosError::access_denied;
    new_name = names::cp437::to_utf8(to.dos_name);
    if (new_name == from.host_name) return {};
  }
  if (!can_create(to, style)) return DosError::path_not_found;
  DosPaths& paths = kernel.paths();
  const std::string old_path = paths.host_path(from);
  const DosResult<FileKind> kind = kind_of(kernel, old_path);
  if (!kind) return kind.error();
  const bool is_directory = *kind == FileKind::directory;
  // The current directory of a drive is in use, as is every directory that holds it.
  if (is_directory && paths.holds_current(from)) return DosError::access_denied;
  const std::string new_path = joined(paths.host_path(to.drive, to.directories), new_name);
  if (DosResult<> renamed = kernel.host().rename_entry(old_path, new_path); !renamed) return renamed;
  paths.names().remove(paths.host_directory(from), from.host_name);
  paths.names().add(paths.host_directory(to), new_name);
  if (is_directory) paths.names().move(old_path, new_path);
  return {};
}

DosResult<uint8_t> get_attributes(DosKernel& kernel, const Location& at) {
  // A drive's root has no entry of its own, and reads as a directory.
  if (at.exists && at.is_root()) return attr::directory;
  const DosResult<Entry> entry = find_entry(kernel, at);
  if (!entry) return entry.error();
  return attr::of(kernel.host(), entry->path, entry->status);
}

DosResult<> set_attributes(DosKernel& kernel, const Location& at, uint16_t attributes) {
  const DosResult<Entry> entry = find_entry(kernel, at);
  if (!entry) return entry.error();
  return attr::set(kernel.host(), entry->path, entry->status, attributes);
}

}  // namespace platform::dos::file_operations
