// The host process as main reads it, the one place that asks the process itself.
#include "app/host_process.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <list>
#include <optional>
#include <string>

#include "testing/child_process.h"

namespace host_process_test {
namespace {

// Sets a variable of this process for the time of a test and puts it back after.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* found = ::getenv(name)) before_ = found;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (before_) {
      ::setenv(name_, before_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
};

TEST(HostProcess, HoldsTheArgumentsTheDirectoryAndTheBinary) {
  char program[] = "velko";
  char name[] = "my tune.sid";
  char tune[] = "3";
  char* argv[] = {program, name, tune, nullptr};
  const app::HostProcess process = app::read_host_process(3, argv);
  EXPECT_EQ(process.arguments, (std::vector<std::string>{"my tune.sid", "3"}));
  EXPECT_EQ(process.working_directory, std::filesystem::current_path());
  // The running binary, not the "velko" of argv[0], asked of the host only when the program
  // asks for it.
  EXPECT_TRUE(process.program_path.asked_later());
  EXPECT_TRUE(std::filesystem::equivalent(process.program_path(), "/proc/self/exe"));
}

TEST(HostProcess, TermAndNoColorGiveTheTerminalWishes) {
  struct Row {
    const char* term;  // nullptr: unset
    const char* no_color;
    bool escape_sequences, colours;
  };
  const Row rows[] = {
      {"xterm-256color", nullptr, true, true}, {"dumb", nullptr, false, true}, {nullptr, nullptr, false, true},
      {"", nullptr, false, true},              {"xterm", "1", true, false},    {"xterm", "", true, true},
  };
  char program[] = "velko";
  char* argv[] = {program, nullptr};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.term ? row.term : "(no TERM)") + ", NO_COLOR " + (row.no_color ? row.no_color : "unset"));
    const ScopedVariable term("TERM", row.term);
    const ScopedVariable no_color("NO_COLOR", row.no_color);
    const platform::console::TerminalWishes wishes = app::read_host_process(1, argv).terminal.wishes;
    EXPECT_EQ(wishes.escape_sequences, row.escape_sequences);
    EXPECT_EQ(wishes.colours, row.colours);
  }
}

// The environment that the binary's tests give their child asks for everything a terminal
// can show, whatever the shell that runs the tests has set.
TEST(HostProcess, TheColourTerminalOfTheBinaryTestsGrantsEveryWish) {
  const ScopedVariable dumb("TERM", "dumb");
  const ScopedVariable no_color("NO_COLOR", "1");
  const app::testing::Variables colour_terminal = app::testing::colour_terminal();
  std::list<ScopedVariable> set;
  for (const app::testing::Variable& v : colour_terminal) set.emplace_back(v.name.c_str(), v.value ? v.value->c_str() : nullptr);
  char program[] = "velko";
  char* argv[] = {program, nullptr};
  const platform::console::TerminalWishes wishes = app::read_host_process(1, argv).terminal.wishes;
  EXPECT_TRUE(wishes.escape_sequences);
  EXPECT_TRUE(wishes.colours);
}

}  // namespace
}  // namespace host_process_test
