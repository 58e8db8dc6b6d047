#include "platform/names/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::names {
namespace utf8_decoder_test {
namespace {

// The characters that the bytes give, with a "#" for each byte given up as malformed and
// one for each byte of a sequence still open at the end.
std::u32string decoded(std::string_view bytes) {
  Utf8Decoder decoder;
  std::u32string out;
  for (const char byte : bytes) {
    const Utf8Decoder::Step step = decoder.push(static_cast<uint8_t>(byte));
    out.append(step.malformed, U'#');
    if (step.character) out.push_back(*step.character);
  }
  out.append(decoder.open(), U'#');
  return out;
}

TEST(Utf8Decoder, GivesCharactersAndCountsEveryMalformedByte) {
  const std::pair<std::string_view, std::u32string_view> rows[] = {
      {"a\x7F", U"a\x7F"},
      {"é€\U0001F600", U"é€\U0001F600"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"\x80\xBFz", U"##z"},               // stray continuation bytes
      {"\xF8\xFFz", U"##z"},               // bytes that lead nothing
      {"\xE2\x82z", U"##z"},               // broken off; the byte after it starts afresh
      {"\xE2\xC3\xA9", U"#é"},             // broken off by the lead of the next character
      {"\xC0\xAF", U"##"},                 // overlong "/"
      {"\xE0\x80\xAF", U"###"},            // overlong in three bytes
      {"\xED\xA0\x80", U"###"},            // surrogate
      {"\xF4\x90\x80\x80", U"####"},       // beyond U+10FFFF
      {"\xF0\x9F\x98", U"###"},            // still open at the end
  };
  for (const auto& [bytes, expected] : rows) EXPECT_EQ(decoded(bytes), expected) << bytes;
}

}  // namespace
}  // namespace utf8_decoder_test
}  // namespace platform::names
