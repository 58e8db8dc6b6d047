#include "platform/names/cp437.h"

#include <gtest/gtest.h>

namespace platform::names::cp437 {
namespace cp437_test {
namespace {

TEST(Cp437, EveryCodeRoundTripsThroughItsGlyph) {
  for (int code = 1; code < 256; ++code) {
    const auto g = glyph(static_cast<uint8_t>(code));
    ASSERT_FALSE(g.empty()) << code;
    EXPECT_EQ(from_utf8(g), std::string(1, static_cast<char>(code))) << code;
  }
  // Code 0 has no picture and is shown as a blank, which reads back as the blank.
  EXPECT_EQ(glyph(0), " ");
  EXPECT_EQ(from_utf8(glyph(0)), " ");
}

TEST(Cp437, GlyphsStandAtTheirCodes) {
  std::string low;
  for (int code = 1; code < 32; ++code) low.push_back(static_cast<char>(code));
  EXPECT_EQ(to_utf8(low), "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");

  // The first and last code of every row of sixteen, so that a shifted row shows.
  const std::pair<uint8_t, std::string_view> rows[] = {
      {0x20, " "}, {0x41, "A"}, {0x7E, "~"}, {0x7F, "⌂"}, {0x80, "Ç"}, {0x8F, "Å"},
      {0x90, "É"}, {0x9F, "ƒ"}, {0xA0, "á"}, {0xAF, "»"}, {0xB0, "░"}, {0xBF, "┐"},
      {0xC0, "└"}, {0xCF, "╧"}, {0xD0, "╨"}, {0xDF, "▀"}, {0xE0, "α"}, {0xEF, "∩"},
      {0xF0, "≡"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const auto& [code, expected] : rows) EXPECT_EQ(glyph(code), expected) << int{code};
}

TEST(Cp437, FromUnicode) {
  const std::pair<char32_t, std::optional<uint8_t>> rows[] = {
      {U'\0', 0},           {U'\a', 7},          {U'\x1F', 31},       {U'\x7F', 127},
      {U'⌂', 127},          {U'☺', 1},           {U'é', 0x82},        {U'\u00A0', 0xFF},
      {U'€', std::nullopt}, {U'À', std::nullopt}, {U'\U0001F600', std::nullopt},
      {U'\uFFFF', std::nullopt},
  };
  for (const auto& [c, expected] : rows) {
    EXPECT_EQ(from_unicode(c), expected) << static_cast<uint32_t>(c);
  }
}

TEST(Cp437, FromUtf8) {
  const std::pair<std::string_view, std::optional<std::string>> rows[] = {
      {"", ""},
      {"Ölfaß ♪", "\x99lfa\xE1 \x0D"},
      {"a\tb", "a\tb"},
      {"a€b", std::nullopt},                 // no CP437 form
      {"\xC3", std::nullopt},                // sequence cut short
      {"\xC3(", std::nullopt},               // continuation byte missing
      {"\x80", std::nullopt},                // stray continuation byte
      {"\xC0\xAF", std::nullopt},            // overlong "/"
      {"\xED\xA0\x80", std::nullopt},        // surrogate
      {"\xF4\x90\x80\x80", std::nullopt},    // beyond U+10FFFF
      {"\xFF", std::nullopt},
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(from_utf8(text), expected) << text;
}

TEST(Cp437, NameFromUtf8TakesOnlyCodesThatOneCharacterGives) {
  const std::pair<std::string_view, std::optional<std::string>> rows[] = {
      {"Ölfaß.sid", "\x99lfa\xE1.sid"},
      {"⌂.sid", "\x7F.sid"},
      {"\u00A0", "\xFF"},
      {"\x7F.sid", std::nullopt},   // a raw DEL is not the picture of code 7Fh
      {"☺.sid", std::nullopt},       // the picture of code 01h, which no name holds
      {"\x01.sid", std::nullopt},
      {"a\tb", std::nullopt},
      {"Ölfaß ♪", std::nullopt},
      {"a€b", std::nullopt},
      {"\xFF\xFE", std::nullopt},
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(name_from_utf8(text), expected) << text;
}

// A host name that holds a character no long name holds would be read as a wildcard, a
// separator, a drive or a quote: such a name has no long name, with or without characters
// outside ASCII beside it. Every other printable ASCII character stands in long names.
TEST(Cp437, NameFromUtf8RefusesTheCharactersNoLongNameHolds) {
  for (const char refused : std::string_view("\\/:*?\"<>|")) {
    const std::string name = std::string("a") + refused + "b.sid";
    EXPECT_EQ(name_from_utf8(name), std::nullopt) << name;
    EXPECT_EQ(name_from_utf8("\u00E9" + name), std::nullopt) << "é" << name;
    EXPECT_EQ(name_from_utf8(std::string(1, refused)), std::nullopt) << refused;
  }
  const std::string_view allowed = " !#$%&'()+,-.;=@[]^_`{}~";
  EXPECT_EQ(name_from_utf8(allowed), std::string(allowed));
  EXPECT_EQ(name_from_utf8("\u00BF.sid"), "\xA8.sid") << "¿ is no question mark";
}

TEST(Cp437, FromUtf8LossyReplacesWhatHasNoForm) {
  const std::pair<std::string_view, std::string_view> rows[] = {
      {"Ölfaß", "\x99lfa\xE1"},
      {"a€b", "a?b"},
      {"\xF0\x9F\x98\x80!", "?!"},  // one mark for a four-byte character
      {"\xC3(", "?("},              // the byte after a broken sequence survives
      {"\xE2\x82", "??"},
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(from_utf8_lossy(text), expected) << text;
}

TEST(Cp437, ToUtf8ShowsControlCodesAsPictures) {
  EXPECT_EQ(to_utf8(std::string("A\0\x07\x1B\xFE", 5)), "A •←■");
}

// Every code in one text, printable stretches between the others, gives each code's glyph
// after what the output held.
TEST(Cp437, AppendUtf8AddsTheGlyphOfEveryCodeAfterWhatIsThere) {
  std::string text;
  std::string expected = "held";
  for (int code = 0; code < 256; ++code) {
    text.push_back(static_cast<char>(code));
    expected += glyph(static_cast<uint8_t>(code));
  }
  text += "plain end";
  expected += "plain end";
  std::string out = "held";
  append_utf8(out, text);
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace cp437_test
}  // namespace platform::names::cp437
