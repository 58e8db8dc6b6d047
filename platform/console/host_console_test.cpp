// The host console over pipes (plain text, lines of input) and over a pseudo-terminal
// (colours, raw keys, and the terminal left as it was found however the process ends).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/host_terminal.h"
#include "platform/console/terminal_session.h"

namespace platform::console {
namespace host_console_test {
namespace {

struct Pipe {
  int read_end = -1, write_end = -1;
  Pipe() {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    read_end = fds[0];
    write_end = fds[1];
  }
  ~Pipe() {
    close_write();
    ::close(read_end);
  }
  void put(std::string_view bytes) const {
    EXPECT_EQ(::write(write_end, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void close_write() {
    if (write_end >= 0) ::close(write_end);
    write_end = -1;
  }
  int waiting() const {
    int n = 0;
    ::ioctl(read_end, FIONREAD, &n);
    return n;
  }
};

// Whatever has arrived at a descriptor within a short wait.
std::string drain(int fd) {
  std::string out;
  char chunk[4096];
  pollfd ready{fd, POLLIN, 0};
  while (::poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN)) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    out.append(chunk, static_cast<size_t>(n));
  }
  return out;
}

sighandler_t handler_of(int number) {
  struct sigaction now {};
  ::sigaction(number, nullptr, &now);
  return now.sa_handler;
}

TEST(PlainConsole, WritesUtf8GlyphsAndLinesWithoutEscapeSequences) {
  Pipe out;
  {
    auto console = Console::for_host(HostTerminal::probe(out.read_end, out.write_end));
    console->set_text_colour(27);
    console->clear_screen();
    console->write(" \x01 caf\x82 \xB2\xFF");
    console->end_line();
    console->write(std::string(80, '=') + "z");
    console->end_line();
  }
  out.close_write();
  EXPECT_EQ(drain(out.read_end), " ☺ café ▓\u00A0\n" + std::string(80, '=') + "\nz\n");
}

TEST(PlainConsole, ReadsOneLineAtATimeAndEchoesItInTheCurrentColour) {
  Pipe in, out;
  in.put("first.sid\r\n\xC3\xA9t\xC3\xA9 \xE2\x82\xAC!\n" "a\bb\n" "mac\rlast");
  in.close_write();
  {
    auto console = Console::for_host(HostTerminal::probe(in.read_end, out.write_end));
    console->write("Name: ");
    console->set_text_colour(12);
    EXPECT_EQ(console->read_line(), "first.sid");
    EXPECT_EQ(console->read_line(), "\x82t\x82 ?!");  // "€" has no code page 437 form
    EXPECT_EQ(console->read_line(), "b");
    EXPECT_EQ(console->read_line(), "mac");
    EXPECT_EQ(console->read_line(), "last");
    EXPECT_EQ(console->read_line(), "");  // input ended: every further line is empty
    const Screen& screen = console->screen();
    EXPECT_EQ(screen.at(0, 6), (Cell{'f', 0x0C}));
    EXPECT_EQ(screen.row_text(2).substr(0, 2), "b ");
    EXPECT_EQ(screen.cursor_row(), 6);
  }
  out.close_write();
  EXPECT_EQ(drain(out.read_end), "Name: first.sid\nété ?!\nb\nmac\nlast\n\n");
}

TEST(PlainConsole, ALongLineKeeps126CharactersAndTheRestOfTheInputWaits) {
  Pipe in, out;
  in.put(std::string(200, 'L') + "\n");
  auto console = Console::for_host(HostTerminal::probe(in.read_end, out.write_end));
  EXPECT_EQ(console->read_line(), std::string(126, 'L'));
  in.put("3\n" + std::string(3000, 'r') + "\n");
  EXPECT_EQ(console->read_line(), "3");
  // The console reads through a small buffer: most of the next line is still waiting.
  EXPECT_GT(in.waiting(), 2500);
}

// With no terminal to put back, a console leaves ending, stopping and continuing as the
// process had them.
TEST(PlainConsole, LeavesTheSignalsThatFindNoTerminalAlone) {
  const int numbers[] = {SIGTERM, SIGHUP, SIGTSTP, SIGCONT};
  std::vector<sighandler_t> before;
  for (const int number : numbers) before.push_back(handler_of(number));
  Pipe out;
  auto console = Console::for_host(HostTerminal::probe(out.read_end, out.write_end));
  for (size_t i = 0; i < std::size(numbers); ++i) EXPECT_EQ(handler_of(numbers[i]), before[i]) << numbers[i];
}

TEST(HostConsole, BreakCheckOffIgnoresInterruptAndQuit) {
  struct sigaction before_int {}, before_quit {}, now {};
  ::sigaction(SIGINT, nullptr, &before_int);
  ::sigaction(SIGQUIT, nullptr, &before_quit);
  Pipe out;
  {
    auto console = Console::for_host(HostTerminal::probe(out.read_end, out.write_end));
    console->set_break_check(false);
    ::sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ::sigaction(SIGQUIT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ::raise(SIGINT);  // ends nothing
    console->set_break_check(true);
    ::sigaction(SIGINT, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_IGN);
  }
  ::sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, before_int.sa_handler);
  ::sigaction(SIGQUIT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, before_quit.sa_handler);
}

class PseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(::tcgetattr(slave_, &found_), 0);
  }
  void TearDown() override {
    ::close(master_);
    ::close(slave_);
  }

