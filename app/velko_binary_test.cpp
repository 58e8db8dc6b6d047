// The built binary as a user runs it: arguments, answers piped in, plain output when
// standard output is not a terminal, and exit code 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/running_velko.h"
#include "testing/temporary_directory.h"

namespace velko_binary_test {
namespace {

namespace fs = std::filesystem;
using app::testing::colour_terminal;
using app::testing::Outcome;
using app::testing::RunningVelko;
using app::testing::start_velko;
using app::testing::tune_prompt;
using app::testing::Variables;
using inspector::Bytes;

class VelkoBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    write("demo.sid", inspector::psid_image());
  }

  void write(const std::string& name, const Bytes& bytes) {
    app::testing::write_file(dir_.path() / name, bytes);
  }
  std::string read(const fs::path& path) const {
    return app::testing::file_contents(path);
  }
  uint8_t default_tune_byte(const std::string& name) const {
    return static_cast<uint8_t>(read(dir_.path() / name).at(17));
  }

  // Runs the binary in the test's directory with the input from a file and the output
  // into one, so that neither is a terminal, whatever the environment says: by default a
  // colour terminal's. The descriptors in `closed` are closed instead, as a shell's `<&-`
  // or `>&-` leaves them; `in_child` does the rest of the child's set-up.
  Outcome run(const std::vector<std::string>& arguments, const std::string& input,
              const std::vector<int>& closed = {}, const Variables& variables = colour_terminal(),
              const std::function<void()>& in_child = {}) {
    write("input.txt", Bytes(input.begin(), input.end()));
    const fs::path output = dir_.path() / "output.txt";
    const pid_t child = start_velko(dir_.path(), arguments, [&] {
      const int in = open((dir_.path() / "input.txt").c_str(), O_RDONLY);
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(127);
      close(in);
      close(out);
      for (const int fd : closed) close(fd);
      if (in_child) in_child();
    }, variables);
    const std::optional<int> status = app::testing::wait_for(child);
    Outcome outcome;
    outcome.exit_code = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    outcome.output = read(output);
    fs::remove(output);
    fs::remove(dir_.path() / "input.txt");
    return outcome;
  }

  const app::testing::TemporaryDirectory dir_;
};

void expect_lines(const std::string& output, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) EXPECT_NE(output.find(line + "\n"), std::string::npos) << line;
  EXPECT_EQ(output.find('\x1b'), std::string::npos) << "escape sequence in plain output";
}

TEST_F(VelkoBinary, ArgumentsReportAndChangeTheFile) {
  const Outcome outcome = run({"demo.sid", "2"}, "");
  EXPECT_EQ(outcome.exit_code, 0);
  expect_lines(outcome.output, {
                                   "   \"Velko\" 2000 - by the Velko developers, free to use and share",
                                   " SID file name: demo.sid",
                                   " Number of tunes: 5",
                                   " Current default tune: 1",
                                   " Default tune was changed to #2! I'm sure it will sound better! :)",
                               });
  EXPECT_EQ(default_tune_byte("demo.sid"), 2);
}

TEST_F(VelkoBinary, AnswersCanBePipedIn) {
  const Outcome outcome = run({}, "demo.sid\n3\n");
  EXPECT_EQ(outcome.exit_code, 0);
  expect_lines(outcome.output, {
                                   " SID file to view/change: demo.sid",
                                   " Number of new default tune to set (type nothing to cancel): 3",
                                   " Default tune was changed to #3! I'm sure it will sound better! :)",
                               });
  EXPECT_EQ(default_tune_byte("demo.sid"), 3);
}

TEST_F(VelkoBinary, EndOfInputCancels) {
  const Outcome outcome = run({}, "");
  EXPECT_EQ(outcome.exit_code, 0);
  expect_lines(outcome.output, {" SID file to view/change: ", " No editing? All right then - bye!"});
}

