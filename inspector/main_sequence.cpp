// Velko's run from the console set-up to the hand-over to the report, and its one exit.
#include "inspector/main_sequence.h"

#include <string_view>

#include "inspector/psid_report.h"
#include "inspector/tune_change.h"
#include "runtime/runtime.h"

namespace inspector {
namespace {

// One piece of the help screen: a colour, a text and whether the line ends after it.
struct HelpRow {
  // Set before the row's text is written, and it stays in force until the next row sets its own.
  uint8_t colour;
  std::string_view text;
  // False keeps the cursor where the text stopped, so the next row carries on along the same
  // screen line.
  bool ends_line;
};

// Rows print in array order, and a new row starts wherever the colour changes: " to do it. ", ":)"
// and " This release supports..." make one screen line out of three rows. The last row leaves its
// line open, so the answer is typed right after the prompt.
constexpr HelpRow help_screen[] = {
    {colour::text, "", true},
    {colour::text, " This little program displays detailed info on files with C64 SID music  (with", true},
    {colour::text, " PSID structure, the most popular one out there), and allows you to change the", true},
    {colour::text, " number of the default tune to be played. You will no longer need a hex-editor", true},
    {colour::text, " to do it. ", false},
    {colour::alert, ":)", false},
    {colour::text, " This release supports Windows long filenames!  But, technically,", true},
    {colour::text, " it's a DOS program,  so if you use Windoze's Explo(d/r)er to work with files,", true},
    {colour::text, " get a good, Norton Commander-like file manager, such as FAR (farmanager.com)", true},
    {colour::text, " or Windows Commander (ghisler.com),  or DOS  Navigator (ritlabs.com).", true},
    {colour::value, "  Velko can use command-line parameters: ", false},
    {colour::normal, "VELKO <sid_filename> {tune_number}", true},
    {colour::value, "  Examples: ", false},
    {colour::normal, "VELKO.EXE 5THAXIS.DAT 3", false},
    {colour::value, ", ", false},
    {colour::normal, "Velko C:\\SIDs\\Strider_Music.Sid", true},
    {colour::text, " \"Sid_filename\"  is  the name and extension of  the  SID file that you want to", true},
    {colour::text, " take a look at, and possibly change. \"Tune_number\" is the number of tune that", true},
    {colour::text, " you want to be the new default tune in the file  (giving it isn't  required).", true},
    {colour::credit, " Now input the name of the SID  file you want  to view and/or change. Give its", true},
    {colour::credit, " extension, too! You can use long filenames and paths. Type nothing to cancel.", true},
    {colour::prompt, "", true},
    {colour::prompt, " SID file to view/change: ", false},
};

}  // namespace

// Leaves the blinking web address colour set, so whatever is written next has to choose its own
// colour first.
void ShowBanner(runtime::ConsoleAccess& console) {
  console.text_colour(colour::farewell);
  // Both callers have just cleared the screen, so this leaves an empty line above the title.
  console.end_line();
  console.write("   \"Velko\" 2000 - ");
  console.text_colour(colour::credit);
  console.write("by the Velko developers, free to use and share");
  console.end_line();
  console.text_colour(colour::web_site);
  console.write("               Visit the Velko web site: ");
  console.text_colour(colour::web_address);
  console.write("https://velko.example.org");
  console.end_line();
}

// Returns only with a name that is not empty; MainSequence relies on this when it goes straight on
// to open the file.
void AskFileName(Session& session) {
  runtime::ConsoleAccess& console = session.console;
  for (const HelpRow& row : help_screen) {
    console.text_colour(row.colour);
    console.write(row.text);
    if (row.ends_line) console.end_line();
  }
  // Switched before the read, so that the typed name stands out from the yellow prompt.
  console.text_colour(colour::alert);
  session.sid_filename = console.read_line();
  console.text_colour(colour::normal);
  // say_goodbye does not return, so the clear and the second banner happen only when a name was
  // given.
  if (session.sid_filename.empty()) say_goodbye(session, " No editing? All right then - bye!");
  console.clear_screen();
  ShowBanner(console);
}

// The colour goes back to normal before the halt, because nothing after Halt can restore it.
void EndProgram(Session& session) {
  session.console.text_colour(colour::normal);
  session.runtime.Halt(0);
}

void say_goodbye(Session& session, std::string_view farewell) {
  session.console.text_colour(colour::farewell);
  session.console.write(farewell);
  session.console.end_line();
  EndProgram(session);
}

// The quotes are added here but no spaces, so the callers' pieces bring their own: " Now hold on!
// File ", TUNE.SID and " doesn't seem to be a PSID file!" give File "TUNE.SID" doesn't seem to be
// a PSID file!
void end_with_quoted(Session& session, std::string_view before, std::string_view quoted,
                     std::string_view after) {
  runtime::ConsoleAccess& console = session.console;
  console.text_colour(colour::alert);
  console.write(before);
  console.write_char('"');
  console.write(quoted);
  console.write_char('"');
  console.write(after);
  console.end_line();
  EndProgram(session);
}

void MainSequence(Session& session) {
  runtime::ConsoleAccess& console = session.console;
  console.break_check(false);
  // Has to be set before OpenPsidFile opens the file that the tune change later rewrites.
  session.runtime.file_mode = 2;
  console.text_colour(colour::normal);
  console.background(0);
  console.clear_screen();
  ShowBanner(console);
  session.sid_filename = session.runtime.ArgString(1);
  // With a name on the command line the help screen is skipped and the first banner stays.
  if (session.sid_filename.empty()) AskFileName(session);
  // Comes back only with the file open and its identifier matched, which the report's reads depend
  // on.
  OpenPsidFile(session);
  const ReportedTunes tunes = ShowHeaderReport(session);
  // Must end the program itself: this function is declared as never returning and has nothing
  // after this call.
  ChangeDefaultTune(session, tunes);
}

}  // namespace inspector
