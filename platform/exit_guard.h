// The process-wide hooks through which the host console ends well however the process
// ends: exit() and the signals that end a process (hang-up, termination, and interrupt
// and quit while the break check is on). While the check is off, interrupt and quit are
// ignored, so Ctrl-C and Ctrl-Break end nothing. A console with no terminal has nothing
// to put back at a signal, so its signals keep what they did until the check goes off.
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

  // One guard at a time: the host console of the process. at_signal is called only when
  // `on_signals` is set.
  ExitGuard(Target& target, bool on_signals);
  ~ExitGuard();
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;

  void set_break_check(bool on);

 private:
  static constexpr std::array<int, 4> signals = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

  static constexpr bool is_break(int number) { return number == SIGINT || number == SIGQUIT; }
  bool guarded(size_t index) const { return on_signals_ || is_break(signals[index]); }
  void handle(size_t index, bool ignore);

  bool on_signals_;
  std::array<struct sigaction, signals.size()> previous_{};
};

}  // namespace platform
