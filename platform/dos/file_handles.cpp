// The handle table and the closing of host files behind it.
#include "platform/dos/file_handles.h"

namespace platform::dos {

FileHandles::FileHandles(HostFiles& host) : host_(host) {
  constexpr Device standard[] = {Device::console, Device::console, Device::console, Device::aux, Device::printer};
  for (uint16_t handle = 0; handle < first_file; ++handle) {
    open_[handle].emplace();
    open_[handle]->device = standard[handle];
  }
}

FileHandles::~FileHandles() { close_all(); }

OpenFile* FileHandles::find(uint16_t handle) {
  return handle < count && open_[handle] ? &*open_[handle] : nullptr;
}

DosResult<uint16_t> FileHandles::free_handle() const {
  for (uint16_t handle = first_file; handle < count; ++handle) {
    if (!open_[handle]) return handle;
  }
  return DosError::too_many_open_files;
}

void FileHandles::put(uint16_t handle, const OpenFile& file) { open_[handle] = file; }

DosResult<> FileHandles::close(uint16_t handle) {
  OpenFile* file = find(handle);
  if (file == nullptr) return DosError::invalid_handle;
  if (file->device != Device::none) return {};
  const DosResult<> stamped = stamp_at_close(*file);
  const DosResult<> closed = host_.close(file->fd, file->written);
  open_[handle].reset();
  return stamped ? closed : stamped;
}

void FileHandles::forget_sizes() {
  for (std::optional<OpenFile>& file : open_) {
    if (file) file->size.reset();
  }
}

// DOS writes a file's time stamp when it is closed: a file that was written takes the time
// of its close, not of its last write, unless a stamp set through the handle wins.
DosResult<> FileHandles::stamp_at_close(const OpenFile& file) {
  if (file.stamp) return host_.set_modified(file.fd, *file.stamp);
  if (file.written) return host_.set_modified_now(file.fd);
  return {};
}

void FileHandles::close_all() {
  for (uint16_t handle = first_file; handle < count; ++handle) {
    // The program has ended, or is ending, and there is no one left to tell of a failure.
    if (open_[handle]) static_cast<void>(close(handle));
  }
}

}  // namespace platform::dos
