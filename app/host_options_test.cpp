// The options answered before any machine starts, as main asks for them.
#include "app/host_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace host_options_test {
namespace {

std::optional<std::string> answer(std::vector<const char*> words) {
  words.insert(words.begin(), "velko");
  return app::host_option_text(static_cast<int>(words.size()), words.data());
}

// Anywhere else an option's name is the program's word, and a variable's name is no option.
TEST(HostOptions, AnOptionIsAnsweredOnlyAsTheWholeCommandLine) {
  EXPECT_EQ(answer({"--help"}), app::help_text());
  EXPECT_EQ(answer({"--version"}).value_or("").rfind("velko " VELKO_VERSION "\n", 0), 0u);
  for (const std::vector<const char*>& words : std::vector<std::vector<const char*>>{
           {}, {"--help", "2"}, {"tune.sid", "--version"}, {"--HELP"}, {"-h"}, {"TERM"}, {"NO_COLOR"}}) {
    std::string line;
    for (const char* word : words) line += std::string(word) + " ";
    EXPECT_EQ(answer(words), std::nullopt) << line;
  }
}

TEST(HostOptions, HelpListsTheOptionsInOneColumnBeforeTheLastLine) {
  const std::string help = app::help_text();
  EXPECT_NE(help.find("\n\n  --help     show this text\n  --version  show the version and the licence\n\n"
                      "See velko(1) for more: man velko\n"),
            std::string::npos)
      << help;
}

}  // namespace
}  // namespace host_options_test
