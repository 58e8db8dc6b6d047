// The new default tune: where it comes from, how its text becomes a number, which numbers
// are taken, and the one-byte write with its success or failure message.
#include "inspector/tune_change.h"

#include <array>
#include <optional>

#include "runtime/runtime.h"

namespace inspector {
namespace {

constexpr uint32_t largest_positive = 2147483647u;
constexpr uint32_t largest_negative = 2147483648u;  // the magnitude of -2147483648

std::optional<uint8_t> hex_digit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  return std::nullopt;
}

// The 32 bits of one or more hex digits; nullopt when a digit would push a set bit out.
std::optional<uint32_t> hex_bits(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint32_t bits = 0;
  for (char c : digits) {
    const std::optional<uint8_t> digit = hex_digit(c);
    if (!digit || (bits >> 28) != 0) return std::nullopt;
    bits = bits << 4 | *digit;
  }
  return bits;
}

// The value of one or more decimal digits, when it is at most the limit; leading zeros do
// not count towards it.
std::optional<uint32_t> decimal_value(std::string_view digits, uint32_t limit) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

// The byte could not be written: the file is too short to hold it, or the write or the
// close failed. Such a run never says that the tune was changed.
[[noreturn]] void tune_not_written(Session& session) {
  end_with_quoted(session, " Oops, the new default tune could not be written to file ",
                  session.sid_filename.view(), "!");
}

// A write past the end would grow the file with zeros, so the size is asked just before:
// the file may be too short from the start, or cut short by another program while the
// prompt waited.
bool write_byte(Session& session, uint8_t value) {
  runtime::Runtime& runtime = session.runtime;
  const std::array<uint8_t, 1> byte{value};
  const int32_t size = runtime.FileSize(session.psid_file);
  if (runtime.io_result() != 0 || size <= static_cast<int32_t>(default_tune_offset)) return false;
  runtime.Seek(session.psid_file, default_tune_offset);
  if (runtime.io_result() != 0) return false;
  runtime.BlockWrite(session.psid_file, byte, 1);
  return runtime.io_result() == 0;
}

bool close_file(Session& session) {
  session.runtime.CloseFile(session.psid_file);
  return session.runtime.io_result() == 0;
}

}  // namespace

int32_t TextToNumber(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  text.remove_prefix(start);
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  const std::optional<uint32_t> magnitude =
      !text.empty() && text.front() == '$'
          ? hex_bits(text.substr(1))
          : decimal_value(text, negative ? largest_negative : largest_positive);
  if (!magnitude) return 0;
  // Hex digits give the 32 bits of a signed number; the sign then negates it, modulo 2^32.
  return static_cast<int32_t>(negative ? 0u - *magnitude : *magnitude);
}

void AskTuneNumber(Session& session) {
  runtime::ConsoleAccess& console = session.console;
  console.text_colour(colour::prompt);
  console.end_line();
  console.write(" Number of new default tune to set (type nothing to cancel): ");
  console.text_colour(colour::alert);
  session.tune_number = console.read_line();
  if (session.tune_number.empty()) say_goodbye(session, " No changes? Well, so be it. Bye!");
}

void RejectTune(Session& session) {
  end_with_quoted(session, " Hey, c'mon, ", session.tune_number.view(), " is a wrong tune number!");
}

void WriteDefaultTune(Session& session, uint8_t value) {
  const bool written = write_byte(session, value);
  const bool closed = close_file(session);
  if (!written || !closed) tune_not_written(session);
  runtime::ConsoleAccess& console = session.console;
  console.text_colour(colour::farewell);
  console.write(" Default tune was changed to #");
  console.write(session.tune_number);
  console.write("! I'm sure it will sound better! ");
  console.text_colour(colour::alert);
  console.write(":)");
  console.end_line();
  EndProgram(session);
}

void ChangeDefaultTune(Session& session, const ReportedTunes& tunes) {
  session.tune_number = session.runtime.ArgString(2);
  if (session.tune_number.empty()) AskTuneNumber(session);
  const int32_t value = TextToNumber(session.tune_number);
  if (value < 1 || value > tunes.number_of_tunes) RejectTune(session);
  WriteDefaultTune(session, static_cast<uint8_t>(value));
}

}  // namespace inspector
