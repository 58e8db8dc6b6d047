#include "longname/path_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dos_error.h"
#include "testing/layer_fixture.h"

namespace longname {
namespace path_conversion_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

using platform::InterruptFaultKind;
using runtime::LString;

TEST(SplitLongPath, TakesDirectoryUpToTheLastSeparatorAndExtensionFromTheLastDot) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {"TUNE.SID", "", "TUNE", ".SID"},
      {"C:\\Long Dir\\my tune.v2.sidx", "C:\\Long Dir\\", "my tune.v2", ".sidx"},
      {"C:name", "C:", "name", ""},
      {"dir.x\\file", "dir.x\\", "file", ""},
      {"C:\\DIR\\", "C:\\DIR\\", "", ""},
      {"name.", "", "name", "."},
      // A leading dot with no other dot is all extension.
      {".profile", "", "", ".profile"},
      {"C:\\.hidden", "C:\\", "", ".hidden"},
  };
  for (const auto& c : cases) {
    LString dir = "sentinel", name = "sentinel", ext = "sentinel";
    SplitLongPath(c.path, dir, name, ext);
    EXPECT_EQ(dir.str(), c.dir) << c.path;
    EXPECT_EQ(name.str(), c.name) << c.path;
    EXPECT_EQ(ext.str(), c.ext) << c.path;
  }
}

TEST(SqueezeBlanks, DropsBlanksAndStopsAtTheLargestLength) {
  EXPECT_EQ(SqueezeBlanks("", 9).str(), "");
  EXPECT_EQ(SqueezeBlanks("  ", 9).str(), "");
  EXPECT_EQ(SqueezeBlanks("my tune", 9).str(), "mytune");
  EXPECT_EQ(SqueezeBlanks("another long name", 9).str(), "anotherlo");
  // Only the blank is squeezed out; a tab stays.
  EXPECT_EQ(SqueezeBlanks(". s\tid", 4).str(), ".s\ti");
}

TEST(NextPathComponent, WalksOneComponentAfterTheOther) {
  const LString path = "C:\\Long Dir\\\\B\\";
  std::vector<std::string> components;
  std::vector<uint16_t> positions;
  uint16_t position = 1;
  while (position <= path.size()) {
    components.push_back(NextPathComponent(path, position).str());
    positions.push_back(position);
  }
  EXPECT_EQ(components, (std::vector<std::string>{"C:", "Long Dir", "", "B"}));
  EXPECT_EQ(positions, (std::vector<uint16_t>{4, 13, 14, 16}));
  // A path without a trailing backslash ends one past its end.
  position = 4;
  EXPECT_EQ(NextPathComponent("C:\\TUNES", position).str(), "TUNES");
  EXPECT_EQ(position, 10);
}

TEST(ShortAliasPattern, KeepsSixCharactersThenTildeAndWildcard) {
  LString text = "anotherlo";
  ShortAliasPattern(text);
  EXPECT_EQ(text.str(), "anothe~?");
  text = LString(std::string(255, 'x'));
  ShortAliasPattern(text);
  EXPECT_EQ(text.str(), "xxxxxx~?");
}

// A tree on C: and D: with long and short names; C:'s current directory is C:\TUNES and
// D:'s is D:\SUB.
struct PathConversionTest : ::testing::Test {
  static platform::TestMachineOptions options(bool c_long_names = true) {
    platform::TestMachineOptions o;
    o.c_long_names = c_long_names;
    o.extra_drives.push_back({'D', true});
    return o;
  }
  explicit PathConversionTest(bool c_long_names = true) : t(options(c_long_names)) {
    t.test.write_file("TUNES/TUNE.SID", "PSID");
    t.test.write_file("tune.sid", "PSID");  // what a lost drive must not fall back on
    t.test.write_file("TUNES/another long name.sidx", "PSID");
    t.test.write_file("Long Dir Name/tune.sid", "PSID");
    t.test.write_file("my dir/tune.sid", "PSID");
    t.test.write_file("NOEXT/longfilename", "PSID");
    // Eight characters, beside a longer name whose alias begins with the same six.
    t.test.write_file("TUNES/LONGNAME.SID", "PSID");
    t.test.write_file("TUNES/longnamed tune.sid", "PSID");
    t.test.write_file("TUNEDIRS/tune.sid", "PSID");
    t.test.write_file("tunedirs two/tune.sid", "PSID");
    std::filesystem::create_directories(t.test.drive_root('D') / "SUB");
    std::ofstream(t.test.drive_root('D') / "SUB" / "FILE.SID") << "PSID";
    t.runtime.ChangeDir("D:\\SUB");
    t.runtime.ChangeDir("C:\\TUNES");
    EXPECT_EQ(t.runtime.io_result(), 0);
    t.take_calls();
  }
  PathConversion& paths() { return t.layer.path_conversion; }

  LayerOnMachine t;
};

