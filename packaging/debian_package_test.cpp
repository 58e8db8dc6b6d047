// The Debian package as dpkg and lintian see it, made from the release preset by the test
// release_package: its name and control fields, its files unpacked into a scratch root,
// the program the release build made, the manual page and the changelog compressed as
// Debian policy wants, the copyright with the licence of LICENSE, the same bytes from a
// second packing, nothing for lintian to report, and the unpacked program run.
#include <stdlib.h>
#include <time.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/file_contents.h"
#include "testing/run_command.h"

namespace debian_package_test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string gunzipped(const fs::path& path) {
  const app::testing::CommandResult unpacked = app::testing::run_command({"gzip", "-dc", path.native()});
  EXPECT_EQ(unpacked.status, 0) << path;
  return unpacked.output;
}

class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!app::testing::installed("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(VELKO_PACKAGE_DIR, error)) {
      if (entry.path().extension() == ".deb") {
        ASSERT_TRUE(package_.empty()) << "two packages: " << package_ << " and " << entry.path();
        package_ = entry.path();
      }
    }
    if (package_.empty()) GTEST_SKIP() << "no package in " << VELKO_PACKAGE_DIR << " (the test release_package makes it)";
    std::string pattern = (fs::temp_directory_path() / "velko-package-XXXXXX").native();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ASSERT_EQ(app::testing::run_command({"dpkg-deb", "-x", package_.native(), root_.native()}).status, 0);
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  // A field of the package's control file, without its line end; empty when it has none.
  std::string field(const std::string& name) const {
    std::string value = app::testing::run_command({"dpkg-deb", "-f", package_.native(), name}).output;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  fs::path package_;
  fs::path root_;
};

