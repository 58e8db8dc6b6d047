// The DOS names of host entries: aliases given once in sorted order and kept, long names
// in code page 437, and the names that code page cannot hold, which have their aliases
// alone and reach their own files only.
#include "platform/dos/short_name_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "testing/test_machine.h"

namespace platform::dos {
namespace short_name_cache_test {
namespace {

using machine::Registers;

// A short-name cache over the host's own calls, as a kernel builds one.
struct CacheOnHost {
  host::PosixCalls calls;
  HostFiles files{calls};
  ShortNameCache cache{files};
};

std::vector<std::string> short_names_of(ShortNameCache& cache, const std::filesystem::path& directory) {
  const DosResult<std::span<const DirectoryEntry>> entries = cache.entries(directory.native());
  std::vector<std::string> names;
  if (!entries) {
    ADD_FAILURE() << "not listed";
    return names;
  }
  for (const DirectoryEntry& entry : *entries) names.push_back(entry.long_name.value_or("-") + "=" + entry.short_name);
  return names;
}

TEST(ShortNameCache, AliasesFollowTheSortedHostNamesAndAreKept) {
  TestMachine t;
  // Written in an order other than the sorted one.
  for (const char* name : {"Longfile Gamma.sid", "Longfile Alpha.sid", "Longfile Beta.sid"}) t.write_file(name, name);
  CacheOnHost on_host;
  ShortNameCache& cache = on_host.cache;
  EXPECT_EQ(short_names_of(cache, t.root()),
            (std::vector<std::string>{"Longfile Alpha.sid=LONGFI~1.SID", "Longfile Beta.sid=LONGFI~2.SID",
                                      "Longfile Gamma.sid=LONGFI~3.SID"}));
  std::filesystem::remove(t.host("Longfile Alpha.sid"));
  t.write_file("Longfile Aardvark.sid", "");
  EXPECT_EQ(short_names_of(cache, t.root()),
            (std::vector<std::string>{"Longfile Beta.sid=LONGFI~2.SID", "Longfile Gamma.sid=LONGFI~3.SID",
                                      "Longfile Aardvark.sid=LONGFI~1.SID"}))
      << "a name that came later gets the smallest number free; the others keep theirs";
  const DosResult<std::span<const DirectoryEntry>> none = cache.entries(t.host("none").native());
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), DosError::file_not_found);
}

std::string short_path(TestMachine& t, pc::Machine& machine, std::string_view name) {
  t.memory().write_string(machine::transfer_area::first_name, name);
  Registers regs = Regs().ax(0x7160).cx(1).ds(machine::transfer_area::segment).es(machine::transfer_area::segment);
  regs.di = machine::transfer_area::answer.offset;
  machine.int21(regs);
  EXPECT_FALSE(regs.carry()) << name;
  return machine.memory().read_string(machine::transfer_area::answer);
}

TEST(ShortNameCache, TheSameTreeGivesTheSameAliasesOnAnotherMachine) {
  TestMachine t;
  for (const char* name : {"Longfile Beta.sid", "Longfile Alpha.sid"}) t.write_file(name, name);
  EXPECT_EQ(short_path(t, t.machine(), "Longfile Beta.sid"), "C:\\LONGFI~2.SID");
  const std::unique_ptr<pc::Machine> second = t.another_machine();
  second->memory().write_string(machine::transfer_area::first_name, "Longfile Beta.sid");
  Registers regs = Regs().ax(0x7160).cx(1).ds(machine::transfer_area::segment).es(machine::transfer_area::segment);
  regs.di = machine::transfer_area::answer.offset;
  second->int21(regs);
  EXPECT_EQ(second->memory().read_string(machine::transfer_area::answer), "C:\\LONGFI~2.SID");
  const Registers open = t.call(0x3D00, "LONGFI~2.SID");
  ASSERT_FALSE(open.carry());
  t.call(0x3F00, Regs().bx(open.ax).cx(17).dx(machine::transfer_area::data.offset));
  EXPECT_EQ(t.memory().read_string(machine::transfer_area::data, 17), "Longfile Beta.sid");
}

TEST(ShortNameCache, ANameOutsideAsciiRoundTripsThroughCodePage437) {
  TestMachine t;
  t.write_file("Müsik.sid", "m");
  const std::string in_cp437 = "M\x81sik.sid";
  const Registers open = t.call(0x716C, in_cp437, Regs().bx(0x20).dx(1));
  EXPECT_FALSE(open.carry());
  Registers regs = t.call(0x7160, "M\x81SIK.SID", Regs().cx(2).di(machine::transfer_area::answer.offset));
  EXPECT_EQ(t.answer(), "C:\\" + in_cp437);
  EXPECT_FALSE(t.call(0x716C, "Caf\x82.txt", Regs().bx(0x12).dx(0x10)).carry());
  EXPECT_TRUE(t.exists("Café.txt"));
  regs = t.call(0x7160, "CAF\x82.TXT", Regs().cx(2).di(machine::transfer_area::answer.offset));
  EXPECT_FALSE(regs.carry());
  EXPECT_EQ(t.answer(), "C:\\Caf\x82.txt");
}

// Host names that would share one DOS name, or have none: the picture ☺ (U+263A) and a raw
// 01h both are code 01h, which no long name holds; a raw DEL is not the picture ⌂ of code
// 7Fh; "ø" and "–" are not in the code page; FFh FEh is not UTF-8. Only ⌂ keeps a long
// name. The others are their aliases alone, given after every long name, in sorted order of
// the host names, with "_" for what the code page cannot show.
struct Named {
  std::string host;
  std::optional<std::string> long_name;
  std::string alias;
};
const Named clashing[] = {
    {"☺.sid", std::nullopt, "_~4.SID"},
    {"\x01.sid", std::nullopt, "_~2.SID"},
    {"\x7F.sid", std::nullopt, "_~3.SID"},
    {"⌂.sid", "\x7F.sid", "_~1.SID"},
    {"Søren – Tune.sid", std::nullopt, "S_REN_~1.SID"},
    {"\xFF\xFE.sid", std::nullopt, "__~1.SID"},
};

TEST(ShortNameCache, EveryHostNameHasADosNameOfItsOwn) {
  TestMachine t;
  for (const Named& named : clashing) t.write_file(named.host, named.host);
  CacheOnHost on_host;
  ShortNameCache& cache = on_host.cache;
  const DosResult<std::span<const DirectoryEntry>> entries = cache.entries(t.root().native());
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), std::size(clashing));
  for (const Named& named : clashing) {
    const auto entry = std::find_if(entries->begin(), entries->end(),
                                    [&](const DirectoryEntry& e) { return e.host_name == named.host; });
    ASSERT_NE(entry, entries->end()) << named.alias;
    EXPECT_EQ(entry->long_name, named.long_name) << named.alias;
    EXPECT_EQ(entry->short_name, named.alias);
  }
}

