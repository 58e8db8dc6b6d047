// The short-name directory search and the expansion of an empty path.
#include <filesystem>
#include <string>

#include "platform/dos/dos_error.h"
#include "testing/runtime_fixture.h"

namespace runtime {
namespace directory_search_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

class DirectorySearch : public RuntimeFixture {};

TEST_F(DirectorySearch, FindsTheShortNameOfTheFirstMatch) {
  write_file("LongFileName.sid", "x");
  std::filesystem::create_directories(host("Folder"));
  EXPECT_EQ(rt.FindFirstName("LONGFI~?.SID").str(), "LONGFI~1.SID");
  EXPECT_EQ(rt.dos_error, 0);
  EXPECT_EQ(rt.FindFirstName("folder").str(), "FOLDER");  // directories match too

  rt.dos_error = 0;
  EXPECT_EQ(rt.FindFirstName("NONE.*").str(), "");
  EXPECT_EQ(rt.dos_error, code_of(DosError::no_more_files));
  EXPECT_EQ(rt.FindFirstName("NODIR\\*.*").str(), "");
  EXPECT_EQ(rt.dos_error, code_of(DosError::path_not_found));
}

// DOS finds "." and ".." first in a subdirectory; the first match is an entry below it,
// never the directory itself or its parent.
TEST_F(DirectorySearch, TheFirstMatchIsNoDotEntry) {
  write_file("Folder/INNER.TXT", "x");
  std::filesystem::create_directories(host("Empty"));
  EXPECT_EQ(rt.FindFirstName("FOLDER\\*.*").str(), "INNER.TXT");
  EXPECT_EQ(rt.dos_error, 0);
  EXPECT_EQ(rt.FindFirstName("FOLDER\\?").str(), "");
  EXPECT_EQ(rt.dos_error, code_of(DosError::no_more_files));
  EXPECT_EQ(rt.FindFirstName("EMPTY\\*.*").str(), "");
  EXPECT_EQ(rt.dos_error, code_of(DosError::no_more_files));
}

TEST_F(DirectorySearch, PassesAtMost79CharactersOfThePattern) {
  pc.recorder().start();
  rt.FindFirstName(LString(std::string(100, '?')));
  ASSERT_EQ(recorded_functions(), (std::vector<uint8_t>{0x1A, 0x4E}));
  EXPECT_EQ(pc.recorder().records()[1].ds_dx, std::string(79, '?'));
  EXPECT_EQ(pc.recorder().records()[1].before.cx, 0x3F);
}

TEST_F(DirectorySearch, EmptyPathIsTheCurrentDirectoryWithABackslash) {
  LString path;
  EXPECT_EQ(rt.ExpandEmptyPath(path), 0);
  EXPECT_EQ(path.str(), "C:\\");
  std::filesystem::create_directories(host("Long Folder Name/sub"));
  rt.ChangeDir("LONGFO~1\\sub");
  ASSERT_EQ(rt.io_result(), 0);
  EXPECT_EQ(rt.ExpandEmptyPath(path), 0);
  EXPECT_EQ(path.str(), "C:\\LONGFO~1\\SUB\\");

  // A directory DOS cannot read leaves the drive alone, and the code says so.
  fail_next(0x4700, code_of(DosError::invalid_drive));
  EXPECT_EQ(rt.ExpandEmptyPath(path), 15);
  EXPECT_EQ(path.str(), "C:\\");
  EXPECT_EQ(rt.io_result(), code_of(DosError::invalid_drive));
}

}  // namespace
}  // namespace directory_search_test
}  // namespace runtime
