// The path search on a tree of long names: the order of the candidates, how each entry of
// the list becomes a directory, the cut at 255 characters, and the switch to the runtime's
// search when the attribute query is missing.
#include "longname/path_search.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dos_error.h"
#include "runtime/runtime.h"
#include "testing/layer_fixture.h"
#include "testing/test_machine.h"

namespace longname {
namespace path_search_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

using platform::InterruptFaultKind;
using platform::TestDrive;
using platform::TestMachineOptions;
using runtime::LString;

// A directory name that leaves 11 characters of a 255-character path behind C:\ and it.
const std::string deep_dir(240, 'L');
const std::string path_of_255 = "C:\\" + deep_dir + "\\abcdefghijk";

// C:'s current directory is Work; D: is a drive of its own.
struct SearchTree : LayerOnMachine {
  SearchTree(TestMachineOptions options = with_drive_d()) : LayerOnMachine(std::move(options)) {
    test.write_file("Work/here.txt", "");
    test.write_file("Work/Sub Dir/sub file.txt", "");
    test.write_file("Long Dir One/here.txt", "");
    test.write_file("Long Dir One/target.txt", "");
    test.make_directory("Long Dir One/Thing");
    test.write_file("Other Long Dir/found file.txt", "");
    test.write_file("Other Long Dir/Thing", "");
    test.write_file("root file.txt", "");
    test.write_file(deep_dir + "/abcdefghijk", "");
    std::ofstream(test.drive_root('D') / "d file.txt");
    EXPECT_FALSE(test.call(0x3B00, "WORK").carry());
    test.recorder().clear();
  }
  static TestMachineOptions with_drive_d() {
    TestMachineOptions options;
    options.extra_drives.push_back(TestDrive{'D', true});
    return options;
  }

  // The candidates that the attribute query was asked about since the last call of this.
  std::vector<std::string> take_queries(uint16_t function = 0x7143) {
    std::vector<std::string> names;
    for (const auto& call : take_calls()) {
      if (call.before.ax == function) names.push_back(call.ds_dx);
    }
    return names;
  }
};

TEST(SearchPath, FindsTheFirstCandidateThatNamesAFile) {
  struct Case {
    const char* what;
    std::string name, list, found;
  };
  const Case cases[] = {
      {"the name alone wins", "here.txt", "C:\\Long Dir One", "here.txt"},
      {"an absolute name alone", "C:\\Long Dir One\\target.txt", "", "C:\\Long Dir One\\target.txt"},
      {"long directories with blanks", "found file.txt", "C:\\Long Dir One;;C:\\Other Long Dir",
       "C:\\Other Long Dir\\found file.txt"},
      {"a trailing backslash", "target.txt", "C:\\Long Dir One\\", "C:\\Long Dir One\\target.txt"},
      {"a drive letter", "d file.txt", "C:\\Long Dir One;D:", "D:d file.txt"},
      {"an empty first entry", "root file.txt", ";C:\\Long Dir One", "\\root file.txt"},
      {"an empty entry between", "root file.txt", "C:\\Long Dir One;;C:\\Other Long Dir",
       "\\root file.txt"},
      {"a semicolon at the end", "root file.txt", "C:\\Long Dir One;", ""},
      {"a directory is passed over", "Thing", "C:\\Long Dir One;C:\\Other Long Dir",
       "C:\\Other Long Dir\\Thing"},
      {"a relative entry", "sub file.txt", "Sub Dir", "Sub Dir\\sub file.txt"},
      {"the name cut to the room", "abcdefghijklmnopqrst", "C:\\" + deep_dir, path_of_255},
      {"an entry that fills the room", "x", path_of_255, path_of_255},
      {"an empty list", "nowhere.txt", "", ""},
      {"nowhere in the list", "nowhere.txt", "C:\\Long Dir One;C:\\Other Long Dir", ""},
  };
  SearchTree tree;
  for (const Case& c : cases) {
    tree.runtime.set_io_result(88);
    tree.runtime.dos_error = 77;
    // The search uses a register record of its own, so the layer's keeps what it held.
    DosRegisters& shared = tree.layer.dos.registers;
    shared = DosRegisters{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    const DosRegisters before = shared;
    EXPECT_EQ(tree.runtime.SearchPath(LString(c.name), LString(c.list)).str(), c.found) << c.what;
    EXPECT_EQ(tree.runtime.pending_io_result(), 88) << c.what;
    EXPECT_EQ(tree.runtime.dos_error, 77) << c.what;
    EXPECT_EQ(shared, before) << c.what;
  }
  EXPECT_TRUE(tree.layer.redirect.runs_long_version(runtime::slot::search_path));
}

TEST(SearchPath, AsksAboutEachCandidateWithTheRoomLeftInCx) {
  SearchTree tree;
  tree.runtime.SearchPath("found file.txt", "C:\\Long Dir One;;C:\\Other Long Dir");
  const std::vector<std::string> candidates = {"found file.txt", "C:\\Long Dir One\\found file.txt",
                                               "\\found file.txt",
                                               "C:\\Other Long Dir\\found file.txt"};
  const auto calls = tree.take_calls();
  ASSERT_EQ(calls.size(), candidates.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].before.ax, 0x7143);
    EXPECT_EQ(calls[i].before.bl(), 0);
    EXPECT_EQ(calls[i].ds_dx, candidates[i]);
    EXPECT_EQ(calls[i].before.cx, 255 - candidates[i].size()) << candidates[i];
  }
}

// An answer that says the query is missing hands this search and every later one to the
// runtime's search on short names; any other failure only passes the candidate over.
TEST(SearchPath, AMissingQueryHandsTheSearchToTheRuntime) {
  struct Case {
    const char* what;
    bool c_long_names;
    InterruptFaultKind fault;
    uint16_t code;
    bool falls_back;
  };
  const Case cases[] = {
      {"a drive without long names", false, InterruptFaultKind::fail, 0, true},
      {"AX left at the function", true, InterruptFaultKind::fail, 0x7143, true},
      {"another failure", true, InterruptFaultKind::fail, code_of(DosError::file_not_found), false},
  };
  for (const Case& c : cases) {
    TestMachineOptions options = SearchTree::with_drive_d();
    options.c_long_names = c.c_long_names;
    SearchTree tree(options);
    if (c.code != 0) tree.fault(0x7143, c.fault, c.code, 1);
    const LString found = tree.runtime.SearchPath("TARGET.TXT", "C:\\LONGDI~1");
    EXPECT_EQ(found.str(), "C:\\LONGDI~1\\TARGET.TXT") << c.what;
    EXPECT_EQ(tree.layer.redirect.runs_long_version(runtime::slot::search_path), !c.falls_back)
        << c.what;
    tree.take_calls();
    tree.runtime.SearchPath("TARGET.TXT", "C:\\LONGDI~1");
    EXPECT_EQ(tree.take_queries(0x4300).empty(), !c.falls_back) << c.what;
  }
}

}  // namespace
}  // namespace path_search_test
}  // namespace longname