// A name the code page cannot show gets a numeric tail even where "_" would make a valid
// short name of it, and a name that arrives later gets the smallest tail free.
TEST(ShortNameCache, ANameWithoutALongNameIsNeverItsLossyForm) {
  TestMachine t;
  t.write_file("ø.sid", "");
  CacheOnHost on_host;
  ShortNameCache& cache = on_host.cache;
  EXPECT_EQ(short_names_of(cache, t.root()), (std::vector<std::string>{"-=_~1.SID"}));
  t.write_file("€.sid", "");
  t.write_file("_.sid", "");
  EXPECT_EQ(short_names_of(cache, t.root()), (std::vector<std::string>{"-=_~1.SID", "_.sid=_.SID", "-=_~2.SID"}));
}

uint16_t opened(TestMachine& t, uint16_t ax, std::string_view name, Registers regs = {}) {
  const Registers open = t.call(ax, name, regs);
  EXPECT_FALSE(open.carry()) << name;
  return open.ax;
}

std::string path_form(TestMachine& t, uint8_t form, std::string_view name) {
  const Registers regs = t.call(0x7160, name, Regs().cx(form).di(machine::transfer_area::answer.offset));
  EXPECT_FALSE(regs.carry()) << name;
  return t.answer();
}

TEST(ShortNameCache, EveryDosNameReachesItsOwnHostFileAlone) {
  TestMachine t;
  for (const Named& named : clashing) t.write_file(named.host, "file " + named.alias);
  for (const Named& named : clashing) {
    SCOPED_TRACE(named.alias);
    const std::string dos_name = named.long_name.value_or(named.alias);
    EXPECT_EQ(path_form(t, 2, named.alias), "C:\\" + dos_name) << "the alias stands in for a long name";
    EXPECT_EQ(path_form(t, 1, dos_name), "C:\\" + named.alias);
    // Written through the long-name open, read back through the classic open of the alias.
    const uint16_t writer = opened(t, 0x716C, dos_name, Regs().bx(0x12).dx(1));
    t.memory().write_string(machine::transfer_area::data, "F");
    EXPECT_EQ(t.call(0x4000, Regs().bx(writer).cx(1).dx(machine::transfer_area::data.offset)).ax, 1);
    EXPECT_FALSE(t.call(0x3E00, Regs().bx(writer)).carry());
    const uint16_t reader = opened(t, 0x3D00, named.alias);
    const uint16_t count = t.call(0x3F00, Regs().bx(reader).cx(32).dx(machine::transfer_area::data.offset)).ax;
    EXPECT_EQ(t.memory().read_string(machine::transfer_area::data, count), "File " + named.alias);
    t.call(0x3E00, Regs().bx(reader));
  }
  for (const Named& named : clashing) EXPECT_EQ(t.read_file(named.host), "File " + named.alias);
  // Code 01h is in no long name and in no short name: it reaches neither file.
  EXPECT_EQ(error_of(t.call(0x716C, "\x01.sid", Regs().bx(0x20).dx(1))), DosError::file_not_found);
  EXPECT_EQ(error_of(t.call(0x3D00, "\x01.sid")), DosError::file_not_found);
  const Registers long_form = t.call(0x7160, "\x01.sid", Regs().cx(2).di(machine::transfer_area::answer.offset));
  EXPECT_EQ(error_of(long_form), DosError::file_not_found);
}

