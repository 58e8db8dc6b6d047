// A test double of the host calls: every call goes to the host's own unless a fault armed
// for it hits, and then fails with the fault's errno or, for a read or a write, moves fewer
// bytes than asked. It records each call with the path it acts on, so that a clean run
// lists the calls that a test can make fail.
#pragma once
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/armed_faults.h"
#include "platform/host/host_calls.h"

namespace platform::host {

enum class Call : uint8_t {
  stat, lstat, fstat, birth_time, list, open, close, duplicate, access_mode, lock_for_writing, pread, pwrite,
  ftruncate, fdatasync, mkdir, rmdir, unlink, rename_no_replace, rename, chmod, fchmod, getxattr,
  setxattr, fsetxattr, set_modified,
};

std::string_view name_of(Call call);

struct Fault {
  Call call = Call::open;
  // Only calls on this host path, or on a descriptor opened from it; empty: any call.
  std::string path;
  uint32_t skip = 0;   // matching calls let through before the first one is hit
  uint32_t times = 1;  // matching calls hit; 0: every one from then on
  int error = EIO;     // what the call fails with ...
  // ... or, for pread and pwrite, the most bytes that it moves, and it answers no error.
  std::optional<size_t> at_most;
};

struct CallRecord {
  Call call;
  std::string path;  // the path acted on, or the one the descriptor was opened from
};

class FaultyCalls final : public Calls {
 public:
  void inject(const Fault& fault) { faults_.arm(fault); }
  const std::vector<CallRecord>& recorded() const { return recorded_; }
  // The faults that have not hit all their calls yet.
  size_t armed() const { return faults_.size(); }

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

 private:
  // Records the call and gives the fault that hits it, counted off.
  std::optional<Fault> hit(Call call, const std::string& path);
  // The host's answer, unless a fault hits the call: then its errno.
  template <typename Host>
  int unless_hit(Call call, const std::string& path, Host&& host);
  const std::string& path_of(int fd) const;

  PosixCalls posix_;
  ArmedFaults<Fault> faults_;
  std::map<int, std::string> opened_;  // the path each open descriptor came from
  std::vector<CallRecord> recorded_;
};

}  // namespace platform::host
