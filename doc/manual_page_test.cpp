// The manual page as man shows it: its head and sections as manual pages lay them out,
// groff renders it and mandoc lints it without a word, every line that a user may copy
// comes out in ASCII exactly as it must be typed, and the examples that change a file, run
// as copied through the shell, do what the page says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testing/file_contents.h"
#include "testing/run_command.h"
#include "testing/temporary_directory.h"

namespace manual_page_test {
namespace {

namespace fs = std::filesystem;

const std::string page = std::string(VELKO_SOURCE_DIR) + "/doc/velko.1";

class ManualPage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!app::testing::installed("groff")) GTEST_SKIP() << "groff is not installed (apt-get install groff-base)";
  }

  // The page as a UTF-8 terminal shows it, without the overstriking of bold and underlined
  // text, each line without its indentation.
  static std::vector<std::string> rendered_lines() {
    const app::testing::CommandResult groff = app::testing::run_command({"groff", "-man", "-Tutf8", "-P-cbu", page});
    EXPECT_EQ(groff.status, 0);
    std::vector<std::string> lines;
    std::istringstream in(groff.output);
    for (std::string line; std::getline(in, line);) {
      line.erase(0, line.find_first_not_of(' '));
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
    return lines;
  }
};

std::vector<std::string> source_lines() {
  std::ifstream in(page);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The date as YYYY-MM-DD, the form that man-pages uses and mandoc reads (a month and a
// year it cannot); the source field carries the version, which is the build's.
TEST(ManualPageSource, HeadCarriesAnIsoDateAndTheVersion) {
  const std::vector<std::string> lines = source_lines();
  const auto head = std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with(".TH "); });
  ASSERT_NE(head, lines.end());
  std::smatch fields;
  ASSERT_TRUE(std::regex_match(*head, fields, std::regex(R"re(\.TH VELKO 1 (\S+|"[^"]*") "([^"]*)" "User Commands")re"))) << *head;
  EXPECT_TRUE(std::regex_match(fields[1].str(), std::regex(R"(20\d\d-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01]))"))) << fields[1];
  EXPECT_EQ(fields[2].str(), "velko " VELKO_VERSION);
}

// The sections that manual pages share stand in the order readers look for them in; the
// page's own sections (its arguments, its file names) may stand between them.
TEST(ManualPageSource, SectionsStandInTheUsualOrderEndingWithSeeAlso) {
  const std::vector<std::string> usual = {
      "NAME", "SYNOPSIS", "CONFIGURATION", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "RETURN VALUE", "ERRORS",
      "ENVIRONMENT", "FILES", "ATTRIBUTES", "VERSIONS", "STANDARDS", "HISTORY", "NOTES", "CAVEATS", "BUGS",
      "EXAMPLES", "AUTHORS", "REPORTING BUGS", "COPYRIGHT", "SEE ALSO"};
  std::vector<std::string> sections;
  for (const std::string& line : source_lines()) {
    if (line.starts_with(".SH ")) sections.push_back(line.substr(4));
  }
  ASSERT_FALSE(sections.empty());
  EXPECT_EQ(sections.front(), "NAME");
  EXPECT_EQ(sections.back(), "SEE ALSO");
  size_t next = 0;
  for (const std::string& section : sections) {
    const size_t at = static_cast<size_t>(std::find(usual.begin(), usual.end(), section) - usual.begin());
    if (at == usual.size()) continue;
    EXPECT_GE(at, next) << section << " stands after " << usual[next - 1];
    next = at + 1;
  }
  for (const char* needed : {"SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "COPYRIGHT"}) {
    EXPECT_TRUE(std::find(sections.begin(), sections.end(), needed) != sections.end()) << "no " << needed;
  }
}

// mandoc warns of what man-db's groff passes over: a date it cannot read, a macro out of
// place, a source line too long to review.
TEST(ManualPageSource, MandocFindsNothingToReport) {
  if (!app::testing::installed("mandoc")) GTEST_SKIP() << "mandoc is not installed (apt-get install mandoc)";
  const app::testing::CommandResult lint = app::testing::run_command({"mandoc", "-Tlint", page}, true);
  EXPECT_EQ(lint.status, 0);
  EXPECT_EQ(lint.output, "");
}

TEST_F(ManualPage, RendersWithoutWarnings) {
  const app::testing::CommandResult groff = app::testing::run_command({"groff", "-man", "-Tutf8", "-ww", "-z", page}, true);
  EXPECT_EQ(groff.status, 0);
  EXPECT_EQ(groff.output, "");
}

// groff turns a plain quote, apostrophe or dash into a typographic one on some systems; a
// user who copies that gets a command that fails, so every character must be ASCII.
TEST_F(ManualPage, EveryCommandLineCopiesAsTyped) {
  const std::vector<std::string> lines = rendered_lines();
  for (const std::string& line : lines) {
    for (const char c : line) EXPECT_EQ(static_cast<unsigned char>(c) & 0x80, 0) << "not ASCII: " << line;
  }
  const std::vector<std::string> commands = {
      "velko [sid_filename [tune_number]]",
      "velko --help",
      "velko --version",
      "velko samples/demo.sid",
      "velko \"my tune.sid\" 3",
      "velko tune.sid '$0A'",
      "printf 'tune.sid\\n2\\n' | velko > transcript.txt",
      "NO_COLOR=1 velko tune.sid",
      "velko ./--help",
  };
  for (const std::string& command : commands) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), command), lines.end()) << "no line: " << command;
  }
}

