// The runtime's own path search: the walk over the list and what counts as a hit.
#include <filesystem>
#include <string>

#include "testing/runtime_fixture.h"

namespace runtime {
namespace short_path_search_test {
namespace {

class ShortPathSearch : public RuntimeFixture {
 protected:
  ShortPathSearch() {
    write_file("ROOT.TXT", "r");
    write_file("SUB/F.TXT", "f");
    write_file("SUB/HERE.TXT", "s");
    write_file("SUB/D", "a file named like a directory elsewhere");
    write_file("WORK/HERE.TXT", "w");
    std::filesystem::create_directories(host("WORK/D"));
    rt.ChangeDir("\\WORK");
    EXPECT_EQ(rt.io_result(), 0);
  }
};

TEST_F(ShortPathSearch, WalksTheNameAloneThenEachEntry) {
  struct Case {
    const char* name;
    const char* list;
    const char* found;
  };
  for (const Case c : {
           Case{"HERE.TXT", "\\SUB", "HERE.TXT"},  // the name alone wins
           Case{"F.TXT", "\\SUB", "\\SUB\\F.TXT"},
           Case{"F.TXT", "\\SUB\\", "\\SUB\\F.TXT"},
           Case{"F.TXT", "C:\\SUB;", "C:\\SUB\\F.TXT"},
           Case{"F.TXT", "..\\SUB", "..\\SUB\\F.TXT"},  // as built, not expanded
           Case{"ROOT.TXT", "\\SUB;;\\NONE", "\\ROOT.TXT"},  // an empty entry is the root
           Case{"ROOT.TXT", ";\\SUB", "\\ROOT.TXT"},
           Case{"ROOT.TXT", "\\SUB;", ""},  // a closing semicolon adds no entry
           Case{"D", "\\SUB", "\\SUB\\D"},  // WORK\D is a directory: no hit
           Case{"NONE.TXT", "", ""},
           Case{"NONE.TXT", "\\SUB;\\", ""},
       }) {
    EXPECT_EQ(rt.SearchPath(c.name, c.list).str(), c.found) << c.name << " in " << c.list;
  }
  EXPECT_EQ(rt.io_result(), 0);
  EXPECT_EQ(rt.dos_error, 0);
}

TEST_F(ShortPathSearch, AnEntryOfADriveAndColonGetsNoBackslash) {
  pc.recorder().start();
  rt.SearchPath("X.TXT", "\\NONE;C:");
  ASSERT_EQ(pc.recorder().records().size(), 3u);
  EXPECT_EQ(pc.recorder().records()[2].ds_dx, "C:X.TXT");
  EXPECT_EQ(pc.recorder().records()[2].before.ax, 0x4300);
}

TEST_F(ShortPathSearch, ACandidateIsCutTo255Characters) {
  pc.recorder().start();
  const std::string entry(300, 'E');
  rt.SearchPath("X.TXT", LString(entry));
  ASSERT_EQ(pc.recorder().records().size(), 2u);
  EXPECT_EQ(pc.recorder().records()[1].ds_dx, std::string(255, 'E'));
}

}  // namespace
}  // namespace short_path_search_test
}  // namespace runtime