uint32_t listings(TestMachine& t) { return t.machine().directory_work().listings; }
uint32_t namings(TestMachine& t) { return t.machine().directory_work().namings; }

// Gives a directory a modification time as another program's change, or a clock that moves
// in coarse ticks, would.
void set_modified(const std::filesystem::path& directory, std::filesystem::file_time_type when) {
  std::filesystem::last_write_time(directory, when);
}
std::filesystem::file_time_type from_now(std::chrono::seconds offset) {
  return std::filesystem::file_time_type::clock::now() + offset;
}

bool reachable(TestMachine& t, std::string_view name) { return !t.call(0x7143, name, Regs().bx(0)).carry(); }

// A file named in another letter case among many long names: the listing is
// searched as it is, and the aliases wait for a name that can only be an alias.
TEST(ShortNameCache, ANameInAnotherCaseIsMatchedWithoutTheAliases) {
  TestMachine t;
  for (int i = 0; i < 500; ++i) t.write_file("Commodore Tune " + std::to_string(i) + ".sid", "");
  t.write_file("Bench Tune.sid", "");
  EXPECT_TRUE(reachable(t, "BENCH TUNE.SID"));
  EXPECT_FALSE(reachable(t, "BENCH TUNE.TXT"));
  EXPECT_EQ(namings(t), 0u);
  EXPECT_TRUE(reachable(t, "bencht~1.sid"));
  EXPECT_FALSE(reachable(t, "BENCHT~2.SID"));
  EXPECT_EQ(namings(t), 1u);
  EXPECT_EQ(path_form(t, 1, "bench tune.sid"), "C:\\BENCHT~1.SID");
  EXPECT_EQ(namings(t), 1u) << "a directory is given its short names once";
}

// The host file that a long-name open of a name reaches: each file holds its own host name.
std::optional<std::string> reached(TestMachine& t, std::string_view name) {
  const Registers open = t.call(0x716C, name, Regs().bx(0x20).dx(1));
  if (open.carry()) return std::nullopt;
  const uint16_t count = t.call(0x3F00, Regs().bx(open.ax).cx(32).dx(machine::transfer_area::data.offset)).ax;
  t.call(0x3E00, Regs().bx(open.ax));
  return t.memory().read_string(machine::transfer_area::data, count);
}

