// Test support: the built binary on a pseudo-terminal, started as a shell with job control
// starts a job (a process group of its own in the test's session, so that a stop signal
// stops it and the test sees that as the shell would), or in a session of its own, which
// no shell could continue; its standard output on the terminal too, or in a file as the
// shell's "> file" puts it. The test types on the terminal, reads what it shows and reads
// its modes.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "testing/child_process.h"

namespace app::testing {

enum class Group { job, own_session };

// The terminal's modes now are the ones it was found in, field by field.
inline void expect_same_modes(const termios& now, const termios& found, const char* name) {
  EXPECT_EQ(now.c_iflag, found.c_iflag) << name;
  EXPECT_EQ(now.c_oflag, found.c_oflag) << name;
  EXPECT_EQ(now.c_cflag, found.c_cflag) << name;
  EXPECT_EQ(now.c_lflag, found.c_lflag) << name;
  EXPECT_EQ(std::string(std::begin(now.c_cc), std::end(now.c_cc)),
            std::string(std::begin(found.c_cc), std::end(found.c_cc)))
      << name;
}

class VelkoOnTerminal {
 public:
  VelkoOnTerminal(const std::filesystem::path& directory, std::vector<std::string> arguments,
                  Group group = Group::job, const std::filesystem::path& standard_output = {}) {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0 || ::tcgetattr(slave_, &found_) != 0) return;
    child_ = start_velko(directory, std::move(arguments), [&] {
      if (group == Group::job) {
        ::setpgid(0, 0);
      } else {
        ::setsid();
        ::ioctl(slave_, TIOCSCTTY, 0);
      }
      for (int fd = 0; fd < 3; ++fd) ::dup2(slave_, fd);
      ::close(master_);
      ::close(slave_);
      if (standard_output.empty()) return;
      const int file = ::open(standard_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (file < 0 || ::dup2(file, 1) < 0) ::_exit(127);
      ::close(file);
    }, colour_terminal());
  }
  ~VelkoOnTerminal() {
    if (child_ > 0 && running_) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    ::close(master_);
    ::close(slave_);
  }
  VelkoOnTerminal(const VelkoOnTerminal&) = delete;
  VelkoOnTerminal& operator=(const VelkoOnTerminal&) = delete;

  bool started() const { return child_ > 0; }
  pid_t pid() const { return child_; }
  void type(std::string_view keys) const {
    EXPECT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // What the terminal has shown since the last mark; a mark starts a new part.
  std::string shown_since_mark() const { return shown_.substr(mark_); }
  void mark() { mark_ = shown_.size(); }
  // What was shown since the mark, once nothing more has come for a tenth of a second.
  std::string shown_when_quiet() {
    pollfd ready{master_, POLLIN, 0};
    char chunk[4096];
    while (::poll(&ready, 1, 100) > 0) {
      const ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n <= 0) break;
      shown_.append(chunk, static_cast<size_t>(n));
    }
    return shown_since_mark();
  }
  // True once what was shown since the mark holds the text; false after ten seconds.
  bool shows(std::string_view text) {
    return within_patience([&] { return shown_.find(text, mark_) != std::string::npos; });
  }

  termios modes() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
  }
  const termios& found() const { return found_; }
  // What a shell does when its job stops: the terminal gets the modes it had before.
  void set_found_modes() const { ::tcsetattr(slave_, TCSADRAIN, &found_); }
  // True once the terminal is in the program's raw mode; false after ten seconds.
  bool becomes_raw() {
    return within_patience([&] { return !(modes().c_lflag & (ICANON | ECHO)); });
  }

  // The signal that stopped the program, once it has stopped; nothing when it has not
  // stopped within ten seconds or has ended.
  std::optional<int> stopped_by() {
    std::optional<int> status;
    within_patience([&] { return (status = changed(WUNTRACED)).has_value(); });
    if (status && WIFSTOPPED(*status)) return WSTOPSIG(*status);
    return std::nullopt;
  }
  // The wait status once the program has ended; nothing when it has not ended within ten
  // seconds.
  std::optional<int> ended() {
    std::optional<int> status;
    within_patience([&] { return (status = changed(0)).has_value(); });
    return status;
  }

 private:
  // Reads what the terminal shows until the condition holds, for at most ten seconds.
  bool within_patience(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + patience;
    while (!condition()) {
      if (Clock::now() >= deadline) return false;
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, 20) <= 0) continue;
      char chunk[4096];
      const ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n > 0) shown_.append(chunk, static_cast<size_t>(n));
    }
    return true;
  }
  std::optional<int> changed(int options) {
    int status = 0;
    if (::waitpid(child_, &status, options | WNOHANG) != child_) return std::nullopt;
    running_ = !(WIFEXITED(status) || WIFSIGNALED(status));
    return status;
  }

  int master_ = -1, slave_ = -1;
  termios found_{};
  pid_t child_ = -1;
  bool running_ = true;
  std::string shown_;
  size_t mark_ = 0;
};

}  // namespace app::testing
