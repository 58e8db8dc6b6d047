// The host side of the DOS kernel's files: POSIX calls, and the errno to DOS code mapping.
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace platform::host {
namespace {

constexpr const char* attribute_name = "user.DOSATTRIB";

uint16_t failed(Transfer transfer = Transfer::none) { return dos_error_for(errno, transfer); }

FileStatus status_from(const struct stat& st) {
  FileStatus out;
  out.kind = S_ISREG(st.st_mode) ? Kind::regular : S_ISDIR(st.st_mode) ? Kind::directory : Kind::other;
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

int open_flags(Access access) {
  switch (access) {
    case Access::read: return O_RDONLY;
    case Access::write: return O_WRONLY;
    case Access::both: break;
  }
  return O_RDWR;
}

// A DOS program holds a file's size and position in 32 bits and does signed arithmetic on
// them, so a file of 2 GiB or more cannot be handled and is refused as a whole.
constexpr uint64_t largest_dos_size = (uint64_t{1} << 31) - 1;

// DOS file sharing as SHARE gives it: while one process has a file open for writing, a
// second writer is refused. The lock belongs to the open file description, so another
// process's open conflicts with it, and it goes when the file is closed or its holder dies.
bool hold_against_other_writers(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &whole) == 0 || (errno != EAGAIN && errno != EACCES);
}

// What DOS refuses to open: a name that is not a regular file, a read-only file for
// writing, a file too large for a DOS program.
uint16_t refusal(const FileStatus& st, bool writing) {
  if (st.kind == Kind::missing) return 2;
  if (st.kind != Kind::regular) return 5;
  if (writing && st.read_only) return 5;
  return st.size > largest_dos_size ? 5 : 0;
}

// What was opened is what was asked about: a regular file of a size DOS can hold (a name
// that changed in between opens nothing else), held against other writers when it is
// opened for writing. It was opened without waiting, which a regular file never does
// anyway, so the flag may stay.
uint16_t keep_if_regular(int fd, bool writing, int& out) {
  struct stat st {};
  uint16_t error = 0;
  if (::fstat(fd, &st) != 0 || refusal(status_from(st), false) != 0) {
    error = 5;
  } else if (writing && !hold_against_other_writers(fd)) {
    error = 32;
  }
  if (error != 0) {
    ::close(fd);
    return error;
  }
  out = fd;
  return 0;
}

// Hands out a descriptor, emptied first when asked; one that cannot be emptied is closed.
uint16_t hand_out(int opened, bool truncate, int& fd) {
  if (truncate && ::ftruncate(opened, 0) != 0) {
    const uint16_t error = failed(Transfer::write);
    ::close(opened);
    return error;
  }
  fd = opened;
  return 0;
}

// Every open of a file: without waiting, so that no FIFO or device that took the place of
// a file can stall a run; never as a controlling terminal; not inherited by a program
// started later.
constexpr int every_open = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::optional<uint8_t> parse_attributes(const char* text, ssize_t length) {
  const std::string value(text, static_cast<size_t>(length));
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

}  // namespace

uint16_t dos_error_for(int error_number, Transfer transfer) {
  switch (error_number) {
    case ENOENT: return 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EISDIR: case EROFS: case ENOTEMPTY: case EEXIST:
    case EBUSY: case ETXTBSY: case ENXIO: case EINVAL: return 5;
    case EBADF: return 6;
    case EXDEV: return 17;
    default: break;
  }
  switch (transfer) {
    case Transfer::read: return 30;
    case Transfer::write: return 29;
    case Transfer::none: break;
  }
  return 31;
}

std::string joined(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

uint16_t status(const std::string& path, FileStatus& out) {
  struct stat st {};
  out = {};
  if (::stat(path.c_str(), &st) == 0) {
    out = status_from(st);
    return 0;
  }
  return errno == ENOENT ? 0 : failed();
}

uint16_t status(int fd, FileStatus& out) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failed();
  out = status_from(st);
  return 0;
}

uint16_t list_directory(const std::string& path, std::vector<std::string>& names, DirectoryStamp& stamp) {
  names.clear();
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
  struct stat st {};
  if (!dir || ::fstat(::dirfd(dir.get()), &st) != 0) return failed();
  stamp = {st.st_dev, st.st_ino, st.st_mtim, settled(st.st_mtim, now)};
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return 0;
}

bool unchanged_since(const std::string& path, const DirectoryStamp& listed) {
  struct stat st {};
  return listed.settled && ::stat(path.c_str(), &st) == 0 && st.st_dev == listed.device &&
         st.st_ino == listed.inode && st.st_mtim.tv_sec == listed.modified.tv_sec &&
         st.st_mtim.tv_nsec == listed.modified.tv_nsec;
}

uint16_t open_existing(const std::string& path, const FileStatus& known, Access access, bool truncate, int& fd) {
  const bool writing = access != Access::read || truncate;
  if (const uint16_t refused = refusal(known, writing)) return refused;
  // The file is emptied only once it is held, so that another process's writes are not lost.
  const int opened = ::open(path.c_str(), open_flags(access) | every_open);
  if (opened < 0) return failed();
  int held = -1;
  if (const uint16_t error = keep_if_regular(opened, writing, held)) return error;
  return hand_out(held, truncate, fd);
}

uint16_t open_again(int held_fd, Access access, bool truncate, int& fd) {
  const int held_mode = ::fcntl(held_fd, F_GETFL) & O_ACCMODE;
  if (held_mode != O_RDWR && held_mode != (open_flags(access) & O_ACCMODE)) return 32;
  const int opened = ::fcntl(held_fd, F_DUPFD_CLOEXEC, 0);
  if (opened < 0) return failed();
  return hand_out(opened, truncate, fd);
}

uint16_t create_new(const std::string& path, int& fd) {
  const int flags = O_RDWR | O_CREAT | O_EXCL | every_open;
  const int opened = ::open(path.c_str(), flags, 0666);
  if (opened < 0) return errno == EEXIST ? 80 : failed();
  return keep_if_regular(opened, true, fd);
}

uint16_t read(int fd, off_t at, std::span<uint8_t> buffer, size_t& moved) {
  moved = 0;
  while (moved < buffer.size()) {
    const ssize_t n = ::pread(fd, buffer.data() + moved, buffer.size() - moved, at + static_cast<off_t>(moved));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return moved > 0 ? 0 : failed(Transfer::read);
    if (n == 0) break;
    moved += static_cast<size_t>(n);
  }
  return 0;
}

uint16_t write(int fd, off_t at, std::span<const uint8_t> bytes, size_t& moved) {
  moved = 0;
  while (moved < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + moved, bytes.size() - moved, at + static_cast<off_t>(moved));
    if (n < 0 && errno == EINTR) continue;
    // A full disk is a short count, as DOS reports it, not an error.
    if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) break;
    if (n < 0) return moved > 0 ? 0 : failed(Transfer::write);
    if (n == 0) break;
    moved += static_cast<size_t>(n);
  }
  return 0;
}