// Of host names that differ in the case of a-z alone, the first in sorted order is reached,
// whatever order the host lists them in and whenever it came; only a-z fold, also beside
// characters outside ASCII. None of it needs a short name until the directory changes.
TEST(ShortNameCache, ANameInAnotherCaseReachesTheFirstOfItsTwinsInSortedOrder) {
  TestMachine t;
  // The first in sorted order is made neither first nor last.
  for (const char* name : {"Bench Tune.sid", "BENCH TUNE.sid", "bench tune.sid", "Tune Ä.sid"}) {
    t.write_file(name, name);
  }
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"Bench tune.SID", "BENCH TUNE.sid"},
      {"TUNE \x8E.SID", "Tune Ä.sid"},  // 8Eh is Ä
      {"TUNE \x84.SID", std::nullopt},  // 84h is ä, a letter whose case DOS does not fold
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(reached(t, name), expected) << name;
  EXPECT_EQ(path_form(t, 2, "bench TUNE.sid"), "C:\\BENCH TUNE.sid");
  EXPECT_EQ(namings(t), 0u);
  t.write_file("BENCH TUNE.SID", "BENCH TUNE.SID");
  EXPECT_EQ(reached(t, "Bench tune.SID"), "BENCH TUNE.SID") << "a twin that came later and sorts first";
}

// The names kept of a settled directory answer the next calls until it changes: a twin that
// sorts first, then the name of the very bytes looked up, each made by another program, are
// reached at once.
TEST(ShortNameCache, TheKeptTwinsAnswerUntilTheDirectoryChanges) {
  TestMachine t;
  t.write_file("bench.sid", "bench.sid");
  for (const char* later : {"", "Bench.sid", "BENCH.SID"}) {
    if (*later != '\0') t.write_file(later, later);
    set_modified(t.root(), from_now(-std::chrono::minutes(1)));
    const std::string expected = *later != '\0' ? later : "bench.sid";
    EXPECT_EQ(reached(t, "BENCH.SID"), expected);
    EXPECT_EQ(reached(t, "BENCH.SID"), expected) << "from the kept names";
  }
  EXPECT_EQ(listings(t), 2u) << "the name of the very bytes is the host's own answer";
  EXPECT_EQ(namings(t), 0u);
}

// One call that looks at a directory twice (the path, then its long form) lists it once,
// even when its time says it may still be changing; a settled directory is listed again
// only once it has changed, by another program too.
TEST(ShortNameCache, ADirectoryIsListedOncePerCallAndAgainWhenItChanged) {
  TestMachine t;
  t.write_file("Tune.sid", "");
  set_modified(t.root(), from_now(std::chrono::hours(1)));
  EXPECT_EQ(path_form(t, 2, "TUNE.SID"), "C:\\Tune.sid");
  EXPECT_EQ(listings(t), 1u);
  set_modified(t.root(), from_now(-std::chrono::minutes(1)));
  EXPECT_EQ(path_form(t, 2, "TUNE.SID"), "C:\\Tune.sid");
  EXPECT_EQ(path_form(t, 2, "TUNE.SID"), "C:\\Tune.sid");
  EXPECT_EQ(listings(t), 2u) << "the second call asks the directory's time alone";
  t.write_file("Other.sid", "");
  EXPECT_EQ(path_form(t, 2, "OTHER.SID"), "C:\\Other.sid");
  EXPECT_EQ(listings(t), 3u);
}

// A file system whose clock moves in ticks can give a change the time that the directory
// already had when it was listed; a listing of a directory that recent is not used again.
// The tick here lies ahead of the clock, so that it stays recent however slowly the test runs.
TEST(ShortNameCache, AFileMadeInTheTickOfTheListingIsSeen) {
  TestMachine t;
  t.write_file("Tune.sid", "");
  const std::filesystem::file_time_type tick = from_now(std::chrono::hours(1));
  set_modified(t.root(), tick);
  EXPECT_TRUE(reachable(t, "TUNE.SID"));
  t.write_file("Other.sid", "");
  set_modified(t.root(), tick);
  EXPECT_TRUE(reachable(t, "OTHER.SID"));
}

