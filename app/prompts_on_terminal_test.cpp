// `velko x.sid > out.txt` at a terminal, through the built binary: once the run asks, the
// terminal shows the screen as it stands (the report or the help screen, and the question),
// each typed key's echo in the colour of typed input, and what follows; the file holds the
// plain transcript that the same answers from a pipe give, byte for byte, and the answer
// acts. A run that asks nothing leaves the terminal alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/running_velko.h"
#include "testing/temporary_directory.h"
#include "testing/velko_on_terminal.h"

namespace prompts_on_terminal_test {
namespace {

namespace fs = std::filesystem;
using app::testing::describe;
using app::testing::Group;
using app::testing::VelkoOnTerminal;
using inspector::Bytes;

// A question, what the screen shows above it that the answer depends on, and the answer.
struct Answer {
  std::string context;
  std::string question;
  std::string typed;
};

class PromptsOnTerminal : public ::testing::Test {
 protected:
  void fresh_file() const {
    app::testing::write_file(dir_.path() / "tune.sid", original_);
  }
  std::string contents_of(const fs::path& path) const {
    return app::testing::file_contents(path);
  }
  // What standard output gets today from a pipe with the same answers, on a fresh file.
  std::string piped_transcript(const std::vector<std::string>& arguments, const std::vector<Answer>& answers) const {
    fresh_file();
    std::string lines;
    for (const Answer& answer : answers) lines += answer.typed + "\n";
    const app::testing::Ended ended =
        app::testing::run_to_end(dir_.path(), arguments, lines, app::testing::colour_terminal());
    EXPECT_TRUE(ended.status.has_value());
    return ended.output;
  }
  static void expect_exit_code_zero(const std::optional<int>& status) {
    ASSERT_TRUE(status.has_value()) << "the run did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe(*status);
  }

  const app::testing::TemporaryDirectory dir_;
  const Bytes original_ = inspector::psid_image();
  const fs::path out_ = dir_.path() / "out.txt";
};

constexpr const char* light_red = "\x1b[0;91;40m";

TEST_F(PromptsOnTerminal, TheTerminalShowsTheQuestionsAndTheTypedKeysAndTheFileTheTranscript) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<Answer> answers;
    std::string last_words;
    uint8_t default_tune;  // at offset 17 afterwards
  } rows[] = {
      {"velko tune.sid > out.txt",
       {"tune.sid"},
       {{" Number of tunes: ", app::testing::tune_prompt, "2"}},
       " Default tune was changed to #2! I'm sure it will sound better! ",
       2},
      {"velko > out.txt",
       {},
       {{" Type nothing to cancel.", " SID file to view/change: ", "tune.sid"},
        {" Number of tunes: ", app::testing::tune_prompt, ""}},
       " No changes? Well, so be it. Bye!",
       original_.at(17)},
  };
  for (const auto& row : rows) {
    const std::string transcript = piped_transcript(row.arguments, row.answers);
    fresh_file();
    VelkoOnTerminal velko(dir_.path(), row.arguments, Group::job, out_);
    ASSERT_TRUE(velko.started()) << row.name;
    for (const Answer& answer : row.answers) {
      EXPECT_TRUE(velko.shows(answer.context)) << row.name << ": " << velko.shown_since_mark();
      ASSERT_TRUE(velko.shows(answer.question)) << row.name << ": " << velko.shown_since_mark();
      velko.type(answer.typed);
      if (!answer.typed.empty()) {
        EXPECT_TRUE(velko.shows(answer.question + std::string(light_red) + answer.typed))
            << row.name << ": the typed keys were not echoed after the question: " << velko.shown_since_mark();
      }
      velko.mark();
      velko.type("\r");
    }
    EXPECT_TRUE(velko.shows(row.last_words)) << row.name << ": " << velko.shown_since_mark();
    expect_exit_code_zero(velko.ended());
    app::testing::expect_same_modes(velko.modes(), velko.found(), row.name);
    EXPECT_EQ(contents_of(out_), transcript) << row.name;
    EXPECT_EQ(static_cast<uint8_t>(contents_of(dir_.path() / "tune.sid").at(17)), row.default_tune) << row.name;
  }
}

// The answer on the command line: nothing is asked, so nothing reaches the terminal and its
// modes are never changed, as for any program whose output is redirected.
TEST_F(PromptsOnTerminal, ARunThatAsksNothingLeavesTheTerminalAlone) {
  const std::string transcript = piped_transcript({"tune.sid", "3"}, {});
  fresh_file();
  VelkoOnTerminal velko(dir_.path(), {"tune.sid", "3"}, Group::job, out_);
  ASSERT_TRUE(velko.started());
  expect_exit_code_zero(velko.ended());
  EXPECT_EQ(velko.shown_when_quiet(), "");
  app::testing::expect_same_modes(velko.modes(), velko.found(), "after the run");
  EXPECT_EQ(contents_of(out_), transcript);
  EXPECT_EQ(static_cast<uint8_t>(contents_of(dir_.path() / "tune.sid").at(17)), 3);
}

}  // namespace
}  // namespace prompts_on_terminal_test