TEST_F(PathConversionTest, ShortPathNameResolvesFromTheRootOutwards) {
  const struct {
    const char* path;
    const char* result;
    uint16_t dos_error;
  } cases[] = {
      {"c:\\tunes\\tune.sid", "C:\\TUNES\\TUNE.SID", 0},
      {"tune.sid", "C:\\TUNES\\TUNE.SID", 0},
      {"\\Long Dir Name\\tune.sid", "C:\\LONGDI~1\\TUNE.SID", 0},
      {"d:file.sid", "D:\\SUB\\FILE.SID", 0},
      {"D:\\SUB\\file.sid", "D:\\SUB\\FILE.SID", 0},
      // The name is searched as anothe~?.sid: six characters, tilde, wildcard, three.
      {"another long name.sidx", "C:\\TUNES\\ANOTHE~1.SID", 0},
      {"C:\\NOEXT\\longfilename", "C:\\NOEXT\\LONGFI~1", 0},
      // Eight characters are used as they are, nine are searched by the alias pattern.
      {"longname.sid", "C:\\TUNES\\LONGNAME.SID", 0},
      {"longnamed tune.sid", "C:\\TUNES\\LONGNA~1.SID", 0},
      {"\\tunedirs\\tune.sid", "C:\\TUNEDIRS\\TUNE.SID", 0},
      {"\\tunedirs two\\tune.sid", "C:\\TUNEDI~1\\TUNE.SID", 0},
      // "my dir" squeezes to MYDIR, which is used unsearched and names no directory.
      {"C:\\my dir\\tune.sid", "", 3},
      {"C:\\No Such Long Dir\\tune.sid", "", 3},
      {"missing.sid", "", 2},
      // A drive-relative path on a drive that does not exist names no file.
      {"Q:tune.sid", "", 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    t.runtime.dos_error = 99;
    EXPECT_EQ(paths().ShortPathName(c.path).str(), c.result);
    EXPECT_EQ(t.runtime.dos_error, c.dos_error);
  }
}

// Without the current directory a relative name names no file: the root's tune.sid must
// not stand in for it.
TEST_F(PathConversionTest, ShortPathNameGivesNothingWhenTheCurrentDirectoryCannotBeRead) {
  for (const char* path : {"tune.sid", "\\Long Dir Name\\tune.sid"}) {
    SCOPED_TRACE(path);
    t.fault(0x7147, InterruptFaultKind::fail, code_of(DosError::invalid_drive), 1);
    t.runtime.dos_error = 0;
    EXPECT_EQ(paths().ShortPathName(path).str(), "");
    EXPECT_EQ(t.runtime.dos_error, code_of(DosError::invalid_drive));
  }
}

TEST_F(PathConversionTest, LongPathNameAsksTheServiceForTheLongForm) {
  EXPECT_EQ(paths().LongPathName("C:\\LONGDI~1\\TUNE.SID").str(), "C:\\Long Dir Name\\tune.sid");
  EXPECT_EQ(t.runtime.dos_error, 0);
  const auto calls = t.take_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].before.ax, 0x7160);
  EXPECT_EQ(calls[0].before.cx, 2);
  EXPECT_EQ(calls[0].ds_si, "C:\\LONGDI~1\\TUNE.SID");

  // Another failure gives the path back unchanged, and the service is asked again later.
  EXPECT_EQ(paths().LongPathName("C:\\MISSING.SID").str(), "C:\\MISSING.SID");
  EXPECT_EQ(t.runtime.dos_error, code_of(DosError::file_not_found));
  EXPECT_EQ(t.layer.redirect.lfn_conversions & 0x40, 0x40);
}

TEST_F(PathConversionTest, LongPathNameAfterOneUnsupportedAnswerGoesStraightToTheShortForm) {
  t.fault(0x7160, InterruptFaultKind::unsupported, 0, 1);
  EXPECT_EQ(paths().LongPathName("C:\\Long Dir Name\\tune.sid").str(), "C:\\LONGDI~1\\TUNE.SID");
  EXPECT_EQ(t.layer.redirect.lfn_conversions & 0x40, 0);
  t.take_calls();
  EXPECT_EQ(paths().LongPathName("C:\\Long Dir Name\\tune.sid").str(), "C:\\LONGDI~1\\TUNE.SID");
  EXPECT_EQ(t.runtime.dos_error, 0);
  for (const auto& call : t.take_calls()) EXPECT_NE(call.before.ax, 0x7160);
}

TEST_F(PathConversionTest, CurrentDirectoryPathEndsInABackslash) {
  EXPECT_EQ(paths().CurrentDirectoryPath().str(), "C:\\TUNES\\");
  t.runtime.ChangeDir("\\");
  EXPECT_EQ(paths().CurrentDirectoryPath().str(), "C:\\");
  EXPECT_EQ(t.layer.redirect.lfn_conversions & 0x80, 0x80);
}

struct PathConversionWithoutLongNamesOnC : PathConversionTest {
  PathConversionWithoutLongNamesOnC() : PathConversionTest(false) {}
};

TEST_F(PathConversionWithoutLongNamesOnC, CurrentDirectoryPathFallsBackForGood) {
  EXPECT_EQ(paths().CurrentDirectoryPath().str(), "C:\\TUNES\\");
  EXPECT_EQ(t.layer.redirect.lfn_conversions & 0x80, 0);
  EXPECT_FALSE(t.layer.redirect.runs_long_version(runtime::slot::get_dir));
  // From now on the runtime's expansion answers, without asking GetDir.
  t.take_calls();
  EXPECT_EQ(paths().CurrentDirectoryPath().str(), "C:\\TUNES\\");
  for (const auto& call : t.take_calls()) EXPECT_NE(call.before.ah(), 0x71);
  // The long-path service of C: is missing too, so the short form is computed.
  EXPECT_EQ(paths().LongPathName("another long name.sidx").str(), "C:\\TUNES\\ANOTHE~1.SID");
  EXPECT_EQ(t.layer.redirect.lfn_conversions & 0x40, 0);
}

TEST_F(PathConversionWithoutLongNamesOnC, ShortPathNameGivesNothingWhenTheExpansionFails) {
  EXPECT_EQ(paths().CurrentDirectoryPath().str(), "C:\\TUNES\\");
  t.fault(0x4700, InterruptFaultKind::fail, code_of(DosError::invalid_drive), 1);
  t.runtime.dos_error = 0;
  EXPECT_EQ(paths().ShortPathName("tune.sid").str(), "");
  EXPECT_EQ(t.runtime.dos_error, code_of(DosError::invalid_drive));
}

}  // namespace
}  // namespace path_conversion_test
}  // namespace longname
