// The built binary on a real terminal: tmux runs it at 80x25 and types as a person does,
// and the screen is read back with its colours to check what that person sees.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "inspector/report_lines.h"
#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/run_command.h"
#include "testing/temporary_directory.h"

namespace terminal_test {
namespace {

namespace fs = std::filesystem;

using app::testing::CommandResult;
using app::testing::run_command;

// One cell of the terminal's screen as a person sees it: the glyph and its colours, the
// sixteen text colours numbered as the PC numbers them (9 light blue ... 15 white).
struct Cell {
  std::string glyph;
  int colour = -1;      // -1: the terminal's default
  int background = -1;  // -1: the terminal's default
  bool blinking = false;
};
using Row = std::vector<Cell>;

// ANSI numbers red 1, green 2, blue 4; the PC blue 1, green 2, red 4.
int pc_colour(int ansi) { return (ansi & 2) | (ansi & 1) << 2 | (ansi & 4) >> 2; }

struct Rendition {
  int colour = -1, background = -1;
  bool blinking = false;

  void apply(const std::vector<int>& parameters) {
    for (size_t i = 0; i < parameters.size(); ++i) {
      const int p = parameters[i];
      if (p == 0) *this = {};
      if (p == 5) blinking = true;
      if (p == 25) blinking = false;
      if (p >= 30 && p <= 37) colour = pc_colour(p - 30);
      if (p >= 90 && p <= 97) colour = pc_colour(p - 90) + 8;
      if (p == 39) colour = -1;
      if (p >= 40 && p <= 47) background = pc_colour(p - 40);
      if (p == 49) background = -1;
      if (p == 38 || p == 48) i += (i + 1 < parameters.size() && parameters[i + 1] == 5) ? 2u : 4u;
    }
  }
};

std::vector<int> sgr_parameters(std::string_view text) {
  std::vector<int> parameters{0};
  for (char c : text) {
    if (c == ';' || c == ':') {
      parameters.push_back(0);
    } else {
      parameters.back() = parameters.back() * 10 + (c - '0');
    }
  }
  return parameters;
}

// The output of capture-pane -e: lines of UTF-8 text with colour changes in between.
std::vector<Row> parse_screen(std::string_view capture) {
  std::vector<Row> rows(1);
  Rendition rendition;
  for (size_t i = 0; i < capture.size();) {
    const auto byte = static_cast<unsigned char>(capture[i]);
    if (byte == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      const size_t end = capture.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", i + 2);
      if (end == std::string_view::npos) break;
      if (capture[end] == 'm') rendition.apply(sgr_parameters(capture.substr(i + 2, end - i - 2)));
      i = end + 1;
    } else if (byte == '\n') {
      rows.emplace_back();
      ++i;
    } else {
      size_t length = 1;
      while (i + length < capture.size() && (static_cast<unsigned char>(capture[i + length]) & 0xC0) == 0x80) ++length;
      rows.back().push_back({std::string(capture.substr(i, length)), rendition.colour, rendition.background,
                             rendition.blinking});
      i += length;
    }
  }
  return rows;
}

std::string text_of(const Row& row) {
  std::string text;
  for (const Cell& cell : row) text += cell.glyph;
  return text;
}

constexpr int white = 15, light_magenta = 13, light_red = 12, light_blue = 9, yellow = 14, black = 0;

class RealTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!app::testing::installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    socket_ = "velko-terminal-test-" + std::to_string(::getpid());
    const inspector::Bytes image = inspector::psid_image();
    app::testing::write_file(dir_.path() / "tune.sid", image);
  }
  // The server leaves its socket behind when it is killed.
  void TearDown() override {
    if (socket_.empty()) return;
    tmux({"kill-server"});
    if (!socket_path_.empty()) fs::remove(socket_path_);
  }