// A scratch directory with the sample under a name of the test's choice, a tune count of
// twelve so that every example's tune fits, and a directory in which `velko` is the built
// binary, to put first on PATH.
class ManualPageExample : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(root_.path() / "bin");
    fs::create_symlink(VELKO_BINARY, root_.path() / "bin/velko");
  }

  void write_sample(const std::string& name) const {
    std::string bytes = app::testing::file_contents(std::string(VELKO_SOURCE_DIR) + "/samples/demo.sid");
    ASSERT_GT(bytes.size(), 17u);
    bytes[15] = 12;
    std::ofstream(root_.path() / name, std::ios::binary) << bytes;
  }
  // Runs a command line through the shell in the scratch directory, as a user would paste
  // it; a prompt that the line does not answer reads the end of input.
  void run_as_pasted(const std::string& line) const {
    const app::testing::CommandResult shell = app::testing::run_command(
        {"sh", "-c", "cd \"$1\" && PATH=\"$1/bin:$PATH\" && eval \"$2\" </dev/null", "sh", root_.path().native(), line});
    EXPECT_EQ(shell.status, 0) << line;
  }
  int default_tune(const std::string& name) const {
    std::ifstream in(root_.path() / name, std::ios::binary);
    in.seekg(17);
    return in.get();
  }
  std::string file_text(const std::string& name) const {
    return app::testing::file_contents(root_.path() / name);
  }

  const app::testing::TemporaryDirectory root_;
};

TEST_F(ManualPageExample, TheExamplesThatChangeATuneDoWhatThePageSays) {
  const struct {
    std::string line, file;
    int tune;
  } examples[] = {
      {"velko \"my tune.sid\" 3", "my tune.sid", 3},
      {"velko tune.sid '$0A'", "tune.sid", 10},
      {"printf 'tune.sid\\n2\\n' | velko > transcript.txt", "tune.sid", 2},
  };
  for (const auto& example : examples) {
    write_sample(example.file);
    run_as_pasted(example.line);
    EXPECT_EQ(default_tune(example.file), example.tune) << example.line;
  }
  EXPECT_NE(file_text("transcript.txt").find(" Default tune was changed to #2!"), std::string::npos);
}

}  // namespace
}  // namespace manual_page_test
