// The host calls with faults on demand, over the host's own.
#include "platform/host/faulty_calls.h"

#include <algorithm>
#include <array>

namespace platform::host {
namespace {

// The order must follow that of the enumerators in Call, since name_of indexes this table by the
// enumerator's value. The texts need not match the enumerators: lock_for_writing appears as
// "lock".
constexpr std::array<std::string_view, 25> call_names = {
    "stat",  "lstat",  "fstat",    "birth_time", "list",   "open",  "close",  "duplicate", "access_mode",
    "lock",  "pread",  "pwrite",   "ftruncate", "fdatasync", "mkdir", "rmdir", "unlink",
    "rename_no_replace", "rename", "chmod", "fchmod", "getxattr", "setxattr", "fsetxattr", "set_modified",
};
// Holds only while set_modified stays the last enumerator. It compares sizes, not order, so two
// swapped names would still compile.
static_assert(call_names.size() == static_cast<size_t>(Call::set_modified) + 1);

// Has static storage so that path_of can return a reference to it for a descriptor it doesn't
// know.
const std::string no_path;

// A read or a write: a fault with a count cuts it short instead of failing it. No byte to
// move is what the host answers at the end of a file or of the disk.
template <typename Bytes, typename Host>
int moved_or_failed(const std::optional<Fault>& fault, Bytes bytes, size_t& moved, Host&& host) {
  // A failure leaves `moved` as the caller had it and never reaches the host.
  if (fault && !fault->at_most) return fault->error;
  moved = 0;
  // first() must not be given more than the span holds, hence the min. With at_most 100, a request
  // for 512 bytes becomes one for its first 100, while a request for 40 stays whole.
  if (fault) bytes = bytes.first(std::min(bytes.size(), *fault->at_most));
  // With at_most 0 nothing is left to ask for, so the caller sees success with `moved` at 0. A
  // request that was empty from the start also ends here without a host call.
  return bytes.empty() ? 0 : host(bytes);
}

}  // namespace

std::string_view name_of(Call call) { return call_names[static_cast<size_t>(call)]; }

// The call is recorded before any fault is looked at, so failed calls appear in the record too.
// The record copies the path, which may be a reference into opened_.
std::optional<Fault> FaultyCalls::hit(Call call, const std::string& path) {
  recorded_.push_back({call, path});
  // The predicate gets the armed fault itself, not a copy, so the countdown of `skip` lasts from
  // one call to the next. With skip 2, the first two matching calls take it to 1 and then 0, and
  // the third is hit. Calls of another kind or path don't count.
  return faults_.take([&](Fault& fault) {
    if (fault.call != call || (!fault.path.empty() && fault.path != path)) return false;
    if (fault.skip == 0) return true;
    --fault.skip;
    return false;
  });
}

template <typename Host>
int FaultyCalls::unless_hit(Call call, const std::string& path, Host&& host) {
  // Only the errno is used here: a fault with at_most set still fails such a call, with EIO unless
  // the test chose another error. The host isn't asked, so output parameters keep their values.
  if (const std::optional<Fault> fault = hit(call, path)) return fault->error;
  return host();
}

// A descriptor not opened or duplicated through this object yields the empty path. Faults that
// name a path then pass it by, while those with an empty path still match.
const std::string& FaultyCalls::path_of(int fd) const {
  const auto known = opened_.find(fd);
  return known == opened_.end() ? no_path : known->second;
}

int FaultyCalls::stat(const std::string& path, struct stat& out) {
  return unless_hit(Call::stat, path, [&] { return posix_.stat(path, out); });
}

int FaultyCalls::lstat(const std::string& path, struct stat& out) {
  return unless_hit(Call::lstat, path, [&] { return posix_.lstat(path, out); });
}

int FaultyCalls::fstat(int fd, struct stat& out) {
  return unless_hit(Call::fstat, path_of(fd), [&] { return posix_.fstat(fd, out); });
}

int FaultyCalls::birth_time(int fd, timespec& out) {
  return unless_hit(Call::birth_time, path_of(fd), [&] { return posix_.birth_time(fd, out); });
}

// On a fault no name is handed to the listing's `each`.
int FaultyCalls::list(const std::string& path, Listing& out) {
  return unless_hit(Call::list, path, [&] { return posix_.list(path, out); });
}

int FaultyCalls::open(const std::string& path, int flags, mode_t mode, int& fd) {
  const int error = unless_hit(Call::open, path, [&] { return posix_.open(path, flags, mode, fd); });
  // Only a real descriptor is noted; after a failure `fd` may hold anything. Assignment replaces a
  // path left under a reused number.
  if (error == 0) opened_[fd] = path;
  return error;
}

// A close that fails still gives the descriptor back, as Linux's does.
int FaultyCalls::close(int fd) {
  // This has to come before the erase, because path_of returns a reference into the entry that the
  // erase destroys.
  const std::optional<Fault> fault = hit(Call::close, path_of(fd));
  opened_.erase(fd);
  // The host closes the descriptor even under a fault, so injected failures leak none. The fault's
  // errno then takes precedence over the host's answer.
  const int error = posix_.close(fd);
  return fault ? fault->error : error;
}

int FaultyCalls::duplicate(int fd, int& copy) {
  const int error = unless_hit(Call::duplicate, path_of(fd), [&] { return posix_.duplicate(fd, copy); });
  // The copy inherits the original's path, so faults on that path also hit calls made through the
  // copy.
  if (error == 0) opened_[copy] = path_of(fd);
  return error;
}

int FaultyCalls::access_mode(int fd, int& mode) {
  return unless_hit(Call::access_mode, path_of(fd), [&] { return posix_.access_mode(fd, mode); });
}

int FaultyCalls::lock_for_writing(int fd) {
  return unless_hit(Call::lock_for_writing, path_of(fd), [&] { return posix_.lock_for_writing(fd); });
}

int FaultyCalls::pread(int fd, std::span<uint8_t> into, off_t at, size_t& moved) {
  // The lambda must use `asked`, which may be shorter than `into`; the offset stays the same
  // because shortening drops bytes from the end.
  return moved_or_failed(hit(Call::pread, path_of(fd)), into, moved,
                         [&](std::span<uint8_t> asked) { return posix_.pread(fd, asked, at, moved); });
}

int FaultyCalls::pwrite(int fd, std::span<const uint8_t> bytes, off_t at, size_t& moved) {
  return moved_or_failed(hit(Call::pwrite, path_of(fd)), bytes, moved,
                         [&](std::span<const uint8_t> asked) { return posix_.pwrite(fd, asked, at, moved); });
}

int FaultyCalls::ftruncate(int fd, off_t length) {
  return unless_hit(Call::ftruncate, path_of(fd), [&] { return posix_.ftruncate(fd, length); });
}

// A fault here skips the sync, but bytes written earlier have already gone to the host's file.
int FaultyCalls::fdatasync(int fd) {
  return unless_hit(Call::fdatasync, path_of(fd), [&] { return posix_.fdatasync(fd); });
}

int FaultyCalls::mkdir(const std::string& path, mode_t mode) {
  return unless_hit(Call::mkdir, path, [&] { return posix_.mkdir(path, mode); });
}

int FaultyCalls::rmdir(const std::string& path) {
  return unless_hit(Call::rmdir, path, [&] { return posix_.rmdir(path); });
}

int FaultyCalls::unlink(const std::string& path) {
  return unless_hit(Call::unlink, path, [&] { return posix_.unlink(path); });
}

// Faults and records go by `from` alone; a fault armed on the destination path doesn't match.
int FaultyCalls::rename_no_replace(const std::string& from, const std::string& to) {
  return unless_hit(Call::rename_no_replace, from, [&] { return posix_.rename_no_replace(from, to); });
}

// Matched by `from`, too. Descriptors already open keep the path they were opened with, so after a
// rename their faults must still name the old one.
int FaultyCalls::rename(const std::string& from, const std::string& to) {
  return unless_hit(Call::rename, from, [&] { return posix_.rename(from, to); });
}

int FaultyCalls::chmod(const std::string& path, mode_t mode) {
  return unless_hit(Call::chmod, path, [&] { return posix_.chmod(path, mode); });
}

int FaultyCalls::fchmod(int fd, mode_t mode) {
  return unless_hit(Call::fchmod, path_of(fd), [&] { return posix_.fchmod(fd, mode); });
}

int FaultyCalls::getxattr(const std::string& path, const std::string& name, std::span<char> into, size_t& length) {
  return unless_hit(Call::getxattr, path, [&] { return posix_.getxattr(path, name, into, length); });
}

int FaultyCalls::setxattr(const std::string& path, const std::string& name, std::span<const char> value) {
  return unless_hit(Call::setxattr, path, [&] { return posix_.setxattr(path, name, value); });
}

int FaultyCalls::fsetxattr(int fd, const std::string& name, std::span<const char> value) {
  return unless_hit(Call::fsetxattr, path_of(fd), [&] { return posix_.fsetxattr(fd, name, value); });
}

int FaultyCalls::set_modified(const std::string& path, const timespec& when) {
  return unless_hit(Call::set_modified, path, [&] { return posix_.set_modified(path, when); });
}

// Shares its Call value with the path form, so one fault can hit either, and both use up the same
// `skip`.
int FaultyCalls::set_modified(int fd, const timespec& when) {
  return unless_hit(Call::set_modified, path_of(fd), [&] { return posix_.set_modified(fd, when); });
}

}  // namespace platform::host
