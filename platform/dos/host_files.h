// The host's files as DOS sees them: the DOS kernel's file work over the host calls, with the
// rules DOS keeps and the host does not: what DOS refuses to open, the read-only rule, the
// sharing hold and the encoding of the attributes the host has no bits for; and the one
// place where a host error becomes a DOS error code.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_result.h"
#include "platform/host/host_calls.h"

namespace platform::dos {

enum class FileKind { missing, regular, directory, other };
enum class FileAccess { read, write, both };
// What a failed call was doing: a failing read is a read fault, a failing write a write fault.
enum class Transfer { none, read, write };

// Which file a name or a descriptor leads to, whatever names it has.
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileStatus {
  FileKind kind = FileKind::missing;
  bool read_only = false;  // the owner has no write permission
  uint32_t permissions = 0;  // the mode's permission bits
  uint64_t size = 0;
  timespec modified{}, accessed{};
  uint64_t device = 0, inode = 0, links = 0;

  FileIdentity identity() const { return {device, inode}; }
};

// A descriptor that an open handed out, and the file that it is open on.
struct OpenedFile {
  int fd = -1;
  FileIdentity identity;
  std::optional<uint64_t> size;  // as the open found it, when it looked
};

// The one place where a host error becomes a DOS code; `transfer` says what a call that
// failed for no reason DOS names was doing.
DosError dos_error_for(int error_number, Transfer transfer = Transfer::none);

// DOS changes no read-only file: it is not opened for writing, emptied or removed, even by a
// superuser, whom the host would let through. 5 for a read-only file.
DosResult<> refuse_if_read_only(const FileStatus& status);

// A name in a host directory: the two joined by one slash.
std::string joined(std::string_view directory, std::string_view name);

// What tells whether a directory still holds the names that a listing read: which directory
// it was and when it last changed, and whether that change lay far enough before the listing
// that any later change must give the directory another modification time.
struct DirectoryStamp {
  uint64_t device = 0, inode = 0;
  timespec modified{};
  bool settled = false;
};

// True when a status of a directory, just read, shows that it still holds the names of the
// listing that gave the stamp; a stamp that is not settled never shows it.
bool shows_stamp(const FileStatus& now, const DirectoryStamp& listed);

// The host's files as the DOS kernel uses them, over the calls it is given.
class HostFiles {
 public:
  explicit HostFiles(host::Calls& calls) : calls_(calls) {}

  // Follows symbolic links. A name that does not exist is kind missing, not an error.
  DosResult<FileStatus> status(const std::string& path);
  DosResult<FileStatus> status(int fd);
  // When the file was made, where the file system keeps that.
  std::optional<timespec> birth_time(int fd);

  // Hands each name in a directory to `each` as it is read, and gives the directory's stamp
  // as it was just before.
  DosResult<DirectoryStamp> list_directory(const std::string& path,
                                           const std::function<void(std::string_view name)>& each);
  // True when the directory is the one that `listed` stamped and has not changed since, which
  // a stamp that is not settled never shows: one stat instead of a listing.
  bool unchanged_since(const std::string& path, const DirectoryStamp& listed);

  // Opens an existing regular file, whose status `known` the caller has just read. DOS
  // refuses to write to a read-only file even for a superuser, whom the host would let
  // through, so the owner's write bit is checked here (refuse_if_read_only). Anything that is not a regular file is
  // refused with 5 without being waited on, and so is a file of 2 GiB or more. A file opened
  // for writing is held: while it is open, another process's open for writing is refused
  // with 32 (sharing violation).
  DosResult<OpenedFile> open_existing(const std::string& path, const FileStatus& known, FileAccess access,
                                      bool truncate);
  // A second open of a file that this process holds (DOS lets a process open its own file
  // again): a descriptor of the same open file, which shares the hold, emptied if asked.
  // 32 when the held open does not allow the access asked for.
  DosResult<OpenedFile> open_again(const OpenedFile& held, FileAccess access, bool truncate);
  // Creates a file that must not exist yet (80 when it does), open for reading and writing
  // and held as above.
  DosResult<OpenedFile> create_new(const std::string& path);
  // Reads and writes at a position of the caller's, which keeps a handle's file pointer, and
  // give the count of bytes moved. A read fills the buffer up to the end of the file, or
  // stops once it holds `enough` bytes.
  DosResult<size_t> read(int fd, off_t at, std::span<uint8_t> buffer) { return read(fd, at, buffer, buffer.size()); }
  DosResult<size_t> read(int fd, off_t at, std::span<uint8_t> buffer, size_t enough);
  DosResult<size_t> write(int fd, off_t at, std::span<const uint8_t> bytes);
  DosResult<> truncate_at(int fd, off_t length);
  // Closes a file; the data and size of a file that was written are flushed to storage first.
  DosResult<> close(int fd, bool flush);

  DosResult<> make_directory(const std::string& path);
  DosResult<> remove_directory(const std::string& path);
  DosResult<> remove_file(const std::string& path);
  DosResult<> rename_entry(const std::string& from, const std::string& to);

  // Read-only takes away every write permission; clearing it gives the owner write back.
  // `status` is the entry's as just read; permissions that already say so are left alone.
  DosResult<> set_read_only(const std::string& path, const FileStatus& status, bool read_only);
  DosResult<> set_read_only(int fd, bool read_only);
  // Hidden, system and archive live in the extended attribute user.DOSATTRIB as text such
  // as "0x20", and the value is the whole set of them, as Samba reads it. Wine 8.0 writes
  // only hidden and system there and takes every file for archive; a file it marked thus
  // reads here without the archive bit, so that a value reads back as it was stored.
  // nullopt: the entry carries none, or the file system keeps no such attributes.
  std::optional<uint8_t> stored_attributes(const std::string& path);
  DosResult<> store_attributes(const std::string& path, uint8_t attributes);
  DosResult<> store_attributes(int fd, uint8_t attributes);

  DosResult<> set_modified(const std::string& path, const timespec& when);
  DosResult<> set_modified(int fd, const timespec& when);
  // Gives the file the clock's time as its modification time. A clock that cannot be read
  // leaves the time that the host gave the file's last write, a moment earlier, which is
  // no reason to fail.
  DosResult<> set_modified_now(int fd);

 private:
  host::Calls& calls_;
};

}  // namespace platform::dos
