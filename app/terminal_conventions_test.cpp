// The terminal's own conventions, through the built binary on a pseudo-terminal and byte
// for byte: a dumb terminal, or none named, gets the plain text of a pipe and no escape
// sequence; NO_COLOR takes the colour and blink sequences out of the terminal's output and
// nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/temporary_directory.h"

namespace terminal_conventions_test {
namespace {

namespace fs = std::filesystem;
using app::testing::read_until;
using app::testing::start_velko;
using app::testing::Variables;
using app::testing::wait_for;

constexpr const char* tune_prompt = "cancel): ";

class TerminalConventions : public ::testing::Test {
 protected:

  void fresh_file() const {
    const inspector::Bytes image = inspector::psid_image();
    app::testing::write_file(dir_.path() / "tune.sid", image);
  }

  // Every byte the terminal got from a run on a fresh file, where tune 2 is typed at the
  // prompt; the keys must have been read one at a time.
  std::string on_terminal(const Variables& variables) const {
    fresh_file();
    int master = -1, slave = -1;
    EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const pid_t child = start_velko(dir_.path(), {"tune.sid"}, [&] {
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      for (int fd = 0; fd < 3; ++fd) ::dup2(slave, fd);
      ::close(master);
      ::close(slave);
    }, variables);
    std::string shown = read_until(master, tune_prompt);
    termios modes{};
    ::tcgetattr(slave, &modes);
    EXPECT_FALSE(modes.c_lflag & (ICANON | ECHO)) << "the keys were not read one at a time";
    EXPECT_EQ(::write(master, "2\r", 2), 2);
    ::close(slave);
    shown += read_until(master);
    ::close(master);
    const std::optional<int> status = wait_for(child);
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    return shown;
  }

  // The same run with its keys and output in pipes.
  std::string on_pipes(const Variables& variables) const {
    fresh_file();
    int in[2], out[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    const pid_t child = start_velko(dir_.path(), {"tune.sid"}, [&] {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      for (const int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    }, variables);
    ::close(in[0]);
    ::close(out[1]);
    EXPECT_EQ(::write(in[1], "2\n", 2), 2);
    ::close(in[1]);
    const std::string shown = read_until(out[0]);
    ::close(out[0]);
    const std::optional<int> status = wait_for(child);
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    return shown;
  }

  const app::testing::TemporaryDirectory dir_;
};

// The terminal's own output processing turns each line feed into CR LF; the text is the
// pipe's, byte for byte.
std::string as_lines(std::string text) {
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

TEST_F(TerminalConventions, DumbOrNoTerminalGetsThePlainTextOfAPipe) {
  const std::string plain = on_pipes({{"TERM", "xterm"}, {"NO_COLOR", std::nullopt}});
  ASSERT_NE(plain.find(" Default tune was changed to #2!"), std::string::npos) << plain;
  const std::vector<Variables> dumb_ones = {
      {{"TERM", "dumb"}, {"NO_COLOR", std::nullopt}},
      {{"TERM", std::nullopt}, {"NO_COLOR", std::nullopt}},
      {{"TERM", ""}, {"NO_COLOR", std::nullopt}},
  };
  for (const Variables& variables : dumb_ones) {
    SCOPED_TRACE(variables.front().value.value_or("(unset)"));
    const std::string shown = on_terminal(variables);
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
    EXPECT_EQ(as_lines(shown), plain);
  }
}

TEST_F(TerminalConventions, NoColorLeavesOutColourAndBlinkOnly) {
  const std::string coloured = on_terminal({{"TERM", "xterm"}, {"NO_COLOR", std::nullopt}});
  const std::regex rendition("\x1b\\[[0-9;]*m");
  ASSERT_TRUE(std::regex_search(coloured, rendition)) << coloured;
  const std::string without = std::regex_replace(coloured, rendition, "");
  EXPECT_EQ(on_terminal({{"TERM", "xterm"}, {"NO_COLOR", "1"}}), without);
  EXPECT_NE(without.find("\x1b[2J\x1b[H"), std::string::npos) << "the screen is still cleared";
  // An empty NO_COLOR asks for nothing.
  EXPECT_EQ(on_terminal({{"TERM", "xterm"}, {"NO_COLOR", ""}}), coloured);
}

}  // namespace
}  // namespace terminal_conventions_test
