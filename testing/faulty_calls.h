// A test double of the host calls: every call goes to the host's own unless a fault armed
// for it hits, and then fails with the fault's errno or, for a read or a write, moves fewer
// bytes than asked. It records each call with the path it acts on, so that a clean run
// lists the calls that a test can make fail. Its clock stands where a test sets it.
#pragma once
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/armed_faults.h"
#include "platform/host/host_calls.h"

namespace platform::host {

// The calls by name, one for each call of the list whatever forms it has.
#define VELKO_HOST_CALL_NAME(name, faulty, parameters, arguments) name,
#define VELKO_HOST_CALL_FORM(name, faulty, parameters, arguments)
enum class HostCall : uint8_t { VELKO_HOST_CALLS(VELKO_HOST_CALL_NAME, VELKO_HOST_CALL_FORM) };

std::string_view name_of(HostCall call);

struct HostCallFault {
  HostCall call = HostCall::open;
  // Only calls on this host path, or on a descriptor opened from it; empty: any call.
  std::string path;
  uint32_t skip = 0;   // matching calls let through before the first one is hit
  uint32_t times = 1;  // matching calls hit; 0: every one from then on
  int error = EIO;     // what the call fails with ...
  // ... or, for pread and pwrite, the most bytes that it moves, and it answers no error.
  std::optional<size_t> at_most;
};

struct HostCallRecord {
  HostCall call;
  std::string path;  // the path acted on, or the one the descriptor was opened from
};

class FaultyCalls final : public Calls {
 public:
  void inject(const HostCallFault& fault) { faults_.arm(fault); }
  const std::vector<HostCallRecord>& recorded() const { return recorded_; }
  // The faults that have not hit all their calls yet.
  size_t armed() const { return faults_.size(); }
  // The clock stands at this time from now on, so that a test decides when a thing happens.
  void set_clock(const timespec& now) { clock_ = now; }

  VELKO_HOST_CALLS(VELKO_HOST_CALL_OVERRIDE, VELKO_HOST_CALL_OVERRIDE)

 private:
  // Records the call and gives the fault that hits it, counted off.
  std::optional<HostCallFault> hit(HostCall call, const std::string& path);
  // The host's answer, unless a fault hits the call: then its errno.
  template <typename Host>
  int unless_hit(HostCall call, const std::string& path, Host&& host);
  // The path a call acts on: the one it names, or the one its descriptor was opened from.
  const std::string& path_of(const std::string& path) const { return path; }
  const std::string& path_of(int fd) const;

  PosixCalls posix_;
  ArmedFaults<HostCallFault> faults_;
  std::map<int, std::string> opened_;  // the path each open descriptor came from
  std::vector<HostCallRecord> recorded_;
  std::optional<timespec> clock_;  // none: the host's own
};

}  // namespace platform::host
