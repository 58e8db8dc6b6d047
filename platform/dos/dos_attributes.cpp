// DOS attributes over host permissions and the user.DOSATTRIB extended attribute.
#include "platform/dos/dos_attributes.h"

#include <optional>

#include "platform/dos/dos_error.h"

namespace platform::dos_attributes {
namespace {

constexpr uint8_t settable = read_only | hidden | system | archive;

}  // namespace

uint8_t of(HostFiles& host, const std::string& path, const FileStatus& status) {
  const std::optional<uint8_t> stored = host.stored_attributes(path);
  if (status.kind == FileKind::directory) return directory | (stored.value_or(0) & settable);
  // A file that carries no attributes, or lives where none are kept, is as DOS creates
  // it: waiting to be archived.
  const uint8_t kept = stored ? (*stored & (hidden | system | archive)) : archive;
  return kept | (status.read_only ? read_only : 0);
}

uint16_t set(HostFiles& host, const std::string& path, const FileStatus& status, uint16_t attributes) {
  if ((attributes & ~uint16_t{settable}) != 0) return dos_error::access_denied;
  if (status.kind == FileKind::regular) {
    if (const uint16_t error = host.set_read_only(path, status, (attributes & read_only) != 0)) return error;
  } else if (status.kind != FileKind::directory) {
    return dos_error::access_denied;
  }
  // Where the file system keeps no extended attributes, hidden and system are not kept.
  host.store_attributes(path, static_cast<uint8_t>(attributes));
  return 0;
}

}  // namespace platform::dos_attributes
