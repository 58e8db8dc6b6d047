// The DOS names of host entries: aliases given once in sorted order and kept, long names
// in code page 437, and names that code page cannot hold left out.
#include "platform/short_name_cache.h"

#include <gtest/gtest.h>

#include "platform/test_machine.h"

namespace platform {
namespace {

std::vector<std::string> short_names_of(ShortNameCache& cache, const std::filesystem::path& directory) {
  uint16_t error = 0;
  const std::vector<DirectoryEntry>* entries = cache.entries(directory.native(), error);
  EXPECT_NE(entries, nullptr);
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : *entries) names.push_back(entry.long_name + "=" + entry.short_name);
  return names;
}

TEST(ShortNameCache, AliasesFollowTheSortedHostNamesAndAreKept) {
  TestMachine t;
  // Written in an order other than the sorted one.
  for (const char* name : {"Longfile Gamma.sid", "Longfile Alpha.sid", "Longfile Beta.sid"}) t.write_file(name, name);
  ShortNameCache cache;
  // The first look at the directory sorts the host names before it numbers them, so Alpha gets 1,
  // Beta 2 and Gamma 3 although Gamma was written first.
  EXPECT_EQ(short_names_of(cache, t.root()),
            (std::vector<std::string>{"Longfile Alpha.sid=LONGFI~1.SID", "Longfile Beta.sid=LONGFI~2.SID",
                                      "Longfile Gamma.sid=LONGFI~3.SID"}));
  // The file goes behind the cache's back, without a call of remove(), so the next look has to
  // notice the change from the host's listing.
  std::filesystem::remove(t.host("Longfile Alpha.sid"));
  t.write_file("Longfile Aardvark.sid", "");
  // Entries that are gone are dropped before new names get their aliases, which frees LONGFI~1.SID
  // for Aardvark. The new entry is appended, so it comes last here although it sorts first.
  EXPECT_EQ(short_names_of(cache, t.root()),
            (std::vector<std::string>{"Longfile Beta.sid=LONGFI~2.SID", "Longfile Gamma.sid=LONGFI~3.SID",
                                      "Longfile Aardvark.sid=LONGFI~1.SID"}))
      << "a name that came later gets the smallest number free; the others keep theirs";
  uint16_t error = 0;
  // A failed listing returns before the cache stores anything for the directory; 2 is the DOS code
  // for a file not found.
  EXPECT_EQ(cache.entries(t.host("none").native(), error), nullptr);
  EXPECT_EQ(error, 2);
}

// Asks function 7160h with CL = 1 for the short form of a path. The name is written through `t`
// while the call and the answer go through `machine`, so both must use the same memory; another
// machine needs the name written into its own, as the test below does.
std::string short_path(TestMachine& t, Machine& machine, std::string_view name) {
  t.memory().write_string(transfer_area::first_name, name);
  Registers regs = Regs().ax(0x7160).cx(1).ds(transfer_area::segment).es(transfer_area::segment).di(transfer_area::answer.offset);
  machine.int21(regs);
  EXPECT_FALSE(regs.carry()) << name;
  return machine.memory().read_string(transfer_area::answer);
}

TEST(ShortNameCache, TheSameTreeGivesTheSameAliasesOnAnotherMachine) {
  TestMachine t;
  for (const char* name : {"Longfile Beta.sid", "Longfile Alpha.sid"}) t.write_file(name, name);
  // Only Beta is asked for, yet it gets number 2: the first look numbers the whole directory, and
  // Alpha sorts before it.
  EXPECT_EQ(short_path(t, t.machine(), "Longfile Beta.sid"), "C:\\LONGFI~2.SID");
  const std::unique_ptr<Machine> second = t.another_machine();
  second->memory().write_string(transfer_area::first_name, "Longfile Beta.sid");
  Registers regs = Regs().ax(0x7160).cx(1).ds(transfer_area::segment).es(transfer_area::segment).di(transfer_area::answer.offset);
  second->int21(regs);
  EXPECT_EQ(second->memory().read_string(transfer_area::answer), "C:\\LONGFI~2.SID");
  const Registers open = t.call(0x3D00, "LONGFI~2.SID");
  ASSERT_FALSE(open.carry());
  // Each file holds its own name, so the 17 bytes of "Longfile Beta.sid" show which file the alias
  // opened.
  t.call(0x3F00, Regs().bx(open.ax).cx(17).dx(transfer_area::data.offset));
  EXPECT_EQ(t.memory().read_string(transfer_area::data, 17), "Longfile Beta.sid");
}

TEST(ShortNameCache, ANameOutsideAsciiRoundTripsThroughCodePage437) {
  TestMachine t;
  t.write_file("Müsik.sid", "m");
  const std::string in_cp437 = "M\x81sik.sid";
  // DX = 1 opens a file that exists and creates none, so success means that byte 81h was matched
  // with the "ü" of the UTF-8 host name.
  const Registers open = t.call(0x716C, in_cp437, Regs().bx(0x20).dx(1));
  EXPECT_FALSE(open.carry());
  // CL = 2 asks for the long form. The query is in upper case except for 81h, and the answer must
  // come back in the case of the host name.
  Registers regs = t.call(0x7160, "M\x81SIK.SID", Regs().cx(2).di(transfer_area::answer.offset));
  EXPECT_EQ(t.answer(), "C:\\" + in_cp437);
  // DX = 10h creates a file that does not exist yet, which tests the other direction: 82h must
  // become the UTF-8 "é" in the host name.
  EXPECT_FALSE(t.call(0x716C, "Caf\x82.txt", Regs().bx(0x12).dx(0x10)).carry());
  EXPECT_TRUE(t.exists("Café.txt"));
  regs = t.call(0x7160, "CAF\x82.TXT", Regs().cx(2).di(transfer_area::answer.offset));
  EXPECT_FALSE(regs.carry());
  EXPECT_EQ(t.answer(), "C:\\Caf\x82.txt");
}

TEST(ShortNameCache, ANameWithNoCodePage437FormIsNotOpenable) {
  TestMachine t;
  t.write_file("音楽.sid", "x");
  for (const char* name : {"__~1.SID", "_~1.SID", "??.sid", "*.sid"}) {
    EXPECT_EQ(t.call(0x3D00, name).ax, 2) << name;
    EXPECT_EQ(t.call(0x716C, name, Regs().bx(0x20).dx(1)).ax, 2) << name;
  }
  const Registers search = t.call(0x4E00, "*.*", Regs().cx(0x3F));
  EXPECT_TRUE(search.carry());
  EXPECT_EQ(search.ax, 18);
}

}  // namespace
}  // namespace platform
