#include "platform/console/terminal_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console/output_buffer.h"

namespace platform::console {

namespace {
void set(int fd, const termios& modes) {
  while (::tcsetattr(fd, TCSADRAIN, &modes) != 0 && errno == EINTR) {
  }
}

// No canonical lines, no echo, no flow control or input translation, one byte at least
// per read. Suspending is switched off, so no key can leave a shell with raw modes.
void make_raw(termios& modes) {
  modes.c_iflag &= ~tcflag_t{IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON};
  modes.c_lflag &= ~tcflag_t{ICANON | ECHO | ECHONL | IEXTEN};
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
}

// A run continued in the background leaves the terminal to the job that has it, whose
// modes they are now; it sets its own when it is continued in the foreground. A terminal
// that is not the run's controlling terminal has no jobs.
bool held_by_another_job(int fd) {
  const pid_t foreground = ::tcgetpgrp(fd);
  return foreground > 0 && foreground != ::getpgrp();
}
}  // namespace

// A descriptor is a terminal exactly when it has terminal modes to give.
TerminalSession::Found TerminalSession::probe(int fd) {
  Found found;
  found.fd = fd;
  found.terminal = ::tcgetattr(fd, &found.modes) == 0;
  if (!found.terminal) return found;
  const int flags = ::fcntl(fd, F_GETFL);
  found.writable = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
  return found;
}

TerminalSession::TerminalSession(const Found& in, const Found& out, bool raw_keys, bool colours)
    : in_(in), out_(out), raw_keys_(raw_keys && in.terminal), reset_(colours ? terminal_reset : cursor_reset) {}

// Both were probed before either changes, since they are often the same terminal. The raw
// modes are read afresh: on that same terminal they hold the output's change already. The
// session counts as taken up before the first change, so a signal from then on restores.
void TerminalSession::take_up() {
  taken_up_.store(true);
  if (out_.terminal) {
    output_ = out_.modes;
    output_.c_oflag &= ~tcflag_t{OPOST};
    set(out_.fd, output_);
  }
  if (raw_keys_ && ::tcgetattr(in_.fd, &raw_) == 0) {
    make_raw(raw_);
    set_break_check(break_check_);
  } else {
    raw_keys_ = false;
  }
}

void TerminalSession::set_break_check(bool on) {
  break_check_ = on;
  if (!raw_keys_ || !taken_up_.load()) return;
  if (on) {
    raw_.c_lflag |= ISIG;
  } else {
    raw_.c_lflag &= ~tcflag_t{ISIG};
  }
  set(in_.fd, raw_);
}

// The input side first: when both are one terminal, the output's saved modes then stand.
void TerminalSession::restore() const noexcept {
  if (!taken_up_.load()) return;
  if (out_.terminal) write_all(out_.fd, reset_);
  if (raw_keys_) set(in_.fd, in_.modes);
  if (out_.terminal) set(out_.fd, out_.modes);
}

// In the order the run first set them: on one terminal the raw modes hold the output's.
void TerminalSession::resume() const noexcept {
  if (!taken_up_.load()) return;
  if (out_.terminal && !held_by_another_job(out_.fd)) set(out_.fd, output_);
  if (raw_keys_ && !held_by_another_job(in_.fd)) set(in_.fd, raw_);
}

}  // namespace platform::console