  termios modes() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
  }
  void expect_as_found() const {
    const termios now = modes();
    EXPECT_EQ(now.c_iflag, found_.c_iflag);
    EXPECT_EQ(now.c_oflag, found_.c_oflag);
    EXPECT_EQ(now.c_lflag, found_.c_lflag);
    EXPECT_EQ(now.c_cflag, found_.c_cflag);
    EXPECT_EQ(std::string(std::begin(now.c_cc), std::end(now.c_cc)),
              std::string(std::begin(found_.c_cc), std::end(found_.c_cc)));
  }

  int master_ = -1, slave_ = -1;
  termios found_{};
};

TEST_F(PseudoTerminal, ColoursKeysAndTheTerminalAsFoundAfterwards) {
  {
    auto console = Console::for_host(HostTerminal::probe(slave_, slave_));
    const termios raw = modes();
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO));
    EXPECT_FALSE(raw.c_oflag & OPOST);  // line feeds go out bare, as the screen does them
    EXPECT_TRUE(raw.c_lflag & ISIG);
    console->set_break_check(false);
    EXPECT_FALSE(modes().c_lflag & ISIG);  // Ctrl-C is a key, and the editor ignores it

    console->set_text_colour(14);
    console->write("Name:\n\r");
    console->set_text_colour(12);
    const std::string typed = "\xC3\xA9\x1b[Dx\x7f\x03ok\x1b[3~\r";
    ASSERT_EQ(::write(master_, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    EXPECT_EQ(console->read_line(), "\x82ok");
    console->write("bye");
  }
  EXPECT_EQ(drain(master_),
            "\x1b[0;93;40mName:\n\r\x1b[0;91;40mé" "x\b \bok\r\nbye" + std::string(terminal_reset));
  expect_as_found();
}

// The keyboard is asked about whatever the output is, since with the output elsewhere its
// terminal shows the questions; only a terminal is asked whether it can be written on.
TEST_F(PseudoTerminal, TheKeyboardIsAskedAboutWhateverTheOutputAndOnlyATerminalIfItTakesWrites) {
  Pipe out;
  const HostTerminal piped = HostTerminal::probe(slave_, out.write_end);
  EXPECT_TRUE(piped.in.terminal);
  EXPECT_TRUE(piped.in.writable);
  EXPECT_EQ(piped.in.modes.c_lflag, found_.c_lflag);
  EXPECT_FALSE(piped.out.terminal);
  EXPECT_FALSE(piped.out.writable);
}

TEST_F(PseudoTerminal, EscAloneIsTheEscKey) {
  auto console = Console::for_host(HostTerminal::probe(slave_, slave_));
  ASSERT_EQ(::write(master_, "abc\x1b", 4), 4);
  std::thread typist([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a pause after the ESC
    EXPECT_EQ(::write(master_, "d\r", 2), 2);
  });
  EXPECT_EQ(console->read_line(), "d");
  typist.join();
}

// A console on a terminal takes every ending signal and ignores the failed-write ones while
// it lives; afterwards the process has each action back as it was.
TEST_F(PseudoTerminal, SignalActionsAreGivenBackWhenTheConsoleEnds) {
  std::vector<sighandler_t> before;
  for (int number = 1; number < NSIG; ++number) before.push_back(handler_of(number));
  {
    auto console = Console::for_host(HostTerminal::probe(slave_, slave_));
    EXPECT_NE(handler_of(SIGUSR1), SIG_DFL);
    EXPECT_NE(handler_of(SIGRTMAX), SIG_DFL);
    EXPECT_EQ(handler_of(SIGPIPE), SIG_IGN);
    EXPECT_NE(handler_of(SIGTSTP), SIG_DFL);
    EXPECT_NE(handler_of(SIGCONT), SIG_DFL);
    EXPECT_EQ(handler_of(SIGTTIN), SIG_DFL);
    EXPECT_EQ(handler_of(SIGWINCH), SIG_DFL);
  }
  for (int number = 1; number < NSIG; ++number) EXPECT_EQ(handler_of(number), before[static_cast<size_t>(number - 1)]) << number;
}

// A job stopped by SIGTSTP has the terminal as found while it is stopped; one stopped by
// SIGSTOP, which no program can catch, has it as the shell then puts it. Continued, it has
// its own modes again either way.
TEST_F(PseudoTerminal, AStopRestoresTheTerminalAndAContinueSetsTheRunsModesAgain) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setpgid(0, 0);  // a job of its own, as a shell starts it, so that the kernel stops it
    static std::unique_ptr<Console> console;  // kept where the leak check at exit() can reach it
    console = Console::for_host(HostTerminal::probe(slave_, slave_));
    ::raise(SIGTSTP);
    const bool raw_after_tstp = !(modes().c_lflag & ECHO);
    ::raise(SIGSTOP);
    const bool raw_after_stop = !(modes().c_lflag & ECHO);
    std::exit(raw_after_tstp && raw_after_stop ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTSTP);
  EXPECT_TRUE(drain(master_).ends_with(terminal_reset));
  expect_as_found();
  ::kill(child, SIGCONT);

  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGSTOP);
  EXPECT_FALSE(modes().c_lflag & ECHO);
  ::tcsetattr(slave_, TCSADRAIN, &found_);
  ::kill(child, SIGCONT);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "raw modes after each continue";
  drain(master_);
  expect_as_found();
}

