#include "platform/exit_guard.h"

#include <atomic>
#include <cstdlib>

namespace platform {

namespace {
// A signal handler and an atexit function reach nothing but static storage, so the one
// live guard's target is kept here, and nowhere else.
std::atomic<ExitGuard::Target*> active_target{nullptr};

void on_exit() {
  if (auto* target = active_target.exchange(nullptr)) target->at_exit();
}

// Restores the terminal, then lets the signal do what it would have done.
void on_signal(int number) {
  if (auto* target = active_target.exchange(nullptr)) target->at_signal();
  ::signal(number, SIG_DFL);
  ::raise(number);
}

bool ignored_at_start(const struct sigaction& previous) {
  return !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN;
}
}  // namespace

ExitGuard::ExitGuard(Target& target, bool on_signals) : on_signals_(on_signals) {
  [[maybe_unused]] static const bool registered = std::atexit(on_exit) == 0;
  active_target.store(&target);
  for (size_t i = 0; i < signals.size(); ++i) {
    if (!guarded(i)) continue;
    ::sigaction(signals[i], nullptr, &previous_[i]);
    if (on_signals_) handle(i, false);
  }
}

ExitGuard::~ExitGuard() {
  active_target.store(nullptr);
  for (size_t i = 0; i < signals.size(); ++i) {
    if (guarded(i)) ::sigaction(signals[i], &previous_[i], nullptr);
  }
}

void ExitGuard::set_break_check(bool on) {
  for (size_t i = 0; i < signals.size(); ++i) {
    if (is_break(signals[i])) handle(i, !on);
  }
}

// A signal that was ignored when the run began (a job started in the background) stays so.
void ExitGuard::handle(size_t index, bool ignore) {
  if (!ignore && !on_signals_) {
    ::sigaction(signals[index], &previous_[index], nullptr);
    return;
  }
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = ignore || ignored_at_start(previous_[index]) ? SIG_IGN : on_signal;
  ::sigaction(signals[index], &action, nullptr);
}

}  // namespace platform
