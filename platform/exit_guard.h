// The process-wide hooks through which the host console ends well however the process
// ends: exit() and the signals that end a process (hang-up, termination, and interrupt
// and quit while the break check is on). While the check is off, interrupt and quit are
// ignored, so Ctrl-C and Ctrl-Break end nothing.
#pragma once
#include <signal.h>

#include <array>

namespace platform {

class ExitGuard {
 public:
  class Target {
   public:
    virtual ~Target() = default;
    virtual void at_exit() = 0;              // exit() was called: flush and restore
    virtual void at_signal() noexcept = 0;  // async-signal-safe restore only
  };

  // One guard at a time: the host console of the process.
  explicit ExitGuard(Target& target);
  ~ExitGuard();
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;

  void set_break_check(bool on);

 private:
  static constexpr std::array<int, 4> signals = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

  void handle(size_t index, bool ignore);

  std::array<struct sigaction, signals.size()> previous_{};
};

}  // namespace platform
