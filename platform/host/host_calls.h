// The system calls that the DOS kernel makes for its files, behind one narrow interface: the
// host's own (PosixCalls) or a test double that fails or shortens chosen calls. Each call
// answers 0 when it worked and otherwise the errno of its failure, and does what its POSIX
// namesake does; what it gives back goes to its last parameter.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// Every host call, in one list from which the interface, the host's own calls, the failing
// double and the calls' names are made: a new call is a line here and its POSIX body in
// posix_calls.cpp. Each line is CALL(name, faulty, (parameters), (arguments)); AGAIN gives
// the call before it another form. The first parameter is the path or the descriptor the
// call acts on, for every call but the clock's. `faulty` says how FaultyCalls treats it:
// `fails` makes a fault fail it with the fault's errno and nothing else; `own` has a body of
// its own in faulty_calls.cpp, since the call hands out or takes back a descriptor, or moves
// bytes that a fault can cut short, or reads the clock, which a test sets.
#define VELKO_HOST_CALLS(CALL, AGAIN)                                                                             \
  CALL(stat, fails, (const std::string& path, struct stat& out), (path, out))                                     \
  CALL(lstat, fails, (const std::string& path, struct stat& out), (path, out))                                    \
  CALL(fstat, fails, (int fd, struct stat& out), (fd, out))                                                       \
  /* The birth time (statx); ENODATA where the file system keeps none. */                                         \
  CALL(birth_time, fails, (int fd, timespec& out), (fd, out))                                                     \
  CALL(list, fails, (const std::string& path, Listing& out), (path, out))                                         \
  CALL(open, own, (const std::string& path, int flags, mode_t mode, int& fd), (path, flags, mode, fd))            \
  /* The descriptor goes even when the close reports an error, as on Linux. */                                    \
  CALL(close, own, (int fd), (fd))                                                                                \
  CALL(duplicate, own, (int fd, int& copy), (fd, copy))     /* F_DUPFD_CLOEXEC */                                 \
  CALL(access_mode, fails, (int fd, int& mode), (fd, mode)) /* F_GETFL & O_ACCMODE */                             \
  /* F_OFD_SETLK, a write lock on the whole file. */                                                              \
  CALL(lock_for_writing, fails, (int fd), (fd))                                                                   \
  CALL(pread, own, (int fd, std::span<uint8_t> into, off_t at, size_t& moved), (fd, into, at, moved))             \
  CALL(pwrite, own, (int fd, std::span<const uint8_t> bytes, off_t at, size_t& moved), (fd, bytes, at, moved))    \
  CALL(ftruncate, fails, (int fd, off_t length), (fd, length))                                                    \
  CALL(fdatasync, fails, (int fd), (fd))                                                                          \
  CALL(mkdir, fails, (const std::string& path, mode_t mode), (path, mode))                                        \
  CALL(rmdir, fails, (const std::string& path), (path))                                                           \
  CALL(unlink, fails, (const std::string& path), (path))                                                          \
  /* renameat2 with RENAME_NOREPLACE. */                                                                          \
  CALL(rename_no_replace, fails, (const std::string& from, const std::string& to), (from, to))                    \
  CALL(rename, fails, (const std::string& from, const std::string& to), (from, to))                               \
  CALL(chmod, fails, (const std::string& path, mode_t mode), (path, mode))                                        \
  CALL(fchmod, fails, (int fd, mode_t mode), (fd, mode))                                                          \
  CALL(getxattr, fails, (const std::string& path, const std::string& name, std::span<char> into, size_t& length), \
       (path, name, into, length))                                                                                \
  CALL(setxattr, fails, (const std::string& path, const std::string& name, std::span<const char> value),          \
       (path, name, value))                                                                                       \
  CALL(fsetxattr, fails, (int fd, const std::string& name, std::span<const char> value), (fd, name, value))       \
  /* The modification time alone; the access time is left as it is (utimensat, futimens). */                      \
  CALL(set_modified, fails, (const std::string& path, const timespec& when), (path, when))                        \
  AGAIN(set_modified, fails, (int fd, const timespec& when), (fd, when))                                          \
  /* The real-time clock (clock_gettime), what a file written now is stamped with; it acts on no file. */          \
  CALL(now, own, (timespec& out), (out))

// What a line of the list makes in a class: the interface's method, or a method that
// overrides it.
#define VELKO_HOST_CALL_INTERFACE(name, faulty, parameters, arguments) [[nodiscard]] virtual int name parameters = 0;
#define VELKO_HOST_CALL_OVERRIDE(name, faulty, parameters, arguments) [[nodiscard]] int name parameters override;

namespace platform::host {

// A directory's names, without "." and "..", each handed to `each` as it is read, so that a
// caller keeps only those it wants; with the directory's status as it was just before they
// were read and the coarse clock's reading before that.
struct Listing {
  std::function<void(std::string_view name)> each;
  struct stat status {};
  timespec began{};
};

class Calls {
 public:
  virtual ~Calls() = default;

  VELKO_HOST_CALLS(VELKO_HOST_CALL_INTERFACE, VELKO_HOST_CALL_INTERFACE)
};

// The host's own calls.
class PosixCalls final : public Calls {
 public:
  VELKO_HOST_CALLS(VELKO_HOST_CALL_OVERRIDE, VELKO_HOST_CALL_OVERRIDE)
};

}  // namespace platform::host
