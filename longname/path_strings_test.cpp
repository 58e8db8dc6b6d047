/*
 * Checks the conversions between length-counted strings and zero-terminated text, upper-casing,
 * the closing backslash and the 8.3 test by calling each function directly, with no machine set
 * up. The inputs sit at the edges where a length or a character class changes the answer.
 */
#include "longname/path_strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace longname {
namespace path_strings_test {
namespace {

using runtime::LString;

TEST(FromZeroTerminated, KeepsTheFirst255Characters) {
  EXPECT_EQ(from_zero_terminated("").str(), "");
  EXPECT_EQ(from_zero_terminated("C:\\Long Name.sid").str(), "C:\\Long Name.sid");
  const std::string long_text(300, 'x');
  EXPECT_EQ(from_zero_terminated(long_text.c_str()).str(), std::string(255, 'x'));
}

TEST(ToZeroTerminated, CopiesTheCharactersAndAZero) {
  char destination[8];
  std::fill(std::begin(destination), std::end(destination), '#');
  to_zero_terminated(LString("abc"), destination);
  // Five bytes are compared by explicit count, since the zero would end an ordinary C string
  // comparison. The # at index 4 shows that "abc" wrote just its size plus one, four bytes.
  EXPECT_EQ(std::string(destination, 5), std::string("abc\0#", 5));
}

TEST(ToZeroTerminated, InPlaceMovesOverTheLengthByte) {
  // The 255-character text is the tight case: its characters move to offsets 0 to 254 and the zero
  // takes offset 255, the last character's old place. Afterwards s no longer holds a valid length
  // byte, so only start may be read.
  const std::vector<std::string> texts = {"", "a", "C:\\DIR\\My Tune.sid", std::string(255, 'z')};
  for (const auto& text : texts) {
    LString s(text);
    const char* start = to_zero_terminated(s);
    EXPECT_EQ(static_cast<const void*>(start), static_cast<const void*>(&s));
    EXPECT_EQ(std::string(start), text);
  }
}

TEST(UpperCase, TurnsOnlyAToZIntoCapitals) {
  EXPECT_EQ(upper_case("abc.Sid").str(), "ABC.SID");
  // The characters around a-z and the CP437 a-umlaut stay as they are.
  EXPECT_EQ(upper_case("`az{\x84~").str(), "`AZ{\x84~");
  EXPECT_EQ(upper_case("").str(), "");
}

TEST(WithTrailingBackslash, EndsThePathInOneBackslash) {
  const struct {
    std::string path, expected;
  } cases[] = {
      {"C:\\DIR", "C:\\DIR\\"},
      {"C:\\", "C:\\"},
      {"", "\\"},
      {"C:", "C:\\"},
      {std::string(254, 'd'), std::string(254, 'd') + "\\"},
      {std::string(255, 'd'), std::string(255, 'd')},  // no room left
  };
  for (const auto& c : cases) {
    EXPECT_EQ(with_trailing_backslash(LString(c.path)).str(), c.expected) << c.path;
  }
}

// The edges of 8.3 on each side: the lengths of both parts, the one dot, and the
// characters that short names hold.
TEST(IsShortName, TakesEightAndThreeOfTheCharactersShortNamesHold) {
  // "A.B.C" is split at its first dot; the rest, "B.C", fits three characters but fails because a
  // dot is not a short-name character.
  const struct {
    const char* name;
    bool short_name;
  } rows[] = {
      {"A", true},           {"TUNEFILE", true},      {"TUNEFILE1", false},   {"TUNE.DAT", true},
      {"TUNE.DATA", false},  {"TUNEFILE.DAT", true},  {"TUNEFILE2.DAT", false}, {"tune.sid", true},
      {".SID", false},       {"TUNE.", false},        {"A.B.C", false},       {"", false},
      {"MY TUNE", false},    {"TUNE+1", false},       {"~!#$%&'(", true},     {")-@^_`{}", true},
      {"\x80\xFF", true},    {"A*", false},           {"A?.SID", false},      {"A\"B", false},
  };
  for (const auto& row : rows) EXPECT_EQ(is_short_name(row.name), row.short_name) << row.name;
}

}  // namespace
}  // namespace path_strings_test
}  // namespace longname