// Continued in the background, the run leaves the terminal to the job in the foreground.
TEST_F(PseudoTerminal, AContinueInTheBackgroundLeavesTheTerminalToTheForegroundJob) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setsid();
    ::ioctl(slave_, TIOCSCTTY, 0);
    static std::unique_ptr<Console> console;
    console = Console::for_host(HostTerminal::probe(slave_, slave_));
    ::tcsetattr(slave_, TCSADRAIN, &found_);  // the foreground job's modes
    const pid_t job = ::fork();
    if (job == 0) {
      ::setpgid(0, 0);
      ::pause();
      ::_exit(0);
    }
    ::setpgid(job, job);
    ::tcsetpgrp(slave_, job);
    ::raise(SIGCONT);
    const bool left_alone = modes().c_lflag & ECHO;
    ::kill(job, SIGKILL);
    ::waitpid(job, nullptr, 0);
    std::exit(left_alone ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the terminal changed under the foreground job";
  drain(master_);
  expect_as_found();
}

// Output elsewhere, the terminal the keys come from shows the screen from the first question
// on: the screen as it stands, each key's echo and what follows, under the same wishes as a
// terminal on the output. The output keeps the transcript that a pipe of keys gives.
TEST_F(PseudoTerminal, WithTheOutputElsewhereTheKeysTerminalShowsTheScreenFromTheFirstQuestion) {
  const std::string painted_and_typed = "Name:\r\n Tune: ab\b \bc\r\nbye";
  const struct {
    const char* name;
    TerminalWishes wishes;
    std::string shown;
  } rows[] = {
      {"colours", {},
       "\x1b[0;91;40m\x1b[2J\x1b[H\x1b[0;93;40mName:\r\n Tune: \x1b[0;91;40mab\b \bc\r\n\x1b[0;94;40mbye" +
           std::string(terminal_reset)},
      {"NO_COLOR", {.colours = false}, "\x1b[2J\x1b[H" + painted_and_typed + std::string(cursor_reset)},
      {"TERM=dumb", {.escape_sequences = false}, painted_and_typed},
  };
  for (const auto& row : rows) {
    Pipe out;
    {
      auto console = Console::for_host(HostTerminal::probe(slave_, out.write_end, row.wishes));
      console->set_break_check(false);
      console->set_text_colour(14);
      console->write("Name:");
      console->end_line();
      console->write(" Tune: ");
      EXPECT_EQ(drain(master_), "") << row.name << ": nothing was asked yet";
      expect_as_found();
      console->set_text_colour(12);
      // Typed once the console has taken the terminal up; before, its own line mode would
      // take the keys.
      std::thread typist([this] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (modes().c_lflag & ICANON && std::chrono::steady_clock::now() < deadline) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(::write(master_, "ab\x7f\x03" "c\r", 6), 6);
      });
      EXPECT_EQ(console->read_line(), "ac") << row.name;
      typist.join();
      EXPECT_FALSE(modes().c_lflag & ISIG) << row.name << ": the break check was off before the terminal was taken up";
      console->set_text_colour(9);
      console->write("bye");
    }
    out.close_write();
    EXPECT_EQ(drain(out.read_end), "Name:\n Tune: ac\nbye") << row.name;
    EXPECT_EQ(drain(master_), row.shown) << row.name;
    expect_as_found();
  }
}

