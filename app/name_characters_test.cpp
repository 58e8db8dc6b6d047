// File names on the command line that could reach a file other than the one meant: an
// empty first argument, a name the code page cannot hold, and host names holding the
// characters that DOS reads as wildcards or quotes. Each run changes the file the user
// named, or none.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/temporary_directory.h"

namespace app {
namespace name_characters_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* help_line = " Now input the name of the SID  file you want  to view and/or change. Give its\n";
constexpr const char* name_prompt = " SID file to view/change: ";
constexpr const char* tune_prompt = " Number of new default tune to set (type nothing to cancel): ";

class NameCharacters : public ::testing::Test {
 protected:
  void SetUp() override {
    const inspector::Bytes image = inspector::psid_image();
    image_.assign(image.begin(), image.end());
  }

  // PSID files of one header.
  void lay(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      fs::create_directories((dir_.path() / name).parent_path());
      std::ofstream(dir_.path() / name, std::ios::binary) << image_;
    }
  }
  std::string contents(const std::string& name) const {
    return app::testing::file_contents(dir_.path() / name);
  }
  // Every file laid keeps every byte but the default tune of `changed`, which is `tune`.
  void expect_files(const std::vector<std::string>& names, const std::string& changed = {}, char tune = 0) {
    for (const std::string& name : names) {
      std::string expected = image_;
      if (name == changed) expected[17] = tune;
      EXPECT_EQ(contents(name), expected) << name;
    }
  }
  std::string run(const std::vector<std::string>& arguments, const std::string& input = {}) {
    const testing::Ended ended = testing::run_to_end(dir_.path(), arguments, input);
    EXPECT_TRUE(ended.status && WIFEXITED(*ended.status) && WEXITSTATUS(*ended.status) == 0)
        << (ended.status ? testing::describe(*ended.status) : "no end in time");
    return ended.output;
  }

  const app::testing::TemporaryDirectory dir_;
  std::string image_;
};

bool holds(const std::string& output, const std::string& text) { return output.find(text) != std::string::npos; }

// An empty first argument is a missing one, and the words behind it are never taken for the
// file name or the tune; an empty word further on ends the arguments there.
TEST_F(NameCharacters, AnEmptyArgumentEndsTheArguments) {
  const std::vector<std::string> files = {"3", "other.sid"};
  lay(files);
  std::string output = run({"", "3"});
  EXPECT_TRUE(holds(output, help_line)) << output;
  EXPECT_TRUE(holds(output, name_prompt));
  EXPECT_TRUE(holds(output, " No editing? All right then - bye!\n"));
  EXPECT_FALSE(holds(output, " SID file name:"));
  expect_files(files);

  output = run({"", "3"}, "other.sid\n\n");
  EXPECT_TRUE(holds(output, help_line)) << output;
  EXPECT_TRUE(holds(output, " SID file name: other.sid\n"));
  EXPECT_TRUE(holds(output, tune_prompt)) << "3 is no tune either";
  EXPECT_TRUE(holds(output, " No changes? Well, so be it. Bye!\n"));
  expect_files(files);

  output = run({"other.sid", "", "3"}, "\n");
  EXPECT_TRUE(holds(output, " SID file name: other.sid\n")) << output;
  EXPECT_TRUE(holds(output, tune_prompt));
  EXPECT_TRUE(holds(output, " No changes? Well, so be it. Bye!\n"));
  expect_files(files);
}

// "ø" has no code page form and reaches the program as "?", which DOS reads as a wildcard
// and never as the host file named "?.sid".
TEST_F(NameCharacters, ANameTheCodePageLacksIsNoWildcard) {
  const std::vector<std::string> files = {"?.sid", "x.sid"};
  lay(files);
  const std::string output = run({"ø.sid", "3"});
  EXPECT_TRUE(holds(output, " Oops, there was a disk error! File \"?.sid\" may not exist!\n")) << output;
  expect_files(files);
}

// A host name holding a wildcard or a quote reaches the program by its alias, and that file
// alone is changed; the user's own DOS quoting and DOS paths still pass as written. A
// wildcard that names no host file is refused, whatever files it would match.
TEST_F(NameCharacters, EachArgumentChangesTheFileItNamesOrNone) {
  const std::vector<std::string> files = {"*.sid", "?.sid", "a\"b.sid", "my tune.sid", "Tunes/in.sid", "x1.sid"};
  struct Row {
    std::string argument;
    std::string changed;  // none when empty
    std::string reported;
  };
  const Row rows[] = {
      {"a\"b.sid", "a\"b.sid", " SID file name: A_B~1.SID\n"},
      {"?.sid", "?.sid", " SID file name: _~2.SID\n"},
      {"*.sid", "*.sid", " SID file name: _~1.SID\n"},
      {"\"my tune.sid\"", "my tune.sid", " SID file name: my tune.sid\n"},
      {"Tunes\\in.sid", "Tunes/in.sid", " SID file name: Tunes\\in.sid\n"},
      {"x?.sid", "", " Oops, there was a disk error! File \"x?.sid\" may not exist!\n"},
      {"Tunes/*", "", " Oops, there was a disk error! File \"Tunes/*\" may not exist!\n"},
  };
  lay(files);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.argument);
    const std::string output = run({row.argument, "3"});
    EXPECT_TRUE(holds(output, row.reported)) << output;
    expect_files(files, row.changed, 3);
    lay(files);
  }
  // Quoted away from the shell, "*.sid" is the name of one file, never a pattern of many.
  fs::remove(dir_.path() / "*.sid");
  const std::string output = run({"*.sid", "3"});
  EXPECT_TRUE(holds(output, " Oops, there was a disk error! File \"*.sid\" may not exist!\n")) << output;
  expect_files({"?.sid", "a\"b.sid", "my tune.sid", "Tunes/in.sid", "x1.sid"});
}

}  // namespace
}  // namespace name_characters_test
}  // namespace app
