// The runtime's own command-line arguments on a table of command tails.
#include <string>
#include <vector>

#include "platform/machine/program_segment.h"
#include "testing/runtime_fixture.h"

namespace runtime {
namespace short_arguments_test {
namespace {

class ShortArguments : public RuntimeFixture {
 protected:
  // Lays the tail out as DOS does: length byte at 80h, characters from 81h, then a carriage return
  // the length leaves out. " a  b " gives 6 at 80h, text up to 86h and the return at 87h. Beyond
  // 126 characters it would run past the prefix's last byte, FFh.
  void set_tail(const std::string& tail) {
    const platform::machine::FarPtr at{platform::machine::psp_segment, 0x80};
    machine.memory().write8(at, static_cast<uint8_t>(tail.size()));
    for (size_t i = 0; i < tail.size(); ++i) {
      machine.memory().write8(at + static_cast<uint16_t>(1 + i), static_cast<uint8_t>(tail[i]));
    }
    machine.memory().write8(at + static_cast<uint16_t>(1 + tail.size()), '\r');
  }
};

TEST_F(ShortArguments, WordsAreRunsOfCharactersAbove20h) {
  struct Case {
    std::string tail;
    std::vector<std::string> arguments;
  };
  // Quotes do not group words, so a quoted long name splits at its space. The literal after \x01
  // is separate because c would otherwise be read as another hex digit.
  const std::vector<Case> cases = {
      {"", {}},
      {"   ", {}},
      {" a  b ", {"a", "b"}},
      {" \"long name.sid\" 3", {"\"long", "name.sid\"", "3"}},
      {"\"\"", {"\"\""}},
      {"a\tb\x01" "c", {"a", "b", "c"}},
      {" \x82t\xE9 x", {"\x82t\xE9", "x"}},  // characters above 7Fh are ordinary
  };
  for (const Case& c : cases) {
    set_tail(c.tail);
    ASSERT_EQ(rt.ArgCount(), c.arguments.size()) << c.tail;
    for (size_t i = 0; i < c.arguments.size(); ++i) {
      EXPECT_EQ(rt.ArgString(static_cast<int16_t>(i + 1)).str(), c.arguments[i]) << c.tail;
    }
    // One past the last word and a negative number both give an empty string, not an error.
    EXPECT_EQ(rt.ArgString(static_cast<int16_t>(c.arguments.size() + 1)).str(), "") << c.tail;
    EXPECT_EQ(rt.ArgString(-1).str(), "") << c.tail;
  }
}

TEST_F(ShortArguments, ArgumentZeroIsTheProgramPath) {
  EXPECT_EQ(rt.ArgString(0).str(), "C:\\VELKO.EXE");
}

TEST_F(ShortArguments, ArgumentZeroIsEmptyBeforeDos3) {
  // Only AL is looked at, not the carry flag, so this code reads as major version 2.
  fail_next(0x3000, 0x0002);  // the version call answers AL = 2
  EXPECT_EQ(rt.ArgString(0).str(), "");
}

TEST_F(ShortArguments, ArgumentZeroIsCutTo255Characters) {
  // 303 characters in all, so the drive, colon, backslash and 252 of the P's remain.
  const std::string path = "C:\\" + std::string(300, 'P');
  platform::machine::write_program_prefix(machine.memory(), "", path);
  EXPECT_EQ(rt.ArgString(0).str(), path.substr(0, 255));
}

}  // namespace
}  // namespace short_arguments_test
}  // namespace runtime
