// The terminal modes of a run: saved as found, set for the console once it takes the
// terminal up (keys one at a time without the terminal's echo, output passed through
// unchanged so that the screen model and the terminal move alike), put back with the
// attributes reset and the cursor shown however the run ends and when SIGTSTP stops it, and
// set again when it is continued.
#pragma once
#include <termios.h>

#include <atomic>
#include <string_view>

namespace platform::console {

// Puts the terminal's attributes back and shows the cursor, as they were before the run;
// without colours only the cursor, since no attribute was changed.
inline constexpr std::string_view terminal_reset = "\x1b[0m\x1b[?25h";
inline constexpr std::string_view cursor_reset = "\x1b[?25h";

class TerminalSession {
 public:
  // A descriptor as the run found it: whether it is a terminal, and then its modes. Each is
  // asked once, and the answer decides the devices as well as what is restored.
  struct Found {
    int fd = -1;
    bool terminal = false;
    bool writable = false;  // open for writing, so a terminal read from can be shown on too
    termios modes{};
  };
  static Found probe(int fd);

  // raw_keys: the keyboard of `in` is read key by key. Only descriptors that are terminals
  // are touched, and none before take_up. colours: the run may change the terminal's colours.
  TerminalSession(const Found& in, const Found& out, bool raw_keys, bool colours = true);
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Sets the run's modes; until then restore and resume leave the terminal alone, so a run
  // that never uses it as a terminal never touches it. Called once.
  void take_up();
  // With the check on, Ctrl-C and Ctrl-\ raise their signals; off, they are keys. Kept for
  // take_up when it comes before.
  void set_break_check(bool on);
  // Safe in a signal handler: only write and tcsetattr. May be called more than once.
  void restore() const noexcept;
  // Safe in a signal handler: the run's modes again once it is continued after a stop.
  void resume() const noexcept;
  // False when no terminal was changed, so restore has nothing to do.
  bool changed_terminal() const { return out_.terminal || raw_keys_; }

 private:
  Found in_, out_;
  bool raw_keys_;
  bool break_check_ = true;
  std::atomic<bool> taken_up_{false};  // read by the signal handlers
  std::string_view reset_;
  termios output_{};
  termios raw_{};
};

}  // namespace platform::console
