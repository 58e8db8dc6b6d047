// Code page 437, the machine's character set, and UTF-8, the host's: the glyph of every
// one of the 256 codes (the pictures of codes 1-31 and 127 included) and the way back.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::names::cp437 {

// The UTF-8 glyph of a code; code 0 is shown as a blank.
std::string_view glyph(uint8_t code);
// The code whose glyph is this character, if any. Codes 0-31 and 127 are given back as
// themselves for the ASCII control characters, so a host name or key holding them maps.
std::optional<uint8_t> from_unicode(char32_t c);
// A whole CP437 text as UTF-8 glyphs.
std::string to_utf8(std::string_view text);
// The same glyphs added to the end of out, for output that gathers many texts.
void append_utf8(std::string& out, std::string_view text);
// A whole UTF-8 text as CP437; nullopt when a character has no CP437 form or the UTF-8 is
// malformed.
std::optional<std::string> from_utf8(std::string_view text);
// True for a code that a long name may hold: none below 20h, and none of \ / : * ? " < > |,
// which DOS reads as a separator, a drive, a wildcard, a quote or a redirection.
bool is_long_name_code(char code);
// A host name in code page 437 when each of its characters has exactly one code that a DOS
// name may hold: nullopt where from_utf8 gives none, for a code below 20h (a raw control
// character and its picture would give the same name), for a raw DEL, since code 7Fh
// stands for the picture ⌂ alone, and for the other codes that no long name holds, which
// DOS would read as something other than the host's character.
std::optional<std::string> name_from_utf8(std::string_view text);
// A whole UTF-8 text as CP437 with "?" for each character that has no CP437 form and for
// each byte of a malformed sequence: for texts that must arrive whole, such as arguments.
std::string from_utf8_lossy(std::string_view text);

}  // namespace platform::names::cp437
