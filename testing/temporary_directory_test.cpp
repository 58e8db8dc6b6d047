// The temporary directory of the tests: a fresh one each time, canonical below the system's
// temporary directory even when TMPDIR leads there through a link, and gone at its end with
// everything that was put into it.
#include "testing/temporary_directory.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace app::testing {
namespace temporary_directory_test {
namespace {

namespace fs = std::filesystem;

TEST(TemporaryDirectory, IsFreshAndCanonicalBelowTheSystemsAndGoesWithEverythingInIt) {
  const TemporaryDirectory outer;
  fs::create_directory(outer.path() / "real");
  fs::create_directory_symlink(outer.path() / "real", outer.path() / "link");
  const char* given = std::getenv("TMPDIR");
  const std::optional<std::string> before = given ? std::optional<std::string>(given) : std::nullopt;
  ASSERT_EQ(::setenv("TMPDIR", (outer.path() / "link").c_str(), 1), 0);

  fs::path made;
  {
    const TemporaryDirectory first, second;
    EXPECT_NE(first.path(), second.path());
    EXPECT_EQ(first.path().parent_path(), outer.path() / "real");
    EXPECT_TRUE(fs::is_directory(first.path()));
    fs::create_directories(first.path() / "a/b");
    std::ofstream(first.path() / "a/b/file") << "x";
    fs::permissions(first.path() / "a/b/file", fs::perms::owner_read);
    made = first.path();
  }
  if (before) {
    ::setenv("TMPDIR", before->c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::is_empty(outer.path() / "real"));
}

}  // namespace
}  // namespace temporary_directory_test
}  // namespace app::testing