uint16_t truncate_at(int fd, off_t length) {
  return ::ftruncate(fd, length) == 0 ? 0 : failed(Transfer::write);
}

uint16_t close(int fd, bool flush) {
  uint16_t error = 0;
  // The data and the size must reach storage; the time stamps may follow at the file
  // system's own pace. Some files (a pipe, a few virtual file systems) cannot be synced;
  // that loses nothing.
  if (flush && ::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS) error = failed(Transfer::write);
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = failed(Transfer::write);
  return error;
}

uint16_t make_directory(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0 ? 0 : failed(); }

uint16_t remove_directory(const std::string& path) { return ::rmdir(path.c_str()) == 0 ? 0 : failed(); }

uint16_t remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : failed(); }

uint16_t rename_entry(const std::string& from, const std::string& to) {
  // DOS never renames onto an existing name; where the file system cannot be asked to
  // refuse that itself, the name is looked at first.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return failed();
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return 5;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : failed();
}

uint16_t set_read_only(const std::string& path, const FileStatus& status, bool read_only) {
  const mode_t wanted = with_read_only(status.permissions, read_only);
  if (wanted == status.permissions) return 0;
  return ::chmod(path.c_str(), wanted) == 0 ? 0 : failed();
}

uint16_t set_read_only(int fd, bool read_only) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failed();
  return ::fchmod(fd, with_read_only(st.st_mode & 07777, read_only)) == 0 ? 0 : failed();
}

std::optional<uint8_t> stored_attributes(const std::string& path) {
  char text[64];
  const ssize_t length = ::getxattr(path.c_str(), attribute_name, text, sizeof text);
  if (length <= 0) return std::nullopt;
  return parse_attributes(text, length);
}

bool store_attributes(const std::string& path, uint8_t attributes) {
  const std::string text = attribute_text(attributes);
  return ::setxattr(path.c_str(), attribute_name, text.data(), text.size(), 0) == 0;
}

bool store_attributes(int fd, uint8_t attributes) {
  const std::string text = attribute_text(attributes);
  return ::fsetxattr(fd, attribute_name, text.data(), text.size(), 0) == 0;
}

uint16_t set_modified(const std::string& path, const timespec& when) {
  const timespec times[2] = {{0, UTIME_OMIT}, when};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0 ? 0 : failed();
}

uint16_t set_modified(int fd, const timespec& when) {
  const timespec times[2] = {{0, UTIME_OMIT}, when};
  return ::futimens(fd, times) == 0 ? 0 : failed();
}

}  // namespace platform::host