// A twin made in the tick of the listing: the call that lists the directory again finds it
// and then names it, from the twins of its own listing.
TEST(ShortNameCache, ATwinMadeInTheTickOfTheListingIsSeenByTheWholeCall) {
  TestMachine t;
  t.write_file("bench.sid", "");
  const std::filesystem::file_time_type tick = from_now(std::chrono::hours(1));
  set_modified(t.root(), tick);
  EXPECT_EQ(path_form(t, 2, "BENCH.SID"), "C:\\bench.sid");
  t.write_file("Bench.sid", "");
  set_modified(t.root(), tick);
  EXPECT_EQ(path_form(t, 2, "BENCH.SID"), "C:\\Bench.sid");
}

// Alpha comes to a directory where a long name was looked up but whose aliases nobody asked
// for yet. Made by the machine, it takes the alias it would have taken had Beta been named
// before it came; made by another program, it is simply there when the aliases are first
// given, in sorted order. The machine's own rename and delete then free their aliases for
// the next name, as on a FAT volume.
TEST(ShortNameCache, ANameThatComesLaterLeavesTheAliasesOfTheFirstNaming) {
  for (const bool by_the_machine : {true, false}) {
    SCOPED_TRACE(by_the_machine ? "made by the machine" : "made by another program");
    TestMachine t;
    t.write_file("Longfile Beta.sid", "");
    EXPECT_TRUE(reachable(t, "LONGFILE BETA.SID"));
    if (by_the_machine) {
      t.call(0x3E00, Regs().bx(opened(t, 0x716C, "Longfile Alpha.sid", Regs().bx(0x12).dx(0x10))));
    } else {
      t.write_file("Longfile Alpha.sid", "");
    }
    EXPECT_EQ(path_form(t, 1, "longfile beta.sid"), by_the_machine ? "C:\\LONGFI~1.SID" : "C:\\LONGFI~2.SID");
    EXPECT_EQ(path_form(t, 1, "longfile alpha.sid"), by_the_machine ? "C:\\LONGFI~2.SID" : "C:\\LONGFI~1.SID");
  }
  TestMachine t;
  for (const char* name : {"Longfile Alpha.sid", "Longfile Beta.sid"}) t.write_file(name, "");
  EXPECT_TRUE(reachable(t, "LONGFILE BETA.SID"));
  ASSERT_FALSE(t.call(0x7156, "longfile alpha.sid", "Longfile Gamma.sid").carry());
  EXPECT_FALSE(reachable(t, "LONGFILE ALPHA.SID"));
  EXPECT_EQ(path_form(t, 1, "LONGFILE GAMMA.SID"), "C:\\LONGFI~1.SID");
  EXPECT_EQ(path_form(t, 1, "LONGFILE BETA.SID"), "C:\\LONGFI~2.SID");
  ASSERT_FALSE(t.call(0x7141, "longfile beta.sid").carry());
  t.call(0x3E00, Regs().bx(opened(t, 0x716C, "Longfile Delta.sid", Regs().bx(0x12).dx(0x10))));
  EXPECT_EQ(path_form(t, 1, "LONGFILE DELTA.SID"), "C:\\LONGFI~2.SID");
  EXPECT_EQ(path_form(t, 2, "LONGFI~2.SID"), "C:\\Longfile Delta.sid");
}

TEST(ShortNameCache, ASearchListsEachAliasOnce) {
  TestMachine t;
  for (const Named& named : clashing) t.write_file(named.host, "");
  t.call(0x1A00, Regs().dx(machine::transfer_area::record.offset));
  std::multiset<std::string> found;
  for (Registers regs = t.call(0x4E00, "*.*", Regs().cx(0x3F)); !regs.carry(); regs = t.call(0x4F00)) {
    found.insert(t.memory().read_string(machine::transfer_area::record + 0x1E, 13));
  }
  std::multiset<std::string> aliases;
  for (const Named& named : clashing) aliases.insert(named.alias);
  EXPECT_EQ(found, aliases);
}

}  // namespace
}  // namespace short_name_cache_test
}  // namespace platform::dos