  CommandResult tmux(std::vector<std::string> words) {
    words.insert(words.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
    return run_command(words);
  }

  // Velko with no arguments in a window of 80x25 that stays on the screen when it ends;
  // the shell around it keeps its exit code in a file. The server hands on the variables
  // of the shell that runs the tests, so the program gets those of a colour terminal.
  void start_velko() {
    std::string command = "env -u NO_COLOR TERM=xterm-256color '";
    command += VELKO_BINARY;
    command += "'; echo $? > exit_code";
    ASSERT_EQ(tmux({"start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";", "new-session", "-d", "-x",
                    "80", "-y", "25", "-c", dir_.path().string(), command})
                  .status,
              0);
    socket_path_ = tmux({"display-message", "-p", "#{socket_path}"}).output;
    if (!socket_path_.empty() && socket_path_.back() == '\n') socket_path_.pop_back();
  }

  void type(const std::string& text) { EXPECT_EQ(tmux({"send-keys", "-l", text}).status, 0); }
  void press(const std::string& key) { EXPECT_EQ(tmux({"send-keys", key}).status, 0); }

  std::string plain_screen() { return tmux({"capture-pane", "-p"}).output; }
  std::vector<Row> coloured_screen() { return parse_screen(tmux({"capture-pane", "-e", "-p"}).output); }

  // Polls the screen until the condition holds, for at most ten seconds.
  bool wait_until(const std::function<bool(const std::string&)>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition(plain_screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the screen never got there:\n" << plain_screen();
    return false;
  }
  // The screen line that holds the text ends with it, the line editor's cursor after it.
  // The capture leaves out the blanks at the end of a line, so they are not looked for.
  bool wait_for_line_ending(std::string_view line_start, std::string_view end) {
    line_start = line_start.substr(0, line_start.find_last_not_of(' ') + 1);
    return wait_until([&](const std::string& screen) {
      const size_t start = screen.find(line_start);
      if (start == std::string::npos) return false;
      std::string line = screen.substr(start, screen.find('\n', start) - start);
      line.erase(line.find_last_not_of(' ') + 1);
      return line.ends_with(end);
    });
  }
  std::optional<int> exit_code() {
    std::ifstream in(dir_.path() / "exit_code");
    int code = -1;
    if (in >> code) return code;
    return std::nullopt;
  }

  uint8_t default_tune_byte() const {
    const std::string bytes = app::testing::file_contents(dir_.path() / "tune.sid");
    return bytes.size() > 17 ? static_cast<uint8_t>(bytes[17]) : 0;
  }

  const app::testing::TemporaryDirectory dir_;
  std::string socket_;
  std::string socket_path_;
};

// The row's text without its trailing blanks, and where that text ends.
std::string trimmed(const Row& row) {
  std::string text = text_of(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
size_t text_end(const Row& row) { return trimmed(row).size(); }

// The row that starts with the text, when the screen has one.
const Row* row_starting(const std::vector<Row>& screen, std::string_view text) {
  for (const Row& row : screen) {
    if (text_of(row).starts_with(text)) return &row;
  }
  return nullptr;
}

// Every cell of the columns [from, to) has this text colour on black, not blinking; the
// first cell that differs is reported.
void expect_colour(const Row& row, size_t from, size_t to, int colour) {
  ASSERT_LE(to, row.size()) << text_of(row);
  for (size_t c = from; c < to; ++c) {
    const Cell& cell = row[c];
    if (cell.colour == colour && cell.background == black && !cell.blinking) continue;
    ADD_FAILURE() << "column " << c << " of \"" << trimmed(row) << "\" has colour " << cell.colour << " on "
                  << cell.background << (cell.blinking ? ", blinking" : "") << "; expected " << colour << " on black";
    return;
  }
}

TEST_F(RealTerminal, TypedNameAndTuneWithCorrectionsChangeTheFileInTheColoursOfTheirRoles) {
  constexpr std::string_view name_prompt = " SID file to view/change: ";
  constexpr std::string_view tune_prompt = " Number of new default tune to set (type nothing to cancel): ";
  ASSERT_NO_FATAL_FAILURE(start_velko());
  ASSERT_TRUE(wait_for_line_ending(name_prompt, "view/change:"));
  type("tune.sidx");
  ASSERT_TRUE(wait_for_line_ending(name_prompt, "tune.sidx"));
  press("BSpace");
  ASSERT_TRUE(wait_for_line_ending(name_prompt, "tune.sid"));
  {
    const std::vector<Row> screen = coloured_screen();
    const Row* prompt = row_starting(screen, name_prompt);
    ASSERT_NE(prompt, nullptr);
    expect_colour(*prompt, 0, name_prompt.size(), yellow);
    expect_colour(*prompt, name_prompt.size(), text_end(*prompt), light_red);
  }
  press("Enter");

  ASSERT_TRUE(wait_for_line_ending(tune_prompt, "cancel):"));
  type("12");
  ASSERT_TRUE(wait_for_line_ending(tune_prompt, ": 12"));
  press("Escape");
  ASSERT_TRUE(wait_for_line_ending(tune_prompt, "cancel):"));
  type("3");
  ASSERT_TRUE(wait_for_line_ending(tune_prompt, ": 3"));
  press("Enter");
  ASSERT_TRUE(wait_until([this](const std::string&) { return exit_code().has_value(); }));
  EXPECT_EQ(exit_code(), 0);

  const std::vector<Row> screen = coloured_screen();
  EXPECT_EQ(row_starting(screen, " This little program"), nullptr) << "the help screen was cleared";
  for (const inspector::ReportRow& report_row : inspector::report_rows()) {
    const std::string_view label = report_row.label;
    const Row* line = row_starting(screen, label);
    ASSERT_NE(line, nullptr) << label;
    expect_colour(*line, 0, label.size(), white);
    expect_colour(*line, label.size(), text_end(*line), light_magenta);
  }
  EXPECT_EQ(trimmed(*row_starting(screen, " SID file name: ")), " SID file name: tune.sid");
  EXPECT_EQ(trimmed(*row_starting(screen, " Current default tune: ")), " Current default tune: 1");

  const Row* answer = row_starting(screen, tune_prompt);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(text_end(*answer), tune_prompt.size() + 1) << "the Esc cleared the 12: " << text_of(*answer);
  expect_colour(*answer, 0, tune_prompt.size(), yellow);
  expect_colour(*answer, tune_prompt.size(), tune_prompt.size() + 1, light_red);

  constexpr std::string_view success = " Default tune was changed to #3! I'm sure it will sound better! ";
  const Row* done = row_starting(screen, success);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(text_of(*done).substr(success.size(), 2), ":)");
  expect_colour(*done, 0, success.size(), light_blue);
  expect_colour(*done, success.size(), success.size() + 2, light_red);
  EXPECT_EQ(default_tune_byte(), 3);
}

}  // namespace
}  // namespace terminal_test
