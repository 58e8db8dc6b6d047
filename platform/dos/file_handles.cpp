// The handle table and the closing of host files behind it.
#include "platform/dos/file_handles.h"

#include "platform/dos/dos_error.h"

namespace platform {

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

bool FileHandles::has_free() const {
  for (uint16_t handle = first_file; handle < count; ++handle) {
    if (!open_[handle]) return true;
  }
  return false;
}

std::optional<uint16_t> FileHandles::add(const OpenFile& file) {
  for (uint16_t handle = first_file; handle < count; ++handle) {
    if (!open_[handle]) {
      open_[handle] = file;
      return handle;
    }
  }
  return std::nullopt;
}

uint16_t FileHandles::close(uint16_t handle) {
  OpenFile* file = find(handle);
  if (file == nullptr) return dos_error::invalid_handle;
  if (file->device != Device::none) return 0;
  // DOS writes a file's time stamp when it is closed; one set through the handle wins.
  uint16_t error = file->stamp ? host_.set_modified(file->fd, *file->stamp) : 0;
  const uint16_t closing = host_.close(file->fd, file->written);
  open_[handle].reset();
  return error != 0 ? error : closing;
}

void FileHandles::close_all() {
  for (uint16_t handle = first_file; handle < count; ++handle) {
    if (open_[handle]) close(handle);
  }
}

}  // namespace platform
