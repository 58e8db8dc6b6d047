// The system calls that the DOS kernel makes for its files, behind one narrow interface: the
// host's own (PosixCalls) or a test double that fails or shortens chosen calls. Each call
// answers 0 when it worked and otherwise the errno of its failure, and does what its POSIX
// namesake does; what it gives back goes to its last parameter.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <span>
#include <string>
#include <vector>

namespace platform::host {

// A directory's names, without "." and "..", with its status as it was just before they were
// read and the coarse clock's reading before that.
struct Listing {
  std::vector<std::string> names;
  struct stat status {};
  timespec began{};
};

class Calls {
 public:
  virtual ~Calls() = default;

  virtual int stat(const std::string& path, struct stat& out) = 0;
  virtual int lstat(const std::string& path, struct stat& out) = 0;
  virtual int fstat(int fd, struct stat& out) = 0;
  // The birth time (statx); ENODATA where the file system keeps none.
  virtual int birth_time(int fd, timespec& out) = 0;
  virtual int list(const std::string& path, Listing& out) = 0;

  virtual int open(const std::string& path, int flags, mode_t mode, int& fd) = 0;
  // The descriptor goes even when the close reports an error, as on Linux.
  virtual int close(int fd) = 0;
  virtual int duplicate(int fd, int& copy) = 0;       // F_DUPFD_CLOEXEC
  virtual int access_mode(int fd, int& mode) = 0;     // F_GETFL & O_ACCMODE
  virtual int lock_for_writing(int fd) = 0;           // F_OFD_SETLK, a write lock on the whole file
  virtual int pread(int fd, std::span<uint8_t> into, off_t at, size_t& moved) = 0;
  virtual int pwrite(int fd, std::span<const uint8_t> bytes, off_t at, size_t& moved) = 0;
  virtual int ftruncate(int fd, off_t length) = 0;
  virtual int fdatasync(int fd) = 0;

  virtual int mkdir(const std::string& path, mode_t mode) = 0;
  virtual int rmdir(const std::string& path) = 0;
  virtual int unlink(const std::string& path) = 0;
  virtual int rename_no_replace(const std::string& from, const std::string& to) = 0;  // renameat2
  virtual int rename(const std::string& from, const std::string& to) = 0;

  virtual int chmod(const std::string& path, mode_t mode) = 0;
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int getxattr(const std::string& path, const std::string& name, std::span<char> into, size_t& length) = 0;
  virtual int setxattr(const std::string& path, const std::string& name, std::span<const char> value) = 0;
  virtual int fsetxattr(int fd, const std::string& name, std::span<const char> value) = 0;
  // The modification time alone; the access time is left as it is.
  virtual int set_modified(const std::string& path, const timespec& when) = 0;  // utimensat
  virtual int set_modified(int fd, const timespec& when) = 0;                   // futimens
};

// The host's own calls.
class PosixCalls final : public Calls {
 public:
  int stat(const std::string& path, struct stat& out) override;
  int lstat(const std::string& path, struct stat& out) override;
  int fstat(int fd, struct stat& out) override;
  int birth_time(int fd, timespec& out) override;
  int list(const std::string& path, Listing& out) override;

  int open(const std::string& path, int flags, mode_t mode, int& fd) override;
  int close(int fd) override;
  int duplicate(int fd, int& copy) override;
  int access_mode(int fd, int& mode) override;
  int lock_for_writing(int fd) override;
  int pread(int fd, std::span<uint8_t> into, off_t at, size_t& moved) override;
  int pwrite(int fd, std::span<const uint8_t> bytes, off_t at, size_t& moved) override;
  int ftruncate(int fd, off_t length) override;
  int fdatasync(int fd) override;

  int mkdir(const std::string& path, mode_t mode) override;
  int rmdir(const std::string& path) override;
  int unlink(const std::string& path) override;
  int rename_no_replace(const std::string& from, const std::string& to) override;
  int rename(const std::string& from, const std::string& to) override;

  int chmod(const std::string& path, mode_t mode) override;
  int fchmod(int fd, mode_t mode) override;
  int getxattr(const std::string& path, const std::string& name, std::span<char> into, size_t& length) override;
  int setxattr(const std::string& path, const std::string& name, std::span<const char> value) override;
  int fsetxattr(int fd, const std::string& name, std::span<const char> value) override;
  int set_modified(const std::string& path, const timespec& when) override;
  int set_modified(int fd, const timespec& when) override;
};

}  // namespace platform::host
