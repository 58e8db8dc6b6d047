// The built binary stopped at a prompt and continued, as a shell's job is: while it is
// stopped the terminal is in the modes it was found in, once continued it is in the
// program's raw mode again, and the line typed before the stop goes on where it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/console/terminal_session.h"
#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/temporary_directory.h"
#include "testing/velko_on_terminal.h"

namespace stop_and_continue_test {
namespace {

namespace fs = std::filesystem;
using app::testing::describe;
using app::testing::expect_same_modes;
using app::testing::Group;
using app::testing::VelkoOnTerminal;

size_t count(const std::string& text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class VelkoStopped : public ::testing::Test {
 protected:

  void write_tune() const {
    const inspector::Bytes image = inspector::psid_image();
    app::testing::write_file(dir_.path() / "tune.sid", image);
  }

  uint8_t default_tune_byte() const {
    const std::string bytes = app::testing::file_contents(dir_.path() / "tune.sid");
    return bytes.size() > 17 ? static_cast<uint8_t>(bytes[17]) : 0;
  }

  const app::testing::TemporaryDirectory dir_;
};

// The colour of a typed answer, light red on black, as the terminal device selects it.
constexpr std::string_view light_red = "\x1b[0;91;40m";

struct StopRow {
  const char* name;
  int signal;
  Group group;
  bool stops;  // false: the kernel stops no process of a group that no shell could continue
};

TEST_F(VelkoStopped, StoppedAtThePromptAndContinuedTheLineGoesOnInRawMode) {
  const StopRow rows[] = {
      {"SIGTSTP", SIGTSTP, Group::job, true},
      {"SIGSTOP", SIGSTOP, Group::job, true},
      {"SIGTSTP in a session of its own", SIGTSTP, Group::own_session, false},
  };
  for (const StopRow& row : rows) {
    write_tune();
    VelkoOnTerminal velko(dir_.path(), {}, row.group);
    ASSERT_TRUE(velko.started()) << row.name;
    ASSERT_TRUE(velko.shows(" SID file to view/change: ")) << row.name << ": " << velko.shown_since_mark();
    velko.mark();
    velko.type("tu");
    ASSERT_TRUE(velko.shows("tu")) << row.name;

    velko.mark();
    ::kill(velko.pid(), row.signal);
    if (row.signal == SIGTSTP) {
      EXPECT_TRUE(velko.shows(platform::console::terminal_reset)) << row.name << ": " << velko.shown_since_mark();
    }
    if (row.stops) {
      ASSERT_EQ(velko.stopped_by(), row.signal) << row.name;
      // No program can act on SIGSTOP: the shell puts the terminal back, as it does
      // whenever a job stops.
      if (row.signal == SIGSTOP) velko.set_found_modes();
      expect_same_modes(velko.modes(), velko.found(), row.name);
      ::kill(velko.pid(), SIGCONT);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // for the modes to be set again
    }
    EXPECT_TRUE(velko.becomes_raw()) << row.name;

    velko.mark();
    velko.type("ne.sid\r");
    ASSERT_TRUE(velko.shows("(type nothing to cancel): ")) << row.name << ": " << velko.shown_since_mark();
    const std::string echo = velko.shown_since_mark().substr(0, velko.shown_since_mark().find("\x1b[2J"));
    EXPECT_EQ(count(echo, "ne.sid"), 1u) << row.name << ": each key echoes once in " << echo;
    // The terminal's colours may have been reset meanwhile: the echo sets its own again.
    EXPECT_TRUE(echo.starts_with(std::string(light_red) + "ne.sid")) << row.name << ": " << echo;
    velko.type("4\r");
    const std::optional<int> status = velko.ended();
    ASSERT_TRUE(status.has_value()) << row.name << ": the run did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << row.name << ": " << describe(*status);
    EXPECT_EQ(default_tune_byte(), 4) << row.name;
    expect_same_modes(velko.modes(), velko.found(), row.name);
  }
}

}  // namespace
}  // namespace stop_and_continue_test