TEST_F(VelkoBinary, QuotedLongNameIsOneArgument) {
  write("my tune.sid", inspector::psid_image());
  const Outcome outcome = run({"my tune.sid", "4"}, "");
  EXPECT_EQ(outcome.exit_code, 0);
  expect_lines(outcome.output, {" SID file name: my tune.sid",
                                " Default tune was changed to #4! I'm sure it will sound better! :)"});
  EXPECT_EQ(default_tune_byte("my tune.sid"), 4);
}

TEST_F(VelkoBinary, ErrorsStillEndWithExitCodeZero) {
  const Outcome outcome = run({"nothing.sid"}, "");
  EXPECT_EQ(outcome.exit_code, 0);
  expect_lines(outcome.output, {" Oops, there was a disk error! File \"nothing.sid\" may not exist!"});
}

// Plain output is the descriptor's fact: what the variables ask of a terminal changes
// nothing in a file, and a run needs no home directory.
TEST_F(VelkoBinary, OutputIntoAFileIsTheSameWhateverTheVariablesSay) {
  const std::string plain = run({"demo.sid"}, "\n").output;
  expect_lines(plain, {" SID file name: demo.sid", " No changes? Well, so be it. Bye!"});
  const Variables others[] = {
      {{"TERM", "dumb"}},           {{"TERM", std::nullopt}}, {{"NO_COLOR", "1"}},
      {{"HOME", "/nonexistent"}}, {{"HOME", std::nullopt}},
  };
  for (const Variables& variables : others) {
    SCOPED_TRACE(variables.front().name + " " + variables.front().value.value_or("unset"));
    const Outcome outcome = run({"demo.sid"}, "\n", {}, variables);
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.output, plain);
  }
}

// A standard descriptor that the shell closed is never given to the PSID file: the report
// is not written over its header, and its bytes are not read as typed keys.
TEST_F(VelkoBinary, ClosedStandardDescriptorsNeverBecomeTheFile) {
  const std::vector<std::vector<int>> closings = {{1}, {0}, {2}, {0, 1, 2}};
  const Bytes original = inspector::psid_image();
  for (const std::vector<int>& closed : closings) {
    for (const bool with_tune : {false, true}) {
      write("demo.sid", original);
      std::vector<std::string> arguments{"demo.sid"};
      if (with_tune) arguments.push_back("2");
      const Outcome outcome = run(arguments, "", closed);
      SCOPED_TRACE(testing::Message() << "closed " << closed.front() << (closed.size() > 1 ? " and more" : "")
                                      << (with_tune ? ", tune given" : ""));
      EXPECT_EQ(outcome.exit_code, 0);
      Bytes expected = original;
      if (with_tune) expected[17] = 2;
      const std::string now = read(dir_.path() / "demo.sid");
      EXPECT_EQ(Bytes(now.begin(), now.end()), expected);
      // Where the report can be seen, nothing of the file came in as an answer.
      if (closed.size() == 1 && closed.front() != 1) {
        expect_lines(outcome.output, {with_tune ? " Default tune was changed to #2! I'm sure it will sound better! :)"
                                                : " No changes? Well, so be it. Bye!"});
      }
    }
  }
}

// Started in a directory that was removed, Velko has no directory for a relative name:
// the name is not taken to mean the same path below the root.
TEST_F(VelkoBinary, RelativeNameInARemovedDirectoryReachesNoOtherFile) {
  const fs::path gone = dir_.path() / "gone";
  fs::create_directory(gone);
  write("a", inspector::psid_image());  // a short name, so that the message fits one line
  const std::string from_root = dir_.path().relative_path() / "a";
  const Outcome outcome = run({from_root, "3"}, "", {}, colour_terminal(), [&] {
    if (chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0) _exit(127);
  });
  EXPECT_EQ(outcome.exit_code, 0);
  expect_lines(outcome.output, {" Oops, there was a disk error! File \"" + from_root + "\" may not exist!"});
  const std::string now = read(dir_.path() / "a");
  EXPECT_EQ(Bytes(now.begin(), now.end()), inspector::psid_image());
}

