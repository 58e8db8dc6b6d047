// The main sequence end to end, Velko run in process: the banner, the help screen and its
// prompt, where the file name comes from, and the farewell of an empty answer.
#include <gtest/gtest.h>

#include "testing/velko_run_fixture.h"

namespace app {
namespace main_sequence_run_test {
namespace {

class MainSequenceRun : public VelkoRun {
 protected:
  void expect_banner() const {
    EXPECT_EQ(row(0), "");
    EXPECT_EQ(row(1), "   \"Velko\" 2000 - by the Velko developers, free to use and share");
    EXPECT_EQ(row(2), "               Visit the Velko web site: https://velko.example.org");
    expect_colour(1, 0, 18, 9);
    expect_colour(1, 18, 64, 10);
    expect_colour(2, 0, 41, 11);
    expect_colour(2, 41, 66, 27);
  }
};

TEST_F(MainSequenceRun, NoArgumentsShowTheHelpScreenAndAnEmptyAnswerSaysBye) {
  run({}, "\r");
  expect_banner();
  const char* help[] = {
      "",
      " This little program displays detailed info on files with C64 SID music  (with",
      " PSID structure, the most popular one out there), and allows you to change the",
      " number of the default tune to be played. You will no longer need a hex-editor",
      " to do it. :) This release supports Windows long filenames!  But, technically,",
      " it's a DOS program,  so if you use Windoze's Explo(d/r)er to work with files,",
      " get a good, Norton Commander-like file manager, such as FAR (farmanager.com)",
      " or Windows Commander (ghisler.com),  or DOS  Navigator (ritlabs.com).",
      "  Velko can use command-line parameters: VELKO <sid_filename> {tune_number}",
      "  Examples: VELKO.EXE 5THAXIS.DAT 3, Velko C:\\SIDs\\Strider_Music.Sid",
      " \"Sid_filename\"  is  the name and extension of  the  SID file that you want to",
      " take a look at, and possibly change. \"Tune_number\" is the number of tune that",
      " you want to be the new default tune in the file  (giving it isn't  required).",
      " Now input the name of the SID  file you want  to view and/or change. Give its",
      " extension, too! You can use long filenames and paths. Type nothing to cancel.",
      "",
      " SID file to view/change:",
      " No editing? All right then - bye!",
      "",
  };
  for (int i = 0; i < static_cast<int>(std::size(help)); ++i) {
    EXPECT_EQ(row(3 + i), help[i]) << "row " << 3 + i;
  }
  const int about = row_of(" This little program");
  expect_colour(about, 0, 78, 15);
  const int smiley = row_of(" to do it. :)");
  expect_colour(smiley, 0, 11, 15);
  expect_colour(smiley, 11, 13, 12);
  expect_colour(smiley, 13, 78, 15);
  const int usage = row_of("  Velko can use command-line parameters");
  expect_colour(usage, 0, 41, 13);
  expect_colour(usage, 41, 75, 7);
  const int examples = row_of("  Examples:");
  expect_colour(examples, 0, 12, 13);
  expect_colour(examples, 12, 35, 7);
  expect_colour(examples, 35, 37, 13);
  expect_colour(examples, 37, 68, 7);
  expect_colour(row_of(" Now input the name"), 0, 78, 10);
  expect_colour(row_of(" SID file to view/change:"), 0, 26, 14);
  expect_colour(row_of(" No editing?"), 0, 34, 9);
  EXPECT_TRUE(std::filesystem::is_empty(root()));
}

// The help screen and its prompt are cleared away: below the banner the message is all.
TEST_F(MainSequenceRun, NameOfBlanksOnlyIsOpenedAfterAFreshBanner) {
  run({}, "   \r");
  expect_banner();
  const int message = row_of(" Oops, there was a disk error!");
  EXPECT_EQ(row(message), " Oops, there was a disk error! File \"   \" may not exist!");
  expect_colour(message, 0, 56, 12);
  for (int r = 3; r < platform::console::Screen::rows; ++r) {
    if (r != message) {
      EXPECT_EQ(row(r), "") << "row " << r;
    }
  }
}

// Whether the name is typed or given, the screen ends the same: one banner at the top, the
// report right below it, then the tune prompt and the farewell of an empty answer.
TEST_F(MainSequenceRun, ReportFollowsTheBannerForAnArgumentAndForATypedName) {
  write_file("tune.sid", psid_image());
  run({"tune.sid"}, "\r");
  expect_banner();
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(row_of(inspector::report_rows().front().label), 4);
  EXPECT_EQ(report_value(" SID file name: "), "tune.sid");
  const int prompt = row_of(tune_prompt);
  EXPECT_EQ(row(prompt + 1), " No changes? Well, so be it. Bye!");
  expect_colour(prompt + 1, 0, 33, 9);
  EXPECT_EQ(row(prompt + 2), "");
  const platform::console::Screen given = screen();

  run({}, "tune.sid\r\r");
  for (int r = 0; r < platform::console::Screen::rows; ++r) {
    EXPECT_EQ(screen().row_text(r), given.row_text(r)) << "row " << r;
    for (int c = 0; c < platform::console::Screen::columns; ++c) {
      EXPECT_EQ(attribute(r, c), given.at(r, c).attribute) << "row " << r << " column " << c;
    }
  }
}

}  // namespace
}  // namespace main_sequence_run_test
}  // namespace app
