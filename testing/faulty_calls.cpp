// The host calls with faults on demand, over the host's own.
#include "testing/faulty_calls.h"

#include <algorithm>

namespace platform::host {
namespace {

#define VELKO_HOST_CALL_TEXT(name, faulty, parameters, arguments) #name,
constexpr std::string_view call_names[] = {VELKO_HOST_CALLS(VELKO_HOST_CALL_TEXT, VELKO_HOST_CALL_FORM)};
#undef VELKO_HOST_CALL_TEXT

const std::string no_path;

// A read or a write: a fault with a count cuts it short instead of failing it. No byte to
// move is what the host answers at the end of a file or of the disk.
template <typename Bytes, typename Host>
int moved_or_failed(const std::optional<HostCallFault>& fault, Bytes bytes, size_t& moved, Host&& host) {
  if (fault && !fault->at_most) return fault->error;
  moved = 0;
  if (fault) bytes = bytes.first(std::min(bytes.size(), *fault->at_most));
  return bytes.empty() ? 0 : host(bytes);
}

}  // namespace

std::string_view name_of(HostCall call) { return call_names[static_cast<size_t>(call)]; }

std::optional<HostCallFault> FaultyCalls::hit(HostCall call, const std::string& path) {
  recorded_.push_back({call, path});
  return faults_.take([&](HostCallFault& fault) {
    if (fault.call != call || (!fault.path.empty() && fault.path != path)) return false;
    if (fault.skip == 0) return true;
    --fault.skip;
    return false;
  });
}

template <typename Host>
int FaultyCalls::unless_hit(HostCall call, const std::string& path, Host&& host) {
  if (const std::optional<HostCallFault> fault = hit(call, path)) return fault->error;
  return host();
}

const std::string& FaultyCalls::path_of(int fd) const {
  const auto known = opened_.find(fd);
  return known == opened_.end() ? no_path : known->second;
}

// The calls that a fault fails and that do nothing else: made from the list. The others
// follow by hand.
#define VELKO_FIRST(first, ...) first
#define VELKO_HOST_CALL_fails(name, parameters, arguments)                                             \
  int FaultyCalls::name parameters {                                                                   \
    return unless_hit(HostCall::name, path_of(VELKO_FIRST arguments), [&] { return posix_.name arguments; }); \
  }
#define VELKO_HOST_CALL_own(name, parameters, arguments)
#define VELKO_HOST_CALL_BODY(name, faulty, parameters, arguments) VELKO_HOST_CALL_##faulty(name, parameters, arguments)
VELKO_HOST_CALLS(VELKO_HOST_CALL_BODY, VELKO_HOST_CALL_BODY)
#undef VELKO_HOST_CALL_BODY
#undef VELKO_HOST_CALL_own
#undef VELKO_HOST_CALL_fails
#undef VELKO_FIRST

int FaultyCalls::open(const std::string& path, int flags, mode_t mode, int& fd) {
  const int error = unless_hit(HostCall::open, path, [&] { return posix_.open(path, flags, mode, fd); });
  if (error == 0) opened_[fd] = path;
  return error;
}

// A close that fails still gives the descriptor back, as Linux's does.
int FaultyCalls::close(int fd) {
  const std::optional<HostCallFault> fault = hit(HostCall::close, path_of(fd));
  opened_.erase(fd);
  const int error = posix_.close(fd);
  return fault ? fault->error : error;
}

int FaultyCalls::duplicate(int fd, int& copy) {
  const int error = unless_hit(HostCall::duplicate, path_of(fd), [&] { return posix_.duplicate(fd, copy); });
  if (error == 0) opened_[copy] = path_of(fd);
  return error;
}

int FaultyCalls::pread(int fd, std::span<uint8_t> into, off_t at, size_t& moved) {
  return moved_or_failed(hit(HostCall::pread, path_of(fd)), into, moved,
                         [&](std::span<uint8_t> asked) { return posix_.pread(fd, asked, at, moved); });
}

int FaultyCalls::pwrite(int fd, std::span<const uint8_t> bytes, off_t at, size_t& moved) {
  return moved_or_failed(hit(HostCall::pwrite, path_of(fd)), bytes, moved,
                         [&](std::span<const uint8_t> asked) { return posix_.pwrite(fd, asked, at, moved); });
}

int FaultyCalls::now(timespec& out) {
  return unless_hit(HostCall::now, no_path, [&] {
    if (!clock_) return posix_.now(out);
    out = *clock_;
    return 0;
  });
}

}  // namespace platform::host
