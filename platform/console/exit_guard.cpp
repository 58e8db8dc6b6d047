#include "platform/console/exit_guard.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace platform::console {

namespace {
// A signal handler and an atexit function reach nothing but static storage, so the one
// live guard's target is kept here, and nowhere else.
std::atomic<ExitGuard::Target*> active_target{nullptr};

// The actions as the live guard's run found them, in the order they were asked. They sit
// beside the target rather than in the guard, one after another, so that a run without a
// terminal, which asks four, writes a few hundred bytes of them and not a page for each.
struct FoundAction {
  int number;
  struct sigaction action;
};
std::array<FoundAction, NSIG> found_actions;
size_t found_count = 0;

// The action the signal had when the run found it; none when it was not asked.
const struct sigaction* found_action(int number) {
  for (size_t i = 0; i < found_count; ++i) {
    if (found_actions[i].number == number) return &found_actions[i].action;
  }
  return nullptr;
}

void keep_found(int number, const struct sigaction& action) { found_actions[found_count++] = {number, action}; }

// The target stays set while it flushes, so a signal that comes meanwhile still restores.
void on_exit() {
  if (auto* target = active_target.load()) target->at_exit();
}

// Restores the terminal, then lets the signal do what it does by default: SA_RESETHAND
// has put the default action back already, and the signal raised again, blocked while
// this runs, is delivered the moment it returns. A fault is raised the same way rather
// than left to come again, so a fault sent by kill ends the process too.
void on_signal(int number) {
  if (auto* target = active_target.exchange(nullptr)) target->at_signal();
  ::raise(number);
}

// Restores the terminal, then stops as the signal does by default, so that the shell sees
// the job stopped; once continued, the handler is taken back and the run's modes set again.
// The kernel stops no process of a group that no shell could continue, and then the raise
// returns at once. The handler runs with every signal blocked, so this one is let through
// for the raise alone. Whatever the handler's calls did to errno is put back.
void on_stop(int number) {
  const int saved_errno = errno;
  auto* target = active_target.load();
  if (target) target->at_signal();
  struct sigaction ours {}, by_default {};
  by_default.sa_handler = SIG_DFL;
  ::sigaction(number, &by_default, &ours);
  sigset_t only, blocked;
  sigemptyset(&only);
  sigaddset(&only, number);
  ::sigprocmask(SIG_UNBLOCK, &only, &blocked);
  ::raise(number);
  ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
  ::sigaction(number, &ours, nullptr);
  if (target) target->at_continue();
  errno = saved_errno;
}

// A stop that no program can catch leaves the terminal as it was, and the shell puts its
// own modes back: continuing sets the run's modes again whatever stopped it.
void on_continue(int) {
  const int saved_errno = errno;
  if (auto* target = active_target.load()) target->at_continue();
  errno = saved_errno;
}

enum class Role { none, ending, stopping, continuing, failed_write };

// The signals ignored by default end nothing; kill and stop cannot be caught; the
// background job's stops are left to the kernel, since the job's terminal is not its own
// to restore. Every other signal, the real-time ones too, ends a process.
Role role_of(int number) {
  switch (number) {
    case SIGKILL:
    case SIGSTOP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH: return Role::none;
    case SIGTSTP: return Role::stopping;
    case SIGCONT: return Role::continuing;
    case SIGPIPE:
    case SIGXFSZ: return Role::failed_write;
    default: return Role::ending;
  }
}

using Handler = void (*)(int);

// The handler of a signal that the guard restores at; none for the failed writes.
Handler handler_of(Role role) {
  switch (role) {
    case Role::ending: return on_signal;
    case Role::stopping: return on_stop;
    case Role::continuing: return on_continue;
    default: return nullptr;
  }
}

// Only the default action is replaced. A signal ignored when the run began (a job started
// in the background) stays ignored, and one that already had a handler before the run (a
// sanitizer's at a fault) stays with whoever set it.
bool default_at_start(const struct sigaction& previous) {
  return !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_DFL;
}
}  // namespace

// The C library keeps a few real-time signals for itself; asking about them fails, and
// they are left alone.
ExitGuard::ExitGuard(Target& target, bool on_signals) : on_signals_(on_signals) {
  [[maybe_unused]] static const bool registered = std::atexit(on_exit) == 0;
  active_target.store(&target);
  found_count = 0;
  for (int number = 1; number < NSIG; ++number) {
    const Role role = role_of(number);
    // Without a terminal to restore, only the failed writes' signals change here, and the
    // break keys' when the break check goes off, whose setting call tells what they did.
    const bool wanted = role == Role::failed_write || on_signals_;
    if (role == Role::none || !wanted) continue;
    // A failed write's signal is ignored whatever it did before, so one call sets it and
    // tells what it was.
    struct sigaction found {};
    const bool asked = role == Role::failed_write ? take(number, SIG_IGN, &found)
                                                  : ::sigaction(number, nullptr, &found) == 0;
    if (!asked) continue;
    keep_found(number, found);
    if (const Handler handler = handler_of(role); handler && restores_at(number)) take(number, handler);
  }
}

ExitGuard::~ExitGuard() {
  active_target.store(nullptr);
  for (int number = 1; number < NSIG; ++number) {
    if (taken_[slot(number)]) give_back(number);
  }
}

void ExitGuard::set_break_check(bool on) {
  for (int number : {SIGINT, SIGQUIT}) {
    if (!on) {
      const bool known = found_action(number) != nullptr;
      struct sigaction found {};
      if (take(number, SIG_IGN, known ? nullptr : &found) && !known) keep_found(number, found);
    } else if (restores_at(number)) {
      take(number, on_signal);
    } else if (taken_[slot(number)]) {
      give_back(number);
    }
  }
}

bool ExitGuard::restores_at(int number) const {
  const struct sigaction* found = found_action(number);
  return on_signals_ && found != nullptr && default_at_start(*found);
}

// Every signal is blocked while the handler runs, so that no second one cuts the restore
// short. The run goes on after a stop, and the calls that the stop and the continue cut
// into carry on as if nothing had come.
bool ExitGuard::take(int number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  sigfillset(&action.sa_mask);
  action.sa_handler = handler;
  // The header gives the flag as an unsigned constant for a field that is an int.
  if (handler == on_signal) action.sa_flags = static_cast<int>(SA_RESETHAND);
  if (handler == on_stop || handler == on_continue) action.sa_flags = SA_RESTART;
  if (::sigaction(number, &action, previous) != 0) return false;
  taken_.set(slot(number));
  return true;
}

void ExitGuard::give_back(int number) {
  ::sigaction(number, found_action(number), nullptr);
  taken_.reset(slot(number));
}

}  // namespace platform::console
