// Names that reach no host entry: a component holding a character that no long name holds
// (a wildcard, a quote, a colon, a control code) is never matched against the host names as
// literal characters, while the host entries whose names hold one are reached by their
// aliases alone. And the directory the machine was started in: relative names reach it
// while its path still names it, and fail with 3 once it has been removed or another
// stands in its place. And a directory on the way that the host will not list, and the walk
// of a path in another letter case, which asks the host for each level once.
#include "platform/dos/dos_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testing/faulty_calls.h"
#include "testing/test_machine.h"

namespace platform::dos {
namespace dos_paths_test {
namespace {

using machine::Registers;

// Each file holds its own host name. Of them only x1.sid has a long name; the others are
// their aliases, given in sorted order of the host names.
struct HostFile {
  const char* host;
  const char* alias;
};
constexpr HostFile files[] = {
    {"*.sid", "_~1.SID"}, {"?.sid", "_~2.SID"}, {"a\"b.sid", "A_B~1.SID"}, {"d?r/in.sid", "D_R~1\\IN.SID"},
    {"x1.sid", "X1.SID"},
};

void lay_files(const TestMachine& t) {
  for (const HostFile& file : files) t.write_file(file.host, file.host);
}

struct Refused {
  const char* what;
  uint16_t ax;
  const char* name;
  Registers regs = {};
  const char* second = nullptr;  // the new name of a rename
  DosError error;
};

Regs open_action(uint16_t action) { return std::move(Regs().bx(0x12).dx(action)); }

const Refused refused[] = {
    {"716Ch open of ?", 0x716C, "?.sid", open_action(1), nullptr, DosError::file_not_found},
    {"716Ch open of *", 0x716C, "*.sid", open_action(1), nullptr, DosError::file_not_found},
    {"716Ch open of a wildcard that x1.sid matches", 0x716C, "x?.sid", open_action(1), nullptr, DosError::file_not_found},
    {"716Ch open of a quote", 0x716C, "a\"b.sid", open_action(1), nullptr, DosError::file_not_found},
    {"716Ch open below a directory named with ?", 0x716C, "d?r\\in.sid", open_action(1), nullptr, DosError::path_not_found},
    {"716Ch open or create of ?", 0x716C, "?.sid", open_action(0x11), nullptr, DosError::path_not_found},
    {"716Ch create-new of *", 0x716C, "*.sid", open_action(0x10), nullptr, DosError::path_not_found},
    {"716Ch replace or create of a quote", 0x716C, "a\"b.sid", open_action(0x12), nullptr, DosError::path_not_found},
    {"3Dh open of ?", 0x3D02, "?.sid", {}, nullptr, DosError::file_not_found},
    {"3Dh open of *", 0x3D02, "*.sid", {}, nullptr, DosError::file_not_found},
    {"3Dh open of a wildcard that X1.SID matches", 0x3D02, "x?.sid", {}, nullptr, DosError::file_not_found},
    {"3Dh open below a directory named with ?", 0x3D02, "d?r\\in.sid", {}, nullptr, DosError::path_not_found},
    {"3Ch create of ?", 0x3C00, "?.sid", {}, nullptr, DosError::path_not_found},
    {"7141h delete of ?", 0x7141, "?.sid", {}, nullptr, DosError::file_not_found},
    {"7141h delete of a wildcard", 0x7141, "x*.sid", {}, nullptr, DosError::file_not_found},
    {"41h delete of *", 0x4100, "*.sid", {}, nullptr, DosError::file_not_found},
    {"7143h attributes of ?", 0x7143, "?.sid", Regs().bx(0), nullptr, DosError::file_not_found},
    {"7143h attributes set on *", 0x7143, "*.sid", Regs().bx(1).cx(0x01), nullptr, DosError::file_not_found},
    {"7143h last-write time of a quote", 0x7143, "a\"b.sid", Regs().bx(4), nullptr, DosError::file_not_found},
    {"43h attributes of ?", 0x4300, "?.sid", {}, nullptr, DosError::file_not_found},
    {"43h attributes set on *", 0x4301, "*.sid", Regs().cx(0x01), nullptr, DosError::file_not_found},
    {"7156h rename of ?", 0x7156, "?.sid", {}, "new.sid", DosError::file_not_found},
    {"7156h rename onto ?", 0x7156, "x1.sid", {}, "?.sid", DosError::path_not_found},
    {"56h rename onto *", 0x5600, "x1.sid", {}, "*.sid", DosError::path_not_found},
    {"713Bh change into a directory named with ?", 0x713B, "d?r", {}, nullptr, DosError::path_not_found},
    {"7160h long form of ?", 0x7160, "?.sid", Regs().cx(2).di(machine::transfer_area::answer.offset), nullptr,
     DosError::file_not_found},
};

TEST(DosPaths, ANameHoldingACharacterNoLongNameHoldsReachesNoHostEntry) {
  for (const Refused& row : refused) {
    SCOPED_TRACE(row.what);
    TestMachine t;
    lay_files(t);
    const Registers after = row.second ? t.call(row.ax, row.name, row.second, row.regs) : t.call(row.ax, row.name, row.regs);
    EXPECT_EQ(error_of(after), row.error);
    for (const HostFile& file : files) EXPECT_EQ(t.read_file(file.host), file.host) << file.host;
    EXPECT_FALSE(t.exists("new.sid"));
  }
}

TEST(DosPaths, AHostEntryWhoseNameHoldsSuchACharacterIsReachedByItsAlias) {
  TestMachine t;
  lay_files(t);
  for (const HostFile& file : files) {
    SCOPED_TRACE(file.host);
    for (const Registers& open : {t.call(0x716C, file.alias, Regs().bx(0x20).dx(1)), t.call(0x3D00, file.alias)}) {
      ASSERT_FALSE(open.carry()) << open.ax;
      const uint16_t count = t.call(0x3F00, Regs().bx(open.ax).cx(32).dx(machine::transfer_area::data.offset)).ax;
      EXPECT_EQ(t.memory().read_string(machine::transfer_area::data, count), file.host);
      t.call(0x3E00, Regs().bx(open.ax));
    }
  }
  const Registers long_form = t.call(0x7160, "d_r~1\\in.sid", Regs().cx(2).di(machine::transfer_area::answer.offset));
  EXPECT_FALSE(long_form.carry());
  EXPECT_EQ(t.answer(), "C:\\D_R~1\\in.sid") << "the alias stands in for the long name it has not";
}

// The DOS names of a path are read from its directories' listings: one the host will not
// give answers the host's error, and the same path is named once the host lists it again.
TEST(DosPaths, ADirectoryTheHostWillNotListAnswersItsError) {
  host::FaultyCalls calls;
  TestMachineOptions options;
  options.host_calls = &calls;
  TestMachine t(options);
  t.write_file("Long Directory/Tune.sid", "");
  host::HostCallFault unlisted;
  unlisted.call = host::HostCall::list;
  unlisted.path = t.root().native();
  calls.inject(unlisted);
  const auto short_form = [&t] {
    return t.call(0x7160, "Long Directory\\Tune.sid", Regs().cx(1).di(machine::transfer_area::answer.offset));
  };
  EXPECT_EQ(error_of(short_form()), DosError::general_failure);
  EXPECT_FALSE(short_form().carry());
  EXPECT_EQ(t.answer(), "C:\\LONGDI~1\\TUNE.SID");
}

// The host calls that one INT 21h call makes, by call and path.
std::map<std::pair<host::HostCall, std::string>, int> calls_made(host::FaultyCalls& calls, auto&& call) {
  const size_t before = calls.recorded().size();
  call();
  std::map<std::pair<host::HostCall, std::string>, int> made;
  for (size_t i = before; i < calls.recorded().size(); ++i) {
    ++made[{calls.recorded()[i].call, calls.recorded()[i].path}];
  }
  return made;
}

// Four directories deep, each changed long enough ago that a listing of it can be used again.
struct DeepTree {
  host::FaultyCalls calls;
  TestMachine t{[this] {
    TestMachineOptions options;
    options.host_calls = &calls;
    return options;
  }()};
  const std::vector<std::string> levels{"", "/Alpha", "/Alpha/Beta", "/Alpha/Beta/Gamma", "/Alpha/Beta/Gamma/Delta"};

