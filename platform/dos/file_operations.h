// What DOS does to a file or directory named by a resolved path, shared by the classic
// and the long-filename functions: the rules that DOS keeps and the host does not (a
// read-only file is not written or deleted, the current directory is not removed) are
// checked here before the host is asked.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_result.h"
#include "platform/dos/host_files.h"

namespace platform::dos {

class DosKernel;

struct OpenRequest {
  FileAccess access = FileAccess::read;
  uint8_t sharing = 0;
  bool open_existing = true;      // an existing file is opened ...
  bool truncate_existing = false; // ... or emptied
  bool create_missing = false;    // a missing file is created
  uint16_t attributes = 0;        // of a created file
  std::optional<uint32_t> alias_number;  // the alias tail wished for a created long name
};

// How an open went, as 716Ch reports it in CX.
enum class OpenAction : uint16_t { opened = 1, created = 2, replaced = 3 };

struct OpenedHandle {
  uint16_t handle = 0;
  OpenAction action = OpenAction::opened;
};

namespace file_operations {

DosResult<OpenedHandle> open(DosKernel& kernel, const Location& at, NameStyle style, const OpenRequest& request);
DosResult<> remove_file(DosKernel& kernel, const Location& at);
DosResult<> make_directory(DosKernel& kernel, const Location& at, NameStyle style);
DosResult<> remove_directory(DosKernel& kernel, const Location& at);
DosResult<> change_directory(DosKernel& kernel, const Location& at);
DosResult<> rename(DosKernel& kernel, const Location& from, const Location& to, NameStyle style);
DosResult<uint8_t> get_attributes(DosKernel& kernel, const Location& at);
DosResult<> set_attributes(DosKernel& kernel, const Location& at, uint16_t attributes);

}  // namespace file_operations
}  // namespace platform::dos