TEST_F(DebianPackage, IsNamedAndDescribedForDpkg) {
  EXPECT_EQ(field("Package"), "velko");
  EXPECT_EQ(field("Version"), VELKO_VERSION);
  EXPECT_EQ(field("Section"), "utils");
  EXPECT_NE(field("Maintainer"), "");
  EXPECT_EQ(field("Description").rfind("show the header of a C64 PSID music file", 0), 0u) << field("Description");
  EXPECT_NE(field("Description").find("\n "), std::string::npos) << "no long description";
  std::istringstream description(field("Description"));
  for (std::string line; std::getline(description, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(line.find(';'), std::string::npos) << "a CMake list, not a text: " << line;
  }
  EXPECT_EQ(package_.filename(), "velko_" VELKO_VERSION "_" + field("Architecture") + ".deb");
}

// The program is a static PIE: it needs no shared library, so the package depends on none.
TEST_F(DebianPackage, DependsOnNothingSinceTheProgramIsStatic) {
  EXPECT_EQ(field("Depends"), "");
  EXPECT_EQ(field("Pre-Depends"), "");
  if (!app::testing::installed("readelf")) GTEST_SKIP() << "readelf is not installed";
  const app::testing::CommandResult dynamic = app::testing::run_command({"readelf", "--dynamic", (root_ / "usr/bin/velko").native()});
  EXPECT_EQ(dynamic.status, 0);
  EXPECT_EQ(dynamic.output.find("(NEEDED)"), std::string::npos) << dynamic.output;
}

// Stripped, the program keeps the build ID the linker gave it, which differs for another
// build of other sources or flags.
std::string build_id(const fs::path& program) {
  const std::string notes = app::testing::run_command({"readelf", "--notes", program.native()}).output;
  constexpr std::string_view label = "Build ID: ";
  const size_t start = notes.find(label);
  if (start == std::string::npos) return "";
  return notes.substr(start + label.size(), notes.find('\n', start) - start - label.size());
}

// Installed, it goes without the compilers' notes in .comment.
TEST_F(DebianPackage, HoldsTheProgramOfTheReleaseBuild) {
  if (!app::testing::installed("readelf")) GTEST_SKIP() << "readelf is not installed";
  const fs::path release = app::testing::file_contents(fs::path(VELKO_PACKAGE_DIR) / "release_build");
  const std::string id = build_id(release / "velko");
  EXPECT_NE(id, "") << release;
  EXPECT_EQ(build_id(root_ / "usr/bin/velko"), id);
  const std::string sections = app::testing::run_command({"readelf", "--wide", "--section-headers", (root_ / "usr/bin/velko").native()}).output;
  EXPECT_EQ(sections.find(".comment"), std::string::npos) << sections;
}

TEST_F(DebianPackage, HoldsTheProgramItsManualPageAndItsDocumentsBelowUsr) {
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
    if (!entry.is_directory()) files.insert(entry.path().lexically_relative(root_).generic_string());
  }
  EXPECT_EQ(files, (std::set<std::string>{"usr/bin/velko", "usr/share/man/man1/velko.1.gz", "usr/share/doc/velko/copyright",
                                          "usr/share/doc/velko/changelog.gz", "usr/share/lintian/overrides/velko"}));
  const fs::perms mode = fs::status(root_ / "usr/bin/velko").permissions();
  EXPECT_EQ(mode & fs::perms::all, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
}

// gzip -9n: the best compression, and neither the file's name nor its time in the header
// (flag bit 3 clear, time 0), so that the same text always gives the same package.
TEST_F(DebianPackage, CompressesTheManualPageAndTheChangelogAsDebianPolicyWants) {
  const std::pair<const char*, const char*> compressed[] = {
      {"usr/share/man/man1/velko.1.gz", "doc/velko.1"},
      {"usr/share/doc/velko/changelog.gz", "packaging/changelog"},
  };
  for (const auto& [packed, source] : compressed) {
    SCOPED_TRACE(packed);
    const std::string gz = app::testing::file_contents(root_ / packed);
    ASSERT_GE(gz.size(), 10u);
    EXPECT_EQ(gz.substr(0, 3), "\x1F\x8B\x08");
    EXPECT_EQ(gz[3] & 0x08, 0) << "the name is stored";
    EXPECT_EQ(gz.substr(4, 4), std::string(4, '\0')) << "the time is stored";
    EXPECT_EQ(static_cast<unsigned char>(gz[8]), 2) << "not compressed with -9";
    EXPECT_EQ(gunzipped(root_ / packed), app::testing::file_contents(std::string(VELKO_SOURCE_DIR) + "/" + source));
  }
}

// The licence of the machine-readable copyright is the text of LICENSE after its title and
// copyright line, each line indented by one blank and an empty line written as " .".
TEST_F(DebianPackage, TheCopyrightCarriesTheLicenceOfTheSource) {
  const std::vector<std::string> copyright = lines_of(app::testing::file_contents(root_ / "usr/share/doc/velko/copyright"));
  const std::vector<std::string> licence = lines_of(app::testing::file_contents(std::string(VELKO_SOURCE_DIR) + "/LICENSE"));
  ASSERT_GT(licence.size(), 4u);
  ASSERT_TRUE(licence[2].starts_with("Copyright (c) ")) << licence[2];
  const auto license_field = std::find(copyright.begin(), copyright.end(), "License: Expat");
  ASSERT_NE(license_field, copyright.end());
  EXPECT_NE(std::find(copyright.begin(), license_field, "Copyright: " + licence[2].substr(14)), license_field);
  std::vector<std::string> text;
  for (auto line = license_field + 1; line != copyright.end() && line->starts_with(" "); ++line) {
    text.push_back(*line == " ." ? "" : line->substr(1));
  }
  EXPECT_EQ(text, std::vector<std::string>(licence.begin() + 4, licence.end()));
}

// The changelog's latest entry is this version's, and its date is the time of every file,
// which the package takes from it, so that packing one build twice gives the same bytes.
TEST_F(DebianPackage, IsTheSameBytesWhenPackedAgainWithTheTimesOfTheChangelog) {
  EXPECT_EQ(app::testing::file_contents(package_), app::testing::file_contents(package_.parent_path() / "again" / package_.filename()));
  const std::vector<std::string> changelog = lines_of(gunzipped(root_ / "usr/share/doc/velko/changelog.gz"));
  ASSERT_FALSE(changelog.empty());
  EXPECT_EQ(changelog[0], "velko (" VELKO_VERSION ") unstable; urgency=medium");
  const auto trailer = std::find_if(changelog.begin(), changelog.end(), [](const std::string& line) { return line.starts_with(" -- "); });
  ASSERT_NE(trailer, changelog.end());
  std::tm date{};
  std::istringstream in(trailer->substr(trailer->find(">  ") + 3));
  in >> std::get_time(&date, "%a, %d %b %Y %H:%M:%S +0000");
  ASSERT_FALSE(in.fail()) << *trailer;
  const auto changed = std::chrono::system_clock::from_time_t(::timegm(&date));
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
    EXPECT_EQ(fs::file_time_type::clock::to_sys(entry.last_write_time()), changed) << entry.path();
  }
}

// lintian's errors, warnings and notes, all of them; an override in the package answers
// for what it cannot know.
TEST_F(DebianPackage, LintianFindsNothingToReport) {
  if (!app::testing::installed("lintian")) GTEST_SKIP() << "lintian is not installed (apt-get install lintian)";
  const app::testing::CommandResult lintian = app::testing::run_command({"lintian", "--info", package_.native()});
  EXPECT_EQ(lintian.status, 0);
  EXPECT_EQ(lintian.output, "");
}

TEST_F(DebianPackage, TheUnpackedProgramTellsItsVersion) {
  const app::testing::CommandResult velko = app::testing::run_command({(root_ / "usr/bin/velko").native(), "--version"});
  EXPECT_EQ(velko.status, 0);
  EXPECT_EQ(velko.output.substr(0, velko.output.find('\n')), "velko " VELKO_VERSION);
}

}  // namespace
}  // namespace debian_package_test
