// The DOS kernel's file work over the host calls, and the errno to DOS code mapping.
#include "platform/dos/host_files.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform::dos {
namespace {

constexpr const char* attribute_name = "user.DOSATTRIB";

DosError failed(int error, Transfer transfer = Transfer::none) { return dos_error_for(error, transfer); }

FileStatus status_from(const struct stat& st) {
  FileStatus out;
  out.kind = S_ISREG(st.st_mode) ? FileKind::regular : S_ISDIR(st.st_mode) ? FileKind::directory : FileKind::other;
  out.read_only = (st.st_mode & S_IWUSR) == 0;
  out.permissions = st.st_mode & 07777;
  out.size = static_cast<uint64_t>(st.st_size);
  out.modified = st.st_mtim;
  out.accessed = st.st_atim;
  out.device = st.st_dev;
  out.inode = st.st_ino;
  out.links = st.st_nlink;
  return out;
}

int open_flags(FileAccess access) {
  switch (access) {
    case FileAccess::read: return O_RDONLY;
    case FileAccess::write: return O_WRONLY;
    case FileAccess::both: break;
  }
  return O_RDWR;
}

// A DOS program holds a file's size and position in 32 bits and does signed arithmetic on
// them, so a file of 2 GiB or more cannot be handled and is refused as a whole.
constexpr uint64_t largest_dos_size = (uint64_t{1} << 31) - 1;

// DOS file sharing as SHARE gives it: while one process has a file open for writing, a
// second writer is refused. The lock belongs to the open file description, so another
// process's open conflicts with it, and it goes when the file is closed or its holder dies.
bool hold_against_other_writers(host::Calls& calls, int fd) {
  const int error = calls.lock_for_writing(fd);
  return error != EAGAIN && error != EACCES;
}

// What DOS refuses to open: a name that is not a regular file, a read-only file for
// writing, a file too large for a DOS program.
DosResult<> refusal(const FileStatus& st, bool writing) {
  if (st.kind == FileKind::missing) return DosError::file_not_found;
  if (st.kind != FileKind::regular) return DosError::access_denied;
  if (writing) {
    if (DosResult<> changeable = refuse_if_read_only(st); !changeable) return changeable;
  }
  if (st.size > largest_dos_size) return DosError::access_denied;
  return {};
}

// Gives back a descriptor that an open refused after all: nothing was written through it, so
// a close that fails loses nothing, and the refusal is the answer.
void give_back(host::Calls& calls, int fd) { static_cast<void>(calls.close(fd)); }

// What was opened is what was asked about: a regular file of a size DOS can hold (a name
// that changed in between opens nothing else), held against other writers when it is
// opened for writing. It was opened without waiting, which a regular file never does
// anyway, so the flag may stay.
DosResult<OpenedFile> keep_if_regular(host::Calls& calls, int fd, bool writing) {
  struct stat st {};
  const bool looked = calls.fstat(fd, st) == 0;
  const FileStatus status = status_from(st);
  std::optional<DosError> refused;
  if (!looked || !refusal(status, false)) {
    refused = DosError::access_denied;
  } else if (writing && !hold_against_other_writers(calls, fd)) {
    refused = DosError::sharing_violation;
  }
  if (refused) {
    give_back(calls, fd);
    return *refused;
  }
  return OpenedFile{fd, status.identity(), status.size};
}

// Hands out a descriptor, emptied first when asked; one that cannot be emptied is closed.
DosResult<OpenedFile> hand_out(host::Calls& calls, OpenedFile opened, bool truncate) {
  if (truncate) {
    if (const int error = calls.ftruncate(opened.fd, 0)) {
      give_back(calls, opened.fd);
      return failed(error, Transfer::write);
    }
    opened.size = 0;
  }
  return opened;
}

// Every open of a file: without waiting, so that no FIFO or device that took the place of
// a file can stall a run; never as a controlling terminal; not inherited by a program
// started later.
constexpr int every_open = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::optional<uint8_t> parse_attributes(const char* text, size_t length) {
  const std::string value(text, length);
  if (value.rfind("0x", 0) != 0) return std::nullopt;  // another layer's binary form
  char* end = nullptr;
  const unsigned long bits = std::strtoul(value.c_str() + 2, &end, 16);
  if (end == value.c_str() + 2) return std::nullopt;
  return static_cast<uint8_t>(bits);
}

std::string attribute_text(uint8_t attributes) {
  char text[8];
  const int length = std::snprintf(text, sizeof text, "0x%x", attributes);
  return std::string(text, static_cast<size_t>(length) + 1);  // with the zero, as Samba stores it
}

// A file system stamps a change with the coarse clock, which moves in ticks of a few
// milliseconds, and cut to its own granularity: a change in the same tick as an earlier one
// can leave the modification time as it was. A time well before the clock's reading cannot
// be given to a later change. A time of whole seconds may come from a file system that
// keeps no more (some keep two), so it is taken as settled only two seconds later.
bool settled(const timespec& modified, const timespec& now) {
  constexpr int64_t tick_ns = 10'000'000, whole_seconds_ns = 2'000'000'000;
  const auto ns = [](const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
  return ns(modified) + (modified.tv_nsec != 0 ? tick_ns : whole_seconds_ns) < ns(now);
}

mode_t with_read_only(mode_t mode, bool read_only) {
  return read_only ? (mode & ~mode_t{S_IWUSR | S_IWGRP | S_IWOTH}) : (mode | S_IWUSR);
}

DosResult<> answer(int error, Transfer transfer = Transfer::none) {
  if (error != 0) return failed(error, transfer);
  return {};
}

}  // namespace

DosError dos_error_for(int error_number, Transfer transfer) {
  switch (error_number) {
    case ENOENT: return DosError::file_not_found;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return DosError::path_not_found;
    case EMFILE: case ENFILE: return DosError::too_many_open_files;
    case EACCES: case EPERM: case EISDIR: case EROFS: case ENOTEMPTY: case EEXIST:
    case EBUSY: case ETXTBSY: case ENXIO: case EINVAL: return DosError::access_denied;
    case EBADF: return DosError::invalid_handle;
    case EXDEV: return DosError::not_same_device;
    default: break;
  }
  switch (transfer) {
    case Transfer::read: return DosError::read_fault;
    case Transfer::write: return DosError::write_fault;
    case Transfer::none: break;
  }
  return DosError::general_failure;
}

std::string joined(std::string_view directory, std::string_view name) {
  std::string path;
  path.reserve(directory.size() + 1 + name.size());
  path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

bool shows_stamp(const FileStatus& now, const DirectoryStamp& listed) {
  return listed.settled && now.kind == FileKind::directory && now.device == listed.device &&
         now.inode == listed.inode && now.modified.tv_sec == listed.modified.tv_sec &&
         now.modified.tv_nsec == listed.modified.tv_nsec;
}

DosResult<> refuse_if_read_only(const FileStatus& status) {
  if (status.read_only) return DosError::access_denied;
  return {};
}

DosResult<FileStatus> HostFiles::status(const std::string& path) {
  struct stat st {};
  const int error = calls_.stat(path, st);
  if (error == ENOENT) return FileStatus{};
  if (error != 0) return failed(error);
  return status_from(st);
}

DosResult<FileStatus> HostFiles::status(int fd) {
  struct stat st {};
  if (const int error = calls_.fstat(fd, st)) return failed(error);
  return status_from(st);
}

std::optional<timespec> HostFiles::birth_time(int fd) {
  timespec born{};
  if (calls_.birth_time(fd, born) != 0) return std::nullopt;
  return born;
}

DosResult<DirectoryStamp> HostFiles::list_directory(const std::string& path,
                                                    const std::function<void(std::string_view name)>& each) {
  host::Listing listing{each, {}, {}};
  if (const int error = calls_.list(path, listing)) return failed(error);
  const struct stat& st = listing.status;
  return DirectoryStamp{st.st_dev, st.st_ino, st.st_mtim, settled(st.st_mtim, listing.began)};
}

bool HostFiles::unchanged_since(const std::string& path, const DirectoryStamp& listed) {
  const DosResult<FileStatus> now = listed.settled ? status(path) : DosError::file_not_found;
  return now && shows_stamp(*now, listed);
}

DosResult<OpenedFile> HostFiles::open_existing(const std::string& path, const FileStatus& known, FileAccess access,
                                               bool truncate) {
  const bool writing = access != FileAccess::read || truncate;
  if (DosResult<> refused = refusal(known, writing); !refused) return refused.error();
  // The file is emptied only once it is held, so that another process's writes are not lost.
  int opened = -1;
  if (const int error = calls_.open(path, open_flags(access) | every_open, 0, opened)) return failed(error);
  const DosResult<OpenedFile> held = keep_if_regular(calls_, opened, writing);
  if (!held) return held;
  return hand_out(calls_, *held, truncate);
}

DosResult<OpenedFile> HostFiles::open_again(const OpenedFile& held, FileAccess access, bool truncate) {
  int held_mode = -1;
  if (calls_.access_mode(held.fd, held_mode) != 0 ||
      (held_mode != O_RDWR && held_mode != (open_flags(access) & O_ACCMODE))) {
    return DosError::sharing_violation;
  }
  int opened = -1;
  if (const int error = calls_.duplicate(held.fd, opened)) return failed(error);
  return hand_out(calls_, {opened, held.identity, std::nullopt}, truncate);
}

DosResult<OpenedFile> HostFiles::create_new(const std::string& path) {
  const int flags = O_RDWR | O_CREAT | O_EXCL | every_open;
  int opened = -1;
  if (const int error = calls_.open(path, flags, 0666, opened)) {
    return error == EEXIST ? DosError::file_exists : failed(error);
  }
  return keep_if_regular(calls_, opened, true);
}

DosResult<size_t> HostFiles::read(int fd, off_t at, std::span<uint8_t> buffer, size_t enough) {
  size_t moved = 0;
  while (moved < std::min(enough, buffer.size())) {
    size_t n = 0;
    const int error = calls_.pread(fd, buffer.subspan(moved), at + static_cast<off_t>(moved), n);
    if (error == EINTR) continue;
    if (error != 0 && moved == 0) return failed(error, Transfer::read);
    if (error != 0 || n == 0) break;
    moved += n;
  }
  return moved;
}

DosResult<size_t> HostFiles::write(int fd, off_t at, std::span<const uint8_t> bytes) {
  size_t moved = 0;
  while (moved < bytes.size()) {
    size_t n = 0;
    const int error = calls_.pwrite(fd, bytes.subspan(moved), at + static_cast<off_t>(moved), n);
    if (error == EINTR) continue;
    // A full disk is a short count, as DOS reports it, not an error.
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) break;
    if (error != 0 && moved == 0) return failed(error, Transfer::write);
    if (error != 0 || n == 0) break;
    moved += n;
  }
  return moved;
}

DosResult<> HostFiles::truncate_at(int fd, off_t length) {
  return answer(calls_.ftruncate(fd, length), Transfer::write);
}

DosResult<> HostFiles::close(int fd, bool flush) {
  int error = 0;
  // The data and the size must reach storage; the time stamps may follow at the file
  // system's own pace. Some files (a pipe, a few virtual file systems) cannot be synced;
  // that loses nothing.
  if (flush) {
    error = calls_.fdatasync(fd);
    if (error == EINVAL || error == EROFS) error = 0;
  }
  // The descriptor goes whatever the sync said. An interrupted close loses nothing.
  const int closing = calls_.close(fd);
  if (error == 0 && closing != EINTR) error = closing;
  return answer(error, Transfer::write);
}

DosResult<> HostFiles::make_directory(const std::string& path) { return answer(calls_.mkdir(path, 0777)); }

DosResult<> HostFiles::remove_directory(const std::string& path) { return answer(calls_.rmdir(path)); }

DosResult<> HostFiles::remove_file(const std::string& path) { return answer(calls_.unlink(path)); }

DosResult<> HostFiles::rename_entry(const std::string& from, const std::string& to) {
  // DOS never renames onto an existing name; where the file system cannot be asked to
  // refuse that itself, the name is looked at first.
  const int error = calls_.rename_no_replace(from, to);
  if (error != EINVAL && error != ENOSYS) return answer(error);
  struct stat st {};
  if (calls_.lstat(to, st) == 0) return DosError::access_denied;
  return answer(calls_.rename(from, to));
}

DosResult<> HostFiles::set_read_only(const std::string& path, const FileStatus& status, bool read_only) {
  const mode_t wanted = with_read_only(status.permissions, read_only);
  if (wanted == status.permissions) return {};
  return answer(calls_.chmod(path, wanted));
}

DosResult<> HostFiles::set_read_only(int fd, bool read_only) {
  struct stat st {};
  if (const int error = calls_.fstat(fd, st)) return failed(error);
  return answer(calls_.fchmod(fd, with_read_only(st.st_mode & 07777, read_only)));
}

std::optional<uint8_t> HostFiles::stored_attributes(const std::string& path) {
  char text[64];
  size_t length = 0;
  if (calls_.getxattr(path, attribute_name, text, length) != 0 || length == 0) return std::nullopt;
  return parse_attributes(text, length);
}

DosResult<> HostFiles::store_attributes(const std::string& path, uint8_t attributes) {
  return answer(calls_.setxattr(path, attribute_name, attribute_text(attributes)));
}

DosResult<> HostFiles::store_attributes(int fd, uint8_t attributes) {
  return answer(calls_.fsetxattr(fd, attribute_name, attribute_text(attributes)));
}

DosResult<> HostFiles::set_modified(const std::string& path, const timespec& when) {
  return answer(calls_.set_modified(path, when));
}

DosResult<> HostFiles::set_modified(int fd, const timespec& when) { return answer(calls_.set_modified(fd, when)); }

DosResult<> HostFiles::set_modified_now(int fd) {
  timespec now{};
  if (calls_.now(now) != 0) return {};
  return set_modified(fd, now);
}

}  // namespace platform::dos
