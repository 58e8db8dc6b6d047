#include "longname/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/program_segment.h"
#include "testing/layer_fixture.h"

namespace longname {
namespace arguments_test {
namespace {

using platform::InterruptFaultKind;

struct ArgumentsTest : ::testing::Test {
  // The prefix as a command interpreter leaves it for this tail and program path.
  void start_with(std::string_view tail, std::string_view program_path = "C:\\VELKO.EXE") {
    platform::machine::write_program_prefix(t.test.memory(), tail, program_path);
  }
  std::vector<std::string> arguments() {
    std::vector<std::string> found;
    for (int16_t n = 1; n <= t.runtime.ArgCount(); ++n) found.push_back(t.runtime.ArgString(n).str());
    return found;
  }

  LayerOnMachine t;
};

TEST_F(ArgumentsTest, QuotedPartsHoldBlanksAndQuotesAreNeverPartOfAnArgument) {
  const struct {
    const char* tail;
    std::vector<std::string> arguments;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {" a  b ", {"a", "b"}},
      {" \"long name.sid\" 3", {"long name.sid", "3"}},
      {"ab\"c d\"e", {"abc de"}},
      {"\"a b", {"a b"}},
      {"\"\"", {}},
      {"\" \"", {" "}},
      {"\"\" x", {" x"}},
      {"\"\"x y\"\"", {"x y"}},
      {"\"a\"\"b\"", {"ab"}},
      {"\"a\"b cd", {"ab", "cd"}},
      {"ab\"", {"ab"}},
      {"x ab\"", {"x", "ab"}},
      {"a \"", {"a"}},
      {"a\tb", {"a\tb"}},
      {"\ta b", {"\ta", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("tail `") + c.tail + "`");
    start_with(c.tail);
    EXPECT_EQ(t.runtime.ArgCount(), c.arguments.size());
    EXPECT_EQ(arguments(), c.arguments);
    // No argument behind the last one.
    EXPECT_EQ(t.runtime.ArgString(static_cast<int16_t>(c.arguments.size() + 1)).str(), "");
  }
}

TEST_F(ArgumentsTest, MissingAndNegativeArgumentsAreEmpty) {
  start_with(" \"my tune.sid\" 3");
  for (const int16_t n : {int16_t{-1}, int16_t{-32768}, int16_t{3}, int16_t{127}, int16_t{32767}}) {
    EXPECT_EQ(t.runtime.ArgString(n).str(), "") << n;
    EXPECT_EQ(t.layer.arguments.arg_start(n), 0) << n;
  }
  EXPECT_EQ(t.layer.arguments.arg_start(0), 0);
}

TEST_F(ArgumentsTest, ArgStartLeavesTheQuotesOpenWhereTheTextBegins) {
  t.layer.arguments.quote_chars.set('\'');
  start_with(" x '\"ab");
  EXPECT_EQ(t.layer.arguments.arg_start(2), 6);
  EXPECT_EQ(t.layer.arguments.open_quotes.str(), "'\"");
  // Either quote character works, each closing only its own level.
  start_with("'a\"b' \"c'd\"");
  EXPECT_EQ(arguments(), (std::vector<std::string>{"ab", "cd"}));
  // Two levels of different quotes close innermost first; the outermost ends the quoted part.
  start_with("'\"a b\"' c");
  EXPECT_EQ(arguments(), (std::vector<std::string>{"a b", "c"}));
}

TEST_F(ArgumentsTest, ArgumentZeroIsTheProgramPathInItsLongForm) {
  t.test.write_file("Long Program Dir/velko.exe", "MZ");
  start_with("", "C:\\LONGPR~1\\VELKO.EXE");
  EXPECT_EQ(t.runtime.ArgString(0).str(), "C:\\Long Program Dir\\velko.exe");
  // Without the long-path service the path comes back in its canonical short form.
  t.fault(0x7160, InterruptFaultKind::unsupported, 0, 1);
  start_with("", "c:\\Long Program Dir\\velko.exe");
  EXPECT_EQ(t.runtime.ArgString(0).str(), "C:\\LONGPR~1\\VELKO.EXE");
}

// The host is asked for the program's path when the program asks for argument 0, and only
// then.
TEST(Arguments, ArgumentZeroIsAskedOfTheHostOnlyWhenTheProgramAsksForIt) {
  static int asked = 0;
  platform::TestMachineOptions options;
  options.arguments = {"tune.sid"};
  options.program_path = platform::machine::ProgramPath([] {
    ++asked;
    return std::string("/velko.exe");
  });
  LayerOnMachine t(options);
  t.test.write_file("velko.exe", "MZ");
  EXPECT_EQ(t.runtime.ArgString(1).str(), "tune.sid");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(t.runtime.ArgString(0).str(), "C:\\velko.exe");
  EXPECT_EQ(t.runtime.ArgString(0).str(), "C:\\velko.exe");
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace arguments_test
}  // namespace longname
