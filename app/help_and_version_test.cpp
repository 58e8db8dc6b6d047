// --help and --version of the built binary as a user reads them: the help fits a terminal
// of 80 columns and says where to read more, and the version carries the copyright and the
// licence of LICENSE.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/temporary_directory.h"

namespace help_and_version_test {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> answer_to(const std::string& option) {
  const app::testing::TemporaryDirectory dir;
  const app::testing::Ended ended = app::testing::run_to_end(dir.path(), {option}, "");
  EXPECT_EQ(ended.status, 0) << option;
  EXPECT_TRUE(ended.output.ends_with('\n')) << option;
  return lines_of(ended.output);
}

TEST(HelpAndVersion, EveryLineOfTheHelpFitsEightyColumnsAndTheLastSaysWhereToReadMore) {
  const std::vector<std::string> help = answer_to("--help");
  ASSERT_GT(help.size(), 2u);
  for (const std::string& line : help) {
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(line.find('\t'), std::string::npos) << line;
  }
  EXPECT_EQ(help.back(), "See velko(1) for more: man velko");
}

// The version as GNU programs print it, its copyright line the one of LICENSE.
TEST(HelpAndVersion, TheVersionCarriesTheCopyrightAndTheLicence) {
  const std::vector<std::string> version = answer_to("--version");
  EXPECT_EQ(version, (std::vector<std::string>{
                         "velko " VELKO_VERSION,
                         "Copyright (C) 2026 Velko maintainers",
                         "License MIT: <https://opensource.org/licenses/MIT>.",
                         "This is free software: you are free to change and redistribute it.",
                         "There is NO WARRANTY, to the extent permitted by law.",
                     }));
  const std::vector<std::string> licence = lines_of(app::testing::file_contents(std::string(VELKO_SOURCE_DIR) + "/LICENSE"));
  ASSERT_GT(licence.size(), 2u);
  ASSERT_GT(version.size(), 1u);
  EXPECT_EQ(licence[0], "MIT License");
  EXPECT_EQ(licence[2], "Copyright (c) " + version[1].substr(std::string_view("Copyright (C) ").size()));
}

}  // namespace
}  // namespace help_and_version_test
