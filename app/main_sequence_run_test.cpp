// The main sequence end to end, Velko run in process: the banner, the help screen and its
// prompt, where the file name comes from, and the farewell of an empty answer.
#include <gtest/gtest.h>

#include "app/velko_run_fixture.h"

namespace app {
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
  expect_colour(4, 0, 78, 15);
  expect_colour(7, 0, 11, 15);
  expect_colour(7, 11, 13, 12);  // the smiley
  expect_colour(7, 13, 78, 15);
  expect_colour(11, 0, 41, 13);
  expect_colour(11, 41, 75, 7);
  expect_colour(12, 0, 12, 13);
  expect_colour(12, 12, 35, 7);
  expect_colour(12, 35, 37, 13);
  expect_colour(12, 37, 68, 7);
  expect_colour(16, 0, 78, 10);
  expect_colour(19, 0, 26, 14);
  expect_colour(20, 0, 34, 9);
  EXPECT_TRUE(std::filesystem::is_empty(root()));
}

TEST_F(MainSequenceRun, NameOfBlanksOnlyIsOpenedAfterAFreshBanner) {
  run({}, "   \r");
  expect_banner();
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(row(4), " Oops, there was a disk error! File \"   \" may not exist!");
  expect_colour(4, 0, 56, 12);
  for (int r = 5; r < platform::Screen::rows; ++r) EXPECT_EQ(row(r), "") << "row " << r;
}

// Whether the name is typed or given, the screen ends the same: one banner at the top and
// the report right below it.
TEST_F(MainSequenceRun, ReportFollowsTheBannerForAnArgumentAndForATypedName) {
  write_file("tune.sid", psid_image());
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "argument");
    if (typed) {
      run({}, "tune.sid\r\r");
    } else {
      run({"tune.sid"}, "\r");
    }
    expect_banner();
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), " SID file name: tune.sid");
    EXPECT_EQ(row(17), " Current default tune: 1");
    EXPECT_EQ(row(19), " Number of new default tune to set (type nothing to cancel):");
    EXPECT_EQ(row(20), " No changes? Well, so be it. Bye!");
    expect_colour(20, 0, 33, 9);
    EXPECT_EQ(row(21), "");
  }
}

}  // namespace
}  // namespace app
