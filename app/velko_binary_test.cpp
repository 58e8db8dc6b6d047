// The built binary as a user runs it: arguments, answers piped in, plain output when
// standard output is not a terminal, and exit code 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "inspector/velko_run_fixture.h"

namespace {

namespace fs = std::filesystem;
using inspector::Bytes;

struct Outcome {
  int exit_code = -1;
  std::string output;
};

class VelkoBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velko_binary_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    write("demo.sid", inspector::psid_image());
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& name, const Bytes& bytes) {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  uint8_t default_tune_byte(const std::string& name) const {
    return static_cast<uint8_t>(read(dir_ / name).at(17));
  }

  // Runs the binary in the test's directory with the input from a file and the output
  // into one, so that neither is a terminal.
  Outcome run(const std::vector<std::string>& arguments, const std::string& input) {
    write("input.txt", Bytes(input.begin(), input.end()));
    const fs::path output = dir_ / "output.txt";
    std::vector<char*> argv;
    std::string binary = VELKO_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> words = arguments;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      const int in = open((dir_ / "input.txt").c_str(), O_RDONLY);
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || chdir(dir_.c_str()) != 0) _exit(127);
      execv(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome;
    outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.output = read(output);
    fs::remove(output);
    fs::remove(dir_ / "input.txt");
    return outcome;
  }

  fs::path dir_;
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

}  // namespace