// While one run holds the file open, a second run is refused and changes nothing; once
// the first has ended, by its own end or by being killed, the file is free again.
TEST_F(VelkoBinary, SecondRunOnAnOpenFileIsRefused) {
  RunningVelko first(dir_.path(), {"demo.sid"});
  ASSERT_TRUE(first.wait_for(tune_prompt));
  const Outcome second = run({"demo.sid", "2"}, "");
  EXPECT_EQ(second.exit_code, 0);
  expect_lines(second.output, {" Oops, there was a disk error! File \"demo.sid\" may not exist!"});
  EXPECT_EQ(default_tune_byte("demo.sid"), 1);
  first.type("3\n");
  expect_lines(first.finish().output, {" Default tune was changed to #3! I'm sure it will sound better! :)"});
  EXPECT_EQ(default_tune_byte("demo.sid"), 3);

  RunningVelko killed(dir_.path(), {"demo.sid"});
  ASSERT_TRUE(killed.wait_for(tune_prompt));
  killed.kill_it();
  killed.finish();
  expect_lines(run({"demo.sid", "4"}, "").output, {" Default tune was changed to #4! I'm sure it will sound better! :)"});
  EXPECT_EQ(default_tune_byte("demo.sid"), 4);
}

// A file cut short while the prompt waits is not grown with zeros to hold the byte.
TEST_F(VelkoBinary, FileShortenedWhileThePromptWaitsIsNotWritten) {
  RunningVelko running(dir_.path(), {"demo.sid"});
  ASSERT_TRUE(running.wait_for(tune_prompt));
  fs::resize_file(dir_.path() / "demo.sid", 10);
  running.type("2\n");
  const Outcome outcome = running.finish();
  EXPECT_EQ(outcome.exit_code, 0);
  expect_lines(outcome.output, {" Oops, the new default tune could not be written to file \"demo.sid\"!"});
  const Bytes original = inspector::psid_image();
  const std::string now = read(dir_.path() / "demo.sid");
  EXPECT_EQ(Bytes(now.begin(), now.end()), Bytes(original.begin(), original.begin() + 10));
}

// --help and --version are answered before any machine starts: no banner, no clear, no
// file touched, even one of that name. Given with the tune, or as ./--help, the name is the
// program's as any other.
TEST_F(VelkoBinary, HelpAndVersionAnswerBeforeTheProgramStarts) {
  write("--help", inspector::psid_image());
  write("--version", inspector::psid_image());
  const std::pair<const char*, const char*> options[] = {
      {"--help", "Usage: velko [sid_filename [tune_number]]\n"},
      {"--version", "velko " VELKO_VERSION "\n"},
  };
  for (const auto& [option, start] : options) {
    SCOPED_TRACE(option);
    const Outcome outcome = run({option}, "demo.sid\n2\n");
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.output.rfind(start, 0), 0u) << outcome.output;
    EXPECT_EQ(outcome.output.find("Velko\" 2000"), std::string::npos);
    EXPECT_EQ(outcome.output.find('\x1b'), std::string::npos);
    EXPECT_EQ(default_tune_byte(option), 1);
    EXPECT_EQ(default_tune_byte("demo.sid"), 1);
  }
  const std::string help = run({"--help"}, "").output;
  for (const char* part : {"sid_filename", "tune_number", "velko \"my tune.sid\" 3", "./--help", "man velko"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  expect_lines(run({"./--help", "2"}, "").output,
               {" SID file name: ./--help", " Default tune was changed to #2! I'm sure it will sound better! :)"});
  EXPECT_EQ(default_tune_byte("--help"), 2);
  expect_lines(run({"--version", "3"}, "").output, {" Default tune was changed to #3! I'm sure it will sound better! :)"});
  EXPECT_EQ(default_tune_byte("--version"), 3);
}

}  // namespace
}  // namespace velko_binary_test
