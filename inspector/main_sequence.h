// Velko's whole run as one straight pass: the console set-up, the banner, the PSID file's
// name from argument 1 or from the help screen's prompt, then the header report and the
// tune change; the colours every screen shares, and the one way out of the program.
#pragma once
#include <cstdint>
#include <string_view>

#include "runtime/console_access.h"
#include "runtime/lstring.h"
#include "runtime/records.h"

namespace runtime {
class Runtime;
}

namespace inspector {

// The text colours by role; the background is black for the whole run.
namespace colour {
constexpr uint8_t normal = 7;        // start, every exit, the help screen's command lines
constexpr uint8_t farewell = 9;      // the banner's title, the farewells, the success message
constexpr uint8_t credit = 10;       // the banner's credit line, the help screen's instructions
constexpr uint8_t web_site = 11;     // the banner's invitation to the web site
constexpr uint8_t alert = 12;        // the smiley, everything typed, the error messages
constexpr uint8_t value = 13;        // report values, the help screen's two headings
constexpr uint8_t prompt = 14;       // the prompts and the empty line above each
constexpr uint8_t text = 15;         // the help text, report labels
constexpr uint8_t web_address = 27;  // light cyan, blinking
}  // namespace colour

// What the steps of one run share: the runtime and console it runs on, the two names the
// user gave and the PSID file.
struct Session {
  Session(runtime::Runtime& runtime_, runtime::ConsoleAccess& console_)
      : runtime(runtime_), console(console_) {}

  runtime::Runtime& runtime;
  runtime::ConsoleAccess& console;
  runtime::LString sid_filename;
  runtime::LString tune_number;
  runtime::FileRecord psid_file;
};

// The three banner lines.
void ShowBanner(runtime::ConsoleAccess& console);
// The help screen and the file-name prompt; ends the program on an empty answer, otherwise
// stores it in sid_filename and shows a fresh banner.
void AskFileName(Session& session);
// Normal colour, then exit code 0.
[[noreturn]] void EndProgram(Session& session);
// The farewell of a user who cancelled, on its own line in light blue; then the end.
[[noreturn]] void say_goodbye(Session& session, std::string_view farewell);
// The error line of a run that went wrong, in light red, naming the file or the tune the
// user gave between double quotes; then the end.
[[noreturn]] void end_with_quoted(Session& session, std::string_view before, std::string_view quoted,
                                  std::string_view after);
// The run from the console set-up to its end.
[[noreturn]] void MainSequence(Session& session);

}  // namespace inspector
