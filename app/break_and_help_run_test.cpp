// Velko run in process: the break check stays off at both prompts, so Ctrl-C there ends
// nothing, and every line of the help screen is drawn in the colours of its pieces.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program.h"
#include "platform/console/console.h"
#include "platform/pc/machine.h"
#include "testing/test_machine.h"
#include "testing/velko_run_fixture.h"

namespace app {
namespace break_and_help_run_test {
namespace {

// The in-memory console, noting at each line it reads whether the break check is on.
class BreakWatchingConsole : public platform::console::Console {
 public:
  explicit BreakWatchingConsole(std::string keys) : console_(Console::in_memory(std::move(keys))) {}

  void set_text_colour(uint8_t colour) override { console_->set_text_colour(colour); }
  void set_background(uint8_t colour) override { console_->set_background(colour); }
  void clear_screen() override { console_->clear_screen(); }
  void write(std::string_view cp437_text) override { console_->write(cp437_text); }
  void end_line() override { console_->end_line(); }
  std::string read_line() override {
    break_check_at_reads.push_back(console_->break_check());
    return console_->read_line();
  }
  void set_break_check(bool on) override { console_->set_break_check(on); }
  bool break_check() const override { return console_->break_check(); }
  uint32_t lines_read() const override { return console_->lines_read(); }
  const platform::console::Screen& screen() const override { return console_->screen(); }

  std::vector<bool> break_check_at_reads;

 private:
  std::unique_ptr<Console> console_;
};

// Key code 3 is Ctrl-C: typed at both prompts, it neither ends the run nor joins the line.
TEST(BreakCheck, IsOffAtBothPromptsSoCtrlCEndsNothing) {
  platform::TestMachine drive;
  const Bytes image = psid_image();
  drive.write_file("tune.sid", std::string(image.begin(), image.end()));
  BreakWatchingConsole console("\x03tune.sid\x03\r\x03" "2\x03\r");
  platform::pc::Machine machine(drive.config(), console);
  EXPECT_EQ(run_velko(machine), 0);
  EXPECT_EQ(console.break_check_at_reads, (std::vector<bool>{false, false}));
  EXPECT_FALSE(console.break_check());
  EXPECT_EQ(static_cast<uint8_t>(drive.read_file("tune.sid").at(17)), 2);
}

struct Piece {
  uint8_t colour;
  std::string_view text;
};

class HelpScreenRun : public VelkoRun {};

// Each line of the help screen as pieces of one colour each, the prompt last.
TEST_F(HelpScreenRun, EveryLineHasTheColoursOfItsPieces) {
  const std::vector<std::vector<Piece>> lines = {
      {{15, " This little program displays detailed info on files with C64 SID music  (with"}},
      {{15, " PSID structure, the most popular one out there), and allows you to change the"}},
      {{15, " number of the default tune to be played. You will no longer need a hex-editor"}},
      {{15, " to do it. "}, {12, ":)"}, {15, " This release supports Windows long filenames!  But, technically,"}},
      {{15, " it's a DOS program,  so if you use Windoze's Explo(d/r)er to work with files,"}},
      {{15, " get a good, Norton Commander-like file manager, such as FAR (farmanager.com)"}},
      {{15, " or Windows Commander (ghisler.com),  or DOS  Navigator (ritlabs.com)."}},
      {{13, "  Velko can use command-line parameters: "}, {7, "VELKO <sid_filename> {tune_number}"}},
      {{13, "  Examples: "}, {7, "VELKO.EXE 5THAXIS.DAT 3"}, {13, ", "}, {7, "Velko C:\\SIDs\\Strider_Music.Sid"}},
      {{15, " \"Sid_filename\"  is  the name and extension of  the  SID file that you want to"}},
      {{15, " take a look at, and possibly change. \"Tune_number\" is the number of tune that"}},
      {{15, " you want to be the new default tune in the file  (giving it isn't  required)."}},
      {{10, " Now input the name of the SID  file you want  to view and/or change. Give its"}},
      {{10, " extension, too! You can use long filenames and paths. Type nothing to cancel."}},
      {{14, " SID file to view/change: "}},
  };
  run({}, "\r");
  int above = -1;
  for (const std::vector<Piece>& pieces : lines) {
    SCOPED_TRACE(std::string(pieces.front().text));
    const int r = row_of(pieces.front().text, above);
    if (r < 0) continue;
    above = r;
    std::string text;
    for (const Piece& piece : pieces) {
      const int from = static_cast<int>(text.size());
      text += piece.text;
      expect_colour(r, from, static_cast<int>(text.size()), piece.colour);
    }
    EXPECT_EQ(screen().row_text(r).substr(0, text.size()), text);
  }
}

}  // namespace
}  // namespace break_and_help_run_test
}  // namespace app
