#include "platform/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::keys {
namespace key_decoder_test {
namespace {

// The keys that the bytes give; a pause after them is silence on the line.
std::string keys_of(std::string_view bytes, bool pause_after = true) {
  KeyDecoder decoder;
  std::string keys;
  const auto take_all = [&] {
    while (const auto key = decoder.take()) keys.push_back(static_cast<char>(*key));
  };
  for (const char byte : bytes) {
    decoder.push(static_cast<uint8_t>(byte));
    take_all();
  }
  if (pause_after) {
    decoder.silence();
    take_all();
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
  };
  for (const auto& row : rows) EXPECT_EQ(keys_of(row.bytes), row.keys) << row.bytes;
}

// What the code page cannot hold is typed all the same, as a "?" that no name and no
// number can hold, so that the line is refused where it stood instead of naming another.
TEST(KeyDecoder, CharactersWithoutAKeyAndMalformedBytesAreEachAQuestionMark) {
  struct Row {
    const char* name;
    std::string bytes, keys;
  };
  const Row rows[] = {
      {"no code page 437 form", "t\xC3\xB8.sid", "t?.sid"},
      {"four bytes, no form", "\U0001F600x", "?x"},
      {"pictures of control codes and of DEL are no control keys", "♪☺⌂", "???"},
      {"bytes that lead nothing", "\xff\xfe" "3", "??3"},
      {"a stray continuation byte", "\x82x", "?x"},
      {"an overlong form of \")\"", "\xC0\xA9", "??"},
      {"a surrogate", "\xED\xA0\x80", "???"},
      {"a sequence broken off by the next character", "\xC3x", "?x"},
      {"a sequence broken off by Enter", "\xE2\x82\r", "??\r"},
      {"a sequence broken off by Backspace", "\xC3\x7f", "?\x08"},
      {"a sequence broken off by Esc", "\xC3\x1b" "a", "?\x1b" "a"},
  };
  for (const auto& row : rows) EXPECT_EQ(keys_of(row.bytes), row.keys) << row.name;
}

TEST(KeyDecoder, ControlKeysAndBackspace) {
  EXPECT_EQ(keys_of("a\x7f\x08\r\n\x03"), "a\x08\x08\r\n\x03");  // DEL is Backspace
}

TEST(KeyDecoder, CursorAndFunctionKeysAreIgnored) {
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
      {"a second ESC may begin a sequence", "\x1b\x1b[Ar", "\x1br"},
  };
  for (const auto& row : rows) EXPECT_EQ(keys_of(row.bytes), row.keys) << row.name;
}

// A fast typist, a paste or a terminal multiplexer sends Esc and the next key in one piece.
TEST(KeyDecoder, AnEscThatBeginsNoSequenceIsEscAndTheNextKeyIsThatKey) {
  struct Row {
    const char* name;
    std::string bytes, keys;
  };
  const Row rows[] = {
      {"a digit", "12\x1b" "3", "12\x1b" "3"},
      {"letters, as Alt keys send them", "\x1b" "a\x1b" "bc", "\x1b" "a\x1b" "bc"},
      {"Enter", "\x1b\r", "\x1b\r"},
      {"Backspace", "\x1b\x7f", "\x1b\x08"},
      {"a character of two bytes", "\x1b\xC3\xA9", "\x1b\x82"},
      {"Esc", "\x1b\x1b", "\x1b\x1b"},
  };
  for (const auto& row : rows) EXPECT_EQ(keys_of(row.bytes), row.keys) << row.name;
}

TEST(KeyDecoder, EscFollowedBySilenceIsTheEscKey) {
  EXPECT_EQ(keys_of("ab\x1b"), "ab\x1b");
  EXPECT_EQ(keys_of("ab\x1b", false), "ab");  // still waiting for what may follow

  KeyDecoder decoder;
  decoder.push(0x1b);
  EXPECT_EQ(decoder.take(), std::nullopt);
  EXPECT_TRUE(decoder.after_escape());
  decoder.silence();
  EXPECT_EQ(decoder.take(), 0x1b);
  EXPECT_FALSE(decoder.after_escape());
  decoder.push('k');
  EXPECT_EQ(decoder.take(), 'k');

  // A sequence cut short by silence is dropped, and what follows is typed.
  EXPECT_EQ(keys_of("\x1b[1;"), "");
  EXPECT_EQ(keys_of("\x1b[1\x7f"), "\x08");  // a byte that belongs to no sequence counts
}

}  // namespace
}  // namespace key_decoder_test
}  // namespace platform::keys