// A run that asks nothing never takes the terminal up: nothing is written on it, not even
// the reset at the end, and its modes are never set, so a run in the background is not
// stopped for them.
TEST_F(PseudoTerminal, WithTheOutputElsewhereARunThatAsksNothingLeavesTheKeysTerminalAlone) {
  Pipe out;
  {
    auto console = Console::for_host(HostTerminal::probe(slave_, out.write_end));
    console->set_break_check(false);
    console->write("report");
  }
  out.close_write();
  EXPECT_EQ(drain(out.read_end), "report");
  EXPECT_EQ(drain(master_), "");
  expect_as_found();
}

// A keyboard that cannot be written on keeps the terminal's own line mode and echo, so the
// user at least sees what is typed.
TEST_F(PseudoTerminal, AKeyboardThatCannotBeWrittenOnKeepsItsOwnLineMode) {
  const int read_only = ::open(::ptsname(master_), O_RDONLY | O_NOCTTY);
  ASSERT_GE(read_only, 0);
  Pipe out;
  {
    auto console = Console::for_host(HostTerminal::probe(read_only, out.write_end));
    console->write("Tune: ");
    ASSERT_EQ(::write(master_, "2\r", 2), 2);
    EXPECT_EQ(console->read_line(), "2");
  }
  ::close(read_only);
  out.close_write();
  EXPECT_EQ(drain(out.read_end), "Tune: 2\n");
  EXPECT_EQ(drain(master_), "2\r\n");
  expect_as_found();
}

// Every way out of a process leaves the terminal as it was found, and what was written
// before is on it.
TEST_F(PseudoTerminal, EveryExitRestoresTheTerminal) {
  enum class End { exit_call, terminate, hang_up, interrupt, quit, user, ignored_break, failed_writes };
  struct Row {
    const char* name;
    End end;
    int signal;  // 0: the process exits with 0
  };
  const Row rows[] = {
      {"exit()", End::exit_call, 0},
      {"SIGTERM", End::terminate, SIGTERM},
      {"SIGHUP", End::hang_up, SIGHUP},
      {"SIGINT with the break check on", End::interrupt, SIGINT},
      {"SIGQUIT with the break check on", End::quit, SIGQUIT},
      {"SIGUSR1", End::user, SIGUSR1},
      {"SIGINT and SIGQUIT with the break check off", End::ignored_break, 0},
      {"SIGPIPE and SIGXFSZ", End::failed_writes, 0},
  };
  for (const auto& row : rows) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      // Kept where the leak check at exit() can reach it.
      static std::unique_ptr<Console> console;
      console = Console::for_host(HostTerminal::probe(slave_, slave_));
      console->write("written");
      switch (row.end) {
        case End::terminate: ::raise(SIGTERM); break;
        case End::hang_up: ::raise(SIGHUP); break;
        case End::interrupt: ::raise(SIGINT); break;
        case End::quit: ::raise(SIGQUIT); break;
        case End::user: ::raise(SIGUSR1); break;
        case End::failed_writes:
          ::raise(SIGPIPE);
          ::raise(SIGXFSZ);
          break;
        case End::ignored_break:
          console->set_break_check(false);
          ::raise(SIGINT);
          ::raise(SIGQUIT);
          break;
        case End::exit_call: break;
      }
      std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (row.signal) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.signal) << row.name;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << row.name;
    }
    const std::string shown = drain(master_);
    EXPECT_TRUE(shown.ends_with(terminal_reset)) << row.name << ": " << shown;
    if (!row.signal) {
      EXPECT_NE(shown.find("written"), std::string::npos) << row.name;
    }
    expect_as_found();
  }
}

}  // namespace
}  // namespace host_console_test
}  // namespace platform::console
