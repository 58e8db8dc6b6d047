// The default-tune change: the new tune from argument 2 or a prompt, its conversion and
// range check, and the one byte written at offset 17. Every path ends the program.
#pragma once
#include <cstdint>
#include <string_view>

#include "inspector/main_sequence.h"
#include "inspector/psid_report.h"

namespace inspector {

// The number a text stands for: leading blanks, an optional sign, then decimal digits or
// "$" and hex digits, nothing else; 0 for every text that is not such a number.
int32_t TextToNumber(std::string_view text);
// The tune prompt; ends the program on an empty answer, otherwise stores it in tune_number.
void AskTuneNumber(Session& session);
[[noreturn]] void RejectTune(Session& session);
// Writes the byte, closes the file and says whether that worked.
[[noreturn]] void WriteDefaultTune(Session& session, uint8_t value);
// The whole change, from argument 2 to the end of the program.
[[noreturn]] void ChangeDefaultTune(Session& session, const ReportedTunes& tunes);

}  // namespace inspector
