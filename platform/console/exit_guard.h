// The process-wide hooks through which the host console ends well however the process
// ends: exit() and every signal whose default action ends the process. The terminal is
// restored and the process then ends by that same signal, so its parent sees why. SIGTSTP
// restores the terminal too before the process stops, and a continue after any stop sets
// the run's modes again. While the break check is off, interrupt and quit are ignored, so
// Ctrl-C and Ctrl-Break end nothing. A broken pipe and a file over the size limit are
// ignored, so the write fails instead of ending the run. A console with no terminal has
// nothing to put back at a signal, so its ending, stopping and continuing signals keep
// what they did.
#pragma once
#include <signal.h>

#include <bitset>

namespace platform::console {

class ExitGuard {
 public:
  class Target {
   public:
    virtual ~Target() = default;
    virtual void at_exit() = 0;              // exit() was called: flush and restore
    virtual void at_signal() noexcept = 0;    // async-signal-safe restore only
    virtual void at_continue() noexcept = 0;  // async-signal-safe: the run's modes again
  };

  // One guard at a time: the host console of the process. at_signal and at_continue are
  // called only when `on_signals` is set.
  ExitGuard(Target& target, bool on_signals);
  ~ExitGuard();
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;

  void set_break_check(bool on);

 private:
  bool restores_at(int number) const;
  // Sets the handler; `previous`, when given, gets the action it replaced. False on failure.
  bool take(int number, void (*handler)(int), struct sigaction* previous = nullptr);
  void give_back(int number);

  bool on_signals_;
  // Signal numbers run from 1 to NSIG - 1, each the index of its own entry.
  static size_t slot(int number) { return static_cast<size_t>(number); }

  std::bitset<NSIG> taken_;  // the signals whose action the guard has changed
};

}  // namespace platform::console
