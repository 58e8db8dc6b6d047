// The host's own file calls: each forwards to POSIX and answers its errno.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/host/host_calls.h"

namespace platform::host {
namespace {

int answer(int result) { return result < 0 ? errno : 0; }

// A call that gives a count or a descriptor, or -1.
template <typename Value, typename Result>
int answer(Result result, Value& out) {
  if (result < 0) return errno;
  out = static_cast<Value>(result);
  return 0;
}

// Hands each name of an open directory but "." and ".." to the listing.
int read_names(int fd, Listing& out) {
  alignas(dirent64) char block[32768];
  for (;;) {
    const ssize_t filled = ::getdents64(fd, block, sizeof block);
    if (filled <= 0) return filled < 0 ? errno : 0;
    for (ssize_t at = 0; at < filled;) {
      const auto* entry = reinterpret_cast<const dirent64*>(block + at);
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") out.each(name);
      at += entry->d_reclen;
    }
  }
}

}  // namespace

int PosixCalls::stat(const std::string& path, struct stat& out) { return answer(::stat(path.c_str(), &out)); }

int PosixCalls::lstat(const std::string& path, struct stat& out) { return answer(::lstat(path.c_str(), &out)); }

int PosixCalls::fstat(int fd, struct stat& out) { return answer(::fstat(fd, &out)); }

int PosixCalls::birth_time(int fd, timespec& out) {
  struct statx status {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &status) != 0) return errno;
  if ((status.stx_mask & STATX_BTIME) == 0) return ENODATA;
  out = {status.stx_btime.tv_sec, status.stx_btime.tv_nsec};
  return 0;
}

// The names are read straight from the directory, a block of entries at a time, without the
// stream of readdir and the second status that opendir asks for.
int PosixCalls::list(const std::string& path, Listing& out) {
  ::clock_gettime(CLOCK_REALTIME_COARSE, &out.began);
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fstat(fd, &out.status) != 0 ? errno : read_names(fd, out);
  ::close(fd);
  return error;
}

int PosixCalls::open(const std::string& path, int flags, mode_t mode, int& fd) {
  return answer(::open(path.c_str(), flags, mode), fd);
}

int PosixCalls::close(int fd) { return answer(::close(fd)); }

int PosixCalls::duplicate(int fd, int& copy) { return answer(::fcntl(fd, F_DUPFD_CLOEXEC, 0), copy); }

int PosixCalls::access_mode(int fd, int& mode) {
  const int flags = ::fcntl(fd, F_GETFL);
  return answer(flags < 0 ? flags : flags & O_ACCMODE, mode);
}

int PosixCalls::lock_for_writing(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  return answer(::fcntl(fd, F_OFD_SETLK, &whole));
}

int PosixCalls::pread(int fd, std::span<uint8_t> into, off_t at, size_t& moved) {
  return answer(::pread(fd, into.data(), into.size(), at), moved);
}

int PosixCalls::pwrite(int fd, std::span<const uint8_t> bytes, off_t at, size_t& moved) {
  return answer(::pwrite(fd, bytes.data(), bytes.size(), at), moved);
}

int PosixCalls::ftruncate(int fd, off_t length) { return answer(::ftruncate(fd, length)); }

int PosixCalls::fdatasync(int fd) { return answer(::fdatasync(fd)); }

int PosixCalls::mkdir(const std::string& path, mode_t mode) { return answer(::mkdir(path.c_str(), mode)); }

int PosixCalls::rmdir(const std::string& path) { return answer(::rmdir(path.c_str())); }

int PosixCalls::unlink(const std::string& path) { return answer(::unlink(path.c_str())); }

int PosixCalls::rename_no_replace(const std::string& from, const std::string& to) {
  return answer(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
}

int PosixCalls::rename(const std::string& from, const std::string& to) {
  return answer(::rename(from.c_str(), to.c_str()));
}

int PosixCalls::chmod(const std::string& path, mode_t mode) { return answer(::chmod(path.c_str(), mode)); }

int PosixCalls::fchmod(int fd, mode_t mode) { return answer(::fchmod(fd, mode)); }

int PosixCalls::getxattr(const std::string& path, const std::string& name, std::span<char> into, size_t& length) {
  return answer(::getxattr(path.c_str(), name.c_str(), into.data(), into.size()), length);
}

int PosixCalls::setxattr(const std::string& path, const std::string& name, std::span<const char> value) {
  return answer(::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0));
}

int PosixCalls::fsetxattr(int fd, const std::string& name, std::span<const char> value) {
  return answer(::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0));
}

int PosixCalls::set_modified(const std::string& path, const timespec& when) {
  const timespec times[2] = {{0, UTIME_OMIT}, when};
  return answer(::utimensat(AT_FDCWD, path.c_str(), times, 0));
}

int PosixCalls::set_modified(int fd, const timespec& when) {
  const timespec times[2] = {{0, UTIME_OMIT}, when};
  return answer(::futimens(fd, times));
}

// A run reads the clock once, to stamp the file it wrote. The system call costs less than
// the first reading through the vDSO, whose page of the clock's data faults in first.
int PosixCalls::now(timespec& out) { return answer(static_cast<int>(::syscall(SYS_clock_gettime, CLOCK_REALTIME, &out))); }

}  // namespace platform::host