  DeepTree() {
    t.write_file("Alpha/Beta/Gamma/Delta/Tune.sid", "");
    t.write_file("Alpha/Beta/Gamma/Delta/Other.sid", "");
    for (const std::string& level : levels) {
      std::filesystem::last_write_time(directory(level),
                                       std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    }
  }
  std::string directory(const std::string& level) const { return t.root().native() + level; }
  // The host calls of asking for the attributes of a name.
  std::map<std::pair<host::HostCall, std::string>, int> attributes(const char* name) {
    return calls_made(calls, [&] { EXPECT_FALSE(t.call(0x7143, name, Regs().bx(0)).carry()) << name; });
  }
};

// A path in another letter case is walked level by level, each level in the directory the
// one before reached: every directory on the way is listed once in the first call, and a
// later call lists none and asks for each directory once, its status telling its names
// that they still hold; nor does it ask again for a name the kept names show to be absent.
TEST(DosPaths, APathInAnotherCaseIsWalkedOnceLevelByLevel) {
  DeepTree tree;
  const auto first = tree.attributes("ALPHA\\BETA\\GAMMA\\DELTA\\TUNE.SID");
  const auto later = tree.attributes("ALPHA\\BETA\\GAMMA\\DELTA\\TUNE.SID");
  std::set<std::string> walked{tree.directory("/Alpha/Beta/Gamma/Delta/Tune.sid")};
  for (const std::string& level : tree.levels) {
    SCOPED_TRACE(level);
    const std::string directory = tree.directory(level);
    walked.insert(directory);
    EXPECT_EQ(first.count({host::HostCall::list, directory}), 1u);
    EXPECT_EQ(later.count({host::HostCall::list, directory}), 0u);
    const auto stats = later.find({host::HostCall::stat, directory});
    EXPECT_EQ(stats == later.end() ? 0 : stats->second, 1);
  }
  for (const auto& [made, count] : later) EXPECT_EQ(walked.count(made.second), 1u) << made.second;
}

// Directories named as the host names them are reached by one status of the deepest, the
// host's own walk of them; whatever that status does not show is left to the walk level by
// level, which gives the answers it always gave.
TEST(DosPaths, DirectoriesNamedAsWrittenAreReachedByOneStatus) {
  DeepTree tree;
  const auto made = tree.attributes("Alpha\\Beta\\Gamma\\Delta\\Tune.sid");
  const std::set<std::string> asked{tree.directory(""), tree.directory("/Alpha/Beta/Gamma/Delta"),
                                    tree.directory("/Alpha/Beta/Gamma/Delta/Tune.sid")};
  for (const auto& [call, count] : made) EXPECT_EQ(asked.count(call.second), 1u) << call.second;
  const std::pair<const char*, std::optional<DosError>> paths[] = {
      {"Alpha\\.\\Beta\\Gamma\\Delta\\..\\Delta\\Other.sid", std::nullopt},
      {"Alpha\\Beta\\GAMMA\\Delta\\Other.sid", std::nullopt},
      {"Alpha\\Beta\\Gamma\\Delta\\Tune.sid\\Other.sid", DosError::path_not_found},
      {"Alpha\\Nowhere\\..\\Beta\\Gamma\\Delta\\Tune.sid", DosError::path_not_found},
      {"Alpha\\Beta\\Gamma\\Delta\\Nothing.sid", DosError::file_not_found},
  };
  for (const auto& [path, error] : paths) {
    const Registers regs = tree.t.call(0x7143, path, Regs().bx(0));
    EXPECT_EQ(regs.carry() ? std::optional(error_of(regs)) : std::nullopt, error) << path;
  }
}

namespace fs = std::filesystem;

class StartDirectory : public ::testing::Test {
 protected:
  StartDirectory() { t.write_file("start/x.sid", "started here"); }

