// TextToNumber over arbitrary texts, against a second reading of the same rules made with
// the standard library's own number parser: leading blanks, an optional sign, then decimal
// digits within 32 signed bits or "$" and up to 32 bits of hex digits; 0 for anything else.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/finding.h"
#include "inspector/tune_change.h"

namespace {

bool all_of_digits(std::string_view text, bool hex) {
  for (char c : text) {
    const bool digit = (c >= '0' && c <= '9') ||
                       (hex && ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')));
    if (!digit) return false;
  }
  return !text.empty();
}

template <typename Number>
bool parse(std::string_view text, int base, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size();
}

int32_t expected_number(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  text.remove_prefix(start);
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  if (text.starts_with('$')) {
    text.remove_prefix(1);
    uint32_t bits = 0;
    if (!all_of_digits(text, true) || !parse(text, 16, bits)) return 0;
    return static_cast<int32_t>(negative ? 0u - bits : bits);
  }
  // The sign goes back in front, so that the parser judges the range of the signed value.
  int32_t value = 0;
  if (!all_of_digits(text, false) || !parse((negative ? "-" : "") + std::string(text), 10, value)) return 0;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::expect(inspector::TextToNumber(text) == expected_number(text), "TextToNumber differs");
  return 0;
}
