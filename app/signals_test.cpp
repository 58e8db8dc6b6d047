// How the built binary ends on signals: on a pseudo-terminal every signal that ends a
// process leaves the terminal as it was found and still ends the process, so that its
// parent sees that signal; a reader that went away and a file size limit are failed
// writes, and the run goes on to its usual end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/temporary_directory.h"
#include "testing/velko_on_terminal.h"

namespace signals_test {
namespace {

namespace fs = std::filesystem;
using inspector::Bytes;
using app::testing::describe;
using app::testing::expect_same_modes;
using app::testing::read_until;
using app::testing::wait_for;

class VelkoSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = inspector::psid_image();
    app::testing::write_file(dir_.path() / "tune.sid", original_);
  }

  Bytes file() const {
    return app::testing::file_bytes(dir_.path() / "tune.sid");
  }

  pid_t start(std::vector<std::string> arguments, const std::function<void()>& prepare,
              const app::testing::Variables& variables = {}) const {
    return app::testing::start_velko(dir_.path(), std::move(arguments), prepare, variables);
  }

  const app::testing::TemporaryDirectory dir_;
  Bytes original_;
};

struct SignalRow {
  const char* name;
  int number;
  bool ends;  // false: the run goes on, and Enter at the prompt ends it with exit code 0
  bool ignored_at_start = false;
};

// SIGTSTP, SIGTTIN and SIGTTOU stop rather than end, and the raw terminal has no suspend
// key; SIGKILL and SIGSTOP cannot be caught at all.
std::vector<SignalRow> signal_rows() {
  return {
      {"SIGHUP", SIGHUP, true},       {"SIGTERM", SIGTERM, true},     {"SIGUSR1", SIGUSR1, true},
      {"SIGUSR2", SIGUSR2, true},     {"SIGALRM", SIGALRM, true},     {"SIGXCPU", SIGXCPU, true},
      {"SIGVTALRM", SIGVTALRM, true}, {"SIGPROF", SIGPROF, true},     {"SIGIO", SIGIO, true},
      {"SIGPWR", SIGPWR, true},       {"SIGSTKFLT", SIGSTKFLT, true}, {"SIGSYS", SIGSYS, true},
      {"SIGTRAP", SIGTRAP, true},     {"SIGABRT", SIGABRT, true},     {"SIGILL", SIGILL, true},
      {"SIGFPE", SIGFPE, true},       {"SIGSEGV", SIGSEGV, true},     {"SIGBUS", SIGBUS, true},
      {"SIGRTMIN", SIGRTMIN, true},   {"SIGRTMAX", SIGRTMAX, true},
      // The break check is off at the prompt: Ctrl-C and Ctrl-\ as signals end nothing.
      {"SIGINT", SIGINT, false},      {"SIGQUIT", SIGQUIT, false},
      // Started with hang-ups ignored, as nohup starts a program, it keeps ignoring them.
      {"SIGHUP ignored at start", SIGHUP, false, true},
  };
}

TEST_F(VelkoSignals, EverySignalAtThePromptLeavesTheTerminalAsFound) {
  // A sanitizer's own fault handlers would take these before the program does; the
  // release binary has none, and this makes the sanitized one alike.
  std::string sanitizer = "handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
  if (const char* given = std::getenv("ASAN_OPTIONS")) sanitizer = std::string(given) + ":" + sanitizer;
  app::testing::Variables variables = app::testing::colour_terminal();
  variables.push_back({"ASAN_OPTIONS", sanitizer});
  for (const SignalRow& row : signal_rows()) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios found{};
    ASSERT_EQ(::tcgetattr(slave, &found), 0);
    const pid_t child = start({"tune.sid"}, [&] {
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      for (int fd = 0; fd < 3; ++fd) ::dup2(slave, fd);
      ::close(master);
      ::close(slave);
      if (row.ignored_at_start) ::signal(row.number, SIG_IGN);
    }, variables);
    ASSERT_GT(child, 0);
    const std::string shown = read_until(master, "cancel): ");
    EXPECT_NE(shown.find("cancel): "), std::string::npos) << row.name << ": no tune prompt in " << shown;
    termios raw{};
    ::tcgetattr(slave, &raw);
    EXPECT_FALSE(raw.c_lflag & ECHO) << row.name << ": the prompt did not wait in raw mode";

    ::kill(child, row.number);
    if (!row.ends) {
      EXPECT_EQ(::write(master, "\r", 1), 1);
    }
    const std::optional<int> status = wait_for(child);
    ASSERT_TRUE(status.has_value()) << row.name << ": the run did not end";
    if (row.ends) {
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == row.number) << row.name << ": " << describe(*status);
    } else {
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << row.name << ": " << describe(*status);
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    expect_same_modes(after, found, row.name);
    ::close(master);
    ::close(slave);
  }
}

// A reader that is gone takes none of the output, and the tune is changed all the same.
TEST_F(VelkoSignals, OutputToAClosedPipeIsDroppedAndTheRunGoesOn) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ::close(out[0]);
  const pid_t child = start({"tune.sid", "2"}, [&] {
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, 0);
    ::dup2(out[1], 1);
  });
  ::close(out[1]);
  ASSERT_GT(child, 0);
  const std::optional<int> status = wait_for(child);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe(*status);
  EXPECT_EQ(file().at(17), 2);
}

// Under a file size limit of nothing the write of the tune fails, and Velko says so.
TEST_F(VelkoSignals, FileSizeLimitIsAFailedWrite) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = start({"tune.sid", "2"}, [&] {
    const rlimit no_size{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &no_size);
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, 0);
    ::dup2(out[1], 1);
    ::close(out[0]);
  });
  ::close(out[1]);
  ASSERT_GT(child, 0);
  const std::string output = read_until(out[0]);
  ::close(out[0]);
  const std::optional<int> status = wait_for(child);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe(*status);
  EXPECT_NE(output.find("the new default tune could not be written to file"), std::string::npos) << output;
  EXPECT_EQ(file(), original_);
}

}  // namespace
}  // namespace signals_test
