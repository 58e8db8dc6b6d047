// The program's console operations, each one call of the PC's console.
#include "runtime/console_access.h"

#include "platform/console/console.h"

namespace runtime {

// Holds for what is written afterwards; characters already on the screen keep their attribute.
void ConsoleAccess::text_colour(uint8_t colour) { console_.set_text_colour(colour); }

void ConsoleAccess::background(uint8_t colour) { console_.set_background(colour); }

// The cleared cells take the colours in force at this moment, so a caller sets those first.
void ConsoleAccess::clear_screen() { console_.clear_screen(); }

void ConsoleAccess::write(std::string_view text) { console_.write(text); }

// The view has an explicit length of 1, so a '\0' is written as a character and not taken as the
// end of an empty text.
void ConsoleAccess::write_char(char c) { console_.write(std::string_view(&c, 1)); }

void ConsoleAccess::end_line() { console_.end_line(); }

LString ConsoleAccess::read_line() { return LString(console_.read_line()); }

void ConsoleAccess::break_check(bool on) { console_.set_break_check(on); }

}  // namespace runtime
