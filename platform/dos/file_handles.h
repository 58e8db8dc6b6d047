// The handle table of the running program: 0 to 4 are the standard devices (the console
// three times, aux and printer), files take the free numbers from 5 up.
#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <optional>

#include "platform/dos/dos_result.h"
#include "platform/dos/host_files.h"

namespace platform::dos {

enum class Device { none, console, aux, printer };

struct OpenFile {
  Device device = Device::none;  // a standard device instead of a host file
  int fd = -1;
  int drive = 0;
  std::string host_path;  // the name it was opened by
  FileIdentity identity;  // the file that name named then
  FileAccess access = FileAccess::both;
  bool held = false;  // open for writing on the host, and so held against other processes
  uint8_t sharing = 0;  // the sharing bits of the open, recorded only
  bool written = false;
  // The file pointer is the handle's own, as in DOS's file table: reads and writes go to
  // it, so a seek needs no call of the host.
  off_t position = 0;
  // A stamp set through the handle stays the file's stamp after later writes.
  std::optional<timespec> stamp;
  // The size the host last gave, kept as DOS's file table keeps it until a write or a
  // truncating open of this program may have changed it, and the console's count of lines
  // read then: a later line was a wait, while which another program may have changed it.
  std::optional<off_t> size;
  uint32_t size_lines = 0;
};

class FileHandles {
 public:
  static constexpr uint16_t count = 20;  // the handle table of a DOS process
  static constexpr uint16_t first_file = 5;

  explicit FileHandles(HostFiles& host);
  ~FileHandles();
  FileHandles(const FileHandles&) = delete;
  FileHandles& operator=(const FileHandles&) = delete;

  OpenFile* find(uint16_t handle);  // nullptr: not open
  // The lowest handle that is not open; 4 when no handle is left.
  DosResult<uint16_t> free_handle() const;
  void put(uint16_t handle, const OpenFile& file);  // at a handle that free_handle gave
  // 6 for a handle that is not open. The standard devices stay open.
  DosResult<> close(uint16_t handle);
  void close_all();
  // The sizes the handles keep are asked of the host again.
  void forget_sizes();

 private:
  DosResult<> stamp_at_close(const OpenFile& file);

  HostFiles& host_;
  std::array<std::optional<OpenFile>, count> open_;
};

}  // namespace platform::dos
