// DOS attributes over host permissions and the user.DOSATTRIB extended attribute.
#include "platform/dos/dos_attributes.h"

#include <optional>


namespace platform::dos::dos_attributes {
namespace {

constexpr uint8_t settable = read_only | hidden | system | archive;

// The bits that the extended attribute holds: a file's read-only bit is its mode.
uint8_t kept_in_attribute(FileKind kind) { return kind == FileKind::directory ? settable : hidden | system | archive; }

}  // namespace

uint8_t of(HostFiles& host, const std::string& path, const FileStatus& status) {
  const std::optional<uint8_t> stored = host.stored_attributes(path);
  if (status.kind == FileKind::directory) return directory | (stored.value_or(0) & settable);
  // A file that carries no attributes, or lives where none are kept, is as DOS creates
  // it: waiting to be archived. A stored value is the whole set, its archive bit included.
  const uint8_t kept = stored ? (*stored & (hidden | system | archive)) : archive;
  return kept | (status.read_only ? read_only : 0);
}

DosResult<> set(HostFiles& host, const std::string& path, const FileStatus& status, uint16_t attributes) {
  if ((attributes & ~uint16_t{settable}) != 0) return DosError::access_denied;
  if (status.kind == FileKind::regular) {
    if (DosResult<> done = host.set_read_only(path, status, (attributes & read_only) != 0); !done) return done;
  } else if (status.kind != FileKind::directory) {
    return DosError::access_denied;
  }
  // An entry that reads as it would be set is left alone, and with it its change time.
  if (((of(host, path, status) ^ attributes) & kept_in_attribute(status.kind)) == 0) return {};
  // Where the host keeps no extended attributes for the entry, hidden and system are not
  // kept and the entry reads as DOS creates it: the read-only bit, which the host does keep,
  // is what the call must not lose, so a store that fails does not fail the call.
  static_cast<void>(host.store_attributes(path, static_cast<uint8_t>(attributes)));
  return {};
}

}  // namespace platform::dos::dos_attributes
