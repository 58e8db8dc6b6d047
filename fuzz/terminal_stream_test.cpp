#include "fuzz/terminal_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace fuzz {
namespace terminal_stream_test {
namespace {

TEST(FirstForeignControl, PassesTheDevicesOwnSequencesAndTheFourScreenControls) {
  const std::string stream =
      "\x1b[0;37;40m\x1b[2J\x1b[H text\r\n\x07\x08"
      "\x1b[0;96;40;5m\xe2\x86\x90\xc2\xa0 \x1b[A\x1b[80G \x1b[80G\b \b";
  EXPECT_EQ(first_foreign_control(stream), std::nullopt);
}

TEST(FirstForeignControl, FindsEveryOtherControl) {
  struct Case {
    std::string stream;
    size_t at;
  };
  const Case cases[] = {
      {"ab\x1b[31m", 2},              // a sequence the device never writes
      {"\x1b[0;37;48m", 0},           // a background beyond the eight
      {"\x1b[0;37;40;6m", 0},         // blink of another kind
      {"\x1b[0;37;40", 0},            // cut short
      {"a\x1b", 1},
      {"x\t", 1},
      {std::string("a\0b", 3), 1},
      {"\x7f", 0},
      {"ok\xc2\x9b", 2},              // C1 control sequence introducer
      {"\xe2\x86", 0},                // a glyph cut short
      {"\xc0\x80", 0},                // an overlong form
      {"\xed\xa0\x80", 0},            // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(first_foreign_control(c.stream), c.at) << c.stream;
}

TEST(TerminalCapture, GivesWhatWasWrittenAndStartsAgainEmpty) {
  TerminalCapture capture;
  ASSERT_EQ(::write(capture.fd(), "first", 5), 5);
  EXPECT_EQ(capture.take(), "first");
  ASSERT_EQ(::write(capture.fd(), "2", 1), 1);
  EXPECT_EQ(capture.take(), "2");
}

}  // namespace
}  // namespace terminal_stream_test
}  // namespace fuzz
