#include "platform/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// The keys that the bytes give; a pause after them is silence on the line.
std::string keys_of(std::string_view bytes, bool pause_after = true) {
  KeyDecoder decoder;
  std::string keys;
  for (const char byte : bytes) {
    if (const auto key = decoder.push(static_cast<uint8_t>(byte))) keys.push_back(static_cast<char>(*key));
  }
  if (pause_after) {
    if (const auto key = decoder.silence()) keys.push_back(static_cast<char>(*key));
  }
  return keys;
}

TEST(KeyDecoder, Utf8CharactersBecomeTheirCodePage437Keys) {
  struct Row {
    const char* bytes;
    std::string keys;
  };
  const Row rows[] = {
      {"plain ascii", "plain ascii"},
      {"é", "\x82"},
      {"Straße ½", "Stra\xE1" "e \xAB"},
      {"▓█", "\xB2\xDB"},
      {"\u00A0", "\xFF"},
      {"€", ""},                // no code page 437 form: refused
      {"\U0001F600x", "x"},     // four bytes, no form
      {"♪☺⌂", ""},              // pictures of control codes never act as keys
      {"\xC3x", "x"},           // a sequence broken off
      {"\x82x", "x"},           // a stray continuation byte
      {"\xC0\xA9", ""},         // an overlong form of ")"
      {"\xED\xA0\x80", ""},     // a surrogate
  };
  for (const auto& row : rows) EXPECT_EQ(keys_of(row.bytes), row.keys) << row.bytes;
}

TEST(KeyDecoder, ControlKeysAndBackspace) {
  EXPECT_EQ(keys_of("a\x7f\x08\r\n\x03"), "a\x08\x08\r\n\x03");  // DEL is Backspace
}

TEST(KeyDecoder, CursorFunctionAndAltKeysAreIgnored) {
  struct Row {
    const char* name;
    std::string bytes, keys;
  };
  const Row rows[] = {
      {"cursor keys", "a\x1b[Ab\x1b[D\x1b[1;5C", "ab"},
      {"home, end, delete, page up", "\x1b[H\x1b[F\x1b[3~\x1b[5~x", "x"},
      {"application cursor keys and F1", "\x1bOA\x1bOPy", "y"},
      {"F12 and a modified key", "\x1b[24~\x1b[15;2~z", "z"},
      {"the Linux console's F1", "\x1b[[Aq", "q"},
      {"alt keys", "\x1b" "a\x1b" "bc", "c"},
  };
  for (const auto& row : rows) EXPECT_EQ(keys_of(row.bytes), row.keys) << row.name;
}

TEST(KeyDecoder, EscFollowedBySilenceIsTheEscKey) {
  EXPECT_EQ(keys_of("ab\x1b"), "ab\x1b");
  EXPECT_EQ(keys_of("ab\x1b", false), "ab");  // still waiting for what may follow

  KeyDecoder decoder;
  EXPECT_FALSE(decoder.push(0x1b));
  EXPECT_TRUE(decoder.after_escape());
  EXPECT_EQ(decoder.silence(), 0x1b);
  EXPECT_FALSE(decoder.after_escape());
  EXPECT_EQ(decoder.push('k'), 'k');

  // A sequence cut short by silence is dropped, and what follows is typed.
  EXPECT_EQ(keys_of("\x1b[1;"), "");
  EXPECT_EQ(keys_of("\x1b[1\x7f"), "\x08");  // a byte that belongs to no sequence counts
}

}  // namespace
}  // namespace platform