  // A machine whose current directory of C: is the host's `start`, or none when empty.
  std::unique_ptr<pc::Machine> started_in(const std::string& working_directory) {
    machine::MachineConfig config = t.config();
    config.working_directory = working_directory;
    return std::make_unique<pc::Machine>(config, t.console());
  }
  Registers call(pc::Machine& machine, uint16_t ax, const std::string& name, Registers regs = {}) {
    machine.memory().write_string(machine::transfer_area::first_name, name);
    regs.ax = ax;
    // The name's area starts at offset 0, so DS:DX and DS:SI both point at it unless a
    // call uses DX for something else (the action of 716Ch).
    static_assert(machine::transfer_area::first_name.offset == 0);
    regs.ds = regs.es = machine::transfer_area::segment;
    machine.int21(regs);
    return regs;
  }
  Registers open(pc::Machine& machine, const std::string& name) {
    Registers regs;
    regs.bx = 0x12;
    regs.dx = 1;
    return call(machine, 0x716C, name, regs);
  }

  TestMachine t;
};

TEST_F(StartDirectory, RelativeNamesReachOnlyTheDirectoryStartedIn) {
  struct Row {
    const char* what;
    void (*change)(const fs::path& root);
    bool relative_opens;
  };
  const Row rows[] = {
      {"left alone", [](const fs::path&) {}, true},
      {"removed", [](const fs::path& root) { fs::remove_all(root / "start"); }, false},
      {"moved away", [](const fs::path& root) { fs::rename(root / "start", root / "moved"); }, false},
      {"another in its place",
       [](const fs::path& root) {
         fs::rename(root / "start", root / "moved");
         fs::create_directory(root / "start");
         std::ofstream(root / "start/x.sid") << "another";
       },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(t.host("start"));
    fs::remove_all(t.host("moved"));
    t.write_file("start/x.sid", "started here");
    std::unique_ptr<pc::Machine> machine = started_in(t.host("start"));
    row.change(t.root());
    const Registers relative = open(*machine, "x.sid");
    EXPECT_EQ(relative.carry(), !row.relative_opens);
    if (!row.relative_opens) {
      EXPECT_EQ(error_of(relative), DosError::path_not_found);
    }
    EXPECT_EQ(call(*machine, 0x7147, "").carry(), !row.relative_opens);
    // A name that says where it is still reaches what it names.
    EXPECT_EQ(open(*machine, "C:\\start\\x.sid").carry(), !fs::exists(t.host("start/x.sid")));
  }
}

TEST_F(StartDirectory, WithoutOneEveryRelativeNameFails) {
  std::unique_ptr<pc::Machine> machine = started_in("");
  t.write_file("x.sid", "at the root");
  EXPECT_EQ(error_of(open(*machine, "x.sid")), DosError::path_not_found);
  EXPECT_EQ(error_of(open(*machine, "start\\x.sid")), DosError::path_not_found);
  EXPECT_TRUE(call(*machine, 0x4300, "x.sid").carry());
  EXPECT_TRUE(call(*machine, 0x4700, "").carry());
  EXPECT_FALSE(open(*machine, "\\x.sid").carry());
  // Once the program has chosen a current directory, relative names work again.
  EXPECT_FALSE(call(*machine, 0x3B00, "C:\\start").carry());
  EXPECT_FALSE(open(*machine, "x.sid").carry());
}

}  // namespace
}  // namespace dos_paths_test
}  // namespace platform::dos
