// The classic directory search: short names matched with wildcards, the attribute mask,
// the entry laid out in the disk transfer area, and its answers when nothing is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "testing/stamp_fixture.h"
#include "testing/test_machine.h"

namespace platform::dos {
namespace search_functions_test {
namespace {

using machine::Registers;

// These tests drive the directory search through its DOS calls on a test machine, then read what
// it left in emulated memory. Each test starts with the same three files and one empty directory
// in the root, and with the transfer area at `dta`. A 4Eh call starts a search and leaves its
// state in that area, and a 4Fh call continues from there, so the order of calls matters and a
// found entry must be read before the next call that finds one.
constexpr machine::FarPtr dta = machine::transfer_area::record;

class DirectorySearch : public ::testing::Test {
 protected:
  // `LongFileName.sid` is too long for a classic name and is found as LONGFI~1.SID, while
  // LONGFILE.SID fits in eight characters and keeps its name. 1Ah comes last but before any
  // search, since the tests read results at `dta`.
  void SetUp() override {
    t.write_file("LongFileName.sid", "long!");
    t.write_file("LONGFILE.SID", "short");
    t.write_file("EXIST.TXT", "abc");
    t.make_directory("SUB");
    t.call(0x1A00, Regs().dx(dta.offset));
  }

  // The default mask 0x3F includes the hidden, system and directory bits, so attributes exclude
  // nothing unless a test passes its own mask.
  Registers first(std::string_view pattern, uint16_t attributes = 0x3F) {
    return t.call(0x4E00, pattern, Regs().cx(attributes));
  }
  std::string found() { return t.memory().read_string(dta + 0x1E, 13); }
  // Every name that a search reports, in order.
  std::vector<std::string> all(std::string_view pattern, uint16_t attributes) {
    std::vector<std::string> names;
    // The name is taken before 4Fh runs again, because the next match overwrites it.
    for (Registers regs = first(pattern, attributes); !regs.carry(); regs = t.call(0x4F00)) names.push_back(found());
    return names;
  }

  TestMachine t;
};

TEST_F(DirectorySearch, AnswersAsDos) {
  struct Row {
    const char* pattern;
    Answer answer;
    const char* name;
  };
  // LONGFILENAME.SID finds LONGFILE.SID because the pattern's base is cut to eight characters.
  // EXIST.TXT\*.* fails on its path, since the part before the separator is a file.
  const Row rows[] = {
      {"LONGFI~?.SID", 0, "LONGFI~1.SID"},
      {"LONGFILENAME.SID", 0, "LONGFILE.SID"},
      {"exist.txt", 0, "EXIST.TXT"},
      {"C:\\SUB", 0, "SUB"},
      {"NODIR\\*.*", DosError::path_not_found, ""},
      {"EXIST.TXT\\*.*", DosError::path_not_found, ""},
      {"*.XYZ", DosError::no_more_files, ""},
      {"MISSING.TXT", DosError::no_more_files, ""},
      {"SUB\\*.*", 0, "."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pattern);
    // A failing search leaves the name field untouched, so without this a failing row would read
    // the name found by the row before it.
    t.memory().write_string(dta + 0x1E, "");
    EXPECT_EQ(Answer::of(first(row.pattern)), row.answer);
    EXPECT_EQ(found(), row.name);
  }
}

TEST_F(DirectorySearch, MaskLetsDirectoriesThroughOnlyWhenAsked) {
  EXPECT_EQ(all("*.*", 0x00), (std::vector<std::string>{"EXIST.TXT", "LONGFILE.SID", "LONGFI~1.SID"}));
  EXPECT_EQ(all("*", 0x10), (std::vector<std::string>{"EXIST.TXT", "LONGFILE.SID", "LONGFI~1.SID", "SUB"}));
  // The failed call that ended the loop left the position at the end of the list, so asking again
  // fails the same way.
  const Registers after_last = t.call(0x4F00);
  EXPECT_EQ(error_of(after_last), DosError::no_more_files);
  // A mask of exactly 0x08 ends the search at once; 0x3F contains that bit too but searches
  // normally.
  EXPECT_TRUE(first("*.*", 0x08).carry()) << "no drive has a volume label";
}

// A subdirectory begins with "." and "..", which a mask with the directory bit finds first;
// the root has neither.
TEST_F(DirectorySearch, ASubdirectoryGivesItsDotEntriesFirstWhenDirectoriesAreAsked) {
  t.write_file("SUB/INNER.TXT", "in");
  t.make_directory("SUB/DEEPER");
  struct Row {
    const char* pattern;
    uint16_t attributes;
    std::vector<std::string> names;
  };
  // Masks 0x00 and 0x06 lack the directory bit, which removes DEEPER along with the dot entries;
  // *.TXT removes them by name instead.
  const Row rows[] = {
      {"SUB\\*.*", 0x10, {".", "..", "DEEPER", "INNER.TXT"}},
      {"SUB\\*", 0x16, {".", "..", "DEEPER", "INNER.TXT"}},
      {"SUB\\????????.???", 0x10, {".", "..", "DEEPER", "INNER.TXT"}},
      {"SUB\\*.*", 0x00, {"INNER.TXT"}},
      {"SUB\\*.*", 0x06, {"INNER.TXT"}},
      {"SUB\\*.TXT", 0x10, {"INNER.TXT"}},
      {"SUB\\DEEPER\\*.*", 0x10, {".", ".."}},
      {"*.*", 0x10, {"EXIST.TXT", "LONGFILE.SID", "LONGFI~1.SID", "SUB"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pattern + std::string(" mask ") + std::to_string(row.attributes));
    EXPECT_EQ(all(row.pattern, row.attributes), row.names);
  }
  ASSERT_FALSE(t.call(0x3B00, "SUB").carry());
  EXPECT_EQ(all("*.*", 0x10), (std::vector<std::string>{".", "..", "DEEPER", "INNER.TXT"}))
      << "the current directory is searched as any other";
}

// Both dot entries carry the directory bit alone, size 0 and the subdirectory's own stamp,
// not the parent's.
TEST_F(DirectorySearch, TheDotEntriesCarryTheSubdirectorysStamp) {
  t.write_file("SUB/INNER.TXT", "in");
  // The stamps are set after INNER.TXT is written, as creating a file changes its directory's
  // time. The root is put 400 days earlier so that a ".." carrying the parent's stamp would fail.
  longname::set_host_time(t.host("SUB"), longname::stamp_time());
  longname::set_host_time(t.root(), longname::stamp_time() - 86400 * 400);
  for (const char* name : {".", ".."}) {
    SCOPED_TRACE(name);
    // Filling the field first exposes any byte that the search does not clear after the short
    // name.
    t.memory().write_string(dta + 0x1E, "XXXXXXXXXXXX");
    const Registers found = std::string_view(name) == "." ? first("SUB\\*.*", 0x10) : t.call(0x4F00);
    EXPECT_EQ(Answer::of(found), Answer(uint16_t{0}));
    EXPECT_EQ(t.memory().read8(dta + 0x15), 0x10);
    EXPECT_EQ(t.memory().read16(dta + 0x16), longname::stamp_clock);
    EXPECT_EQ(t.memory().read16(dta + 0x18), longname::stamp_date);
    EXPECT_EQ(t.memory().read32(dta + 0x1A), 0u);
    std::array<uint8_t, 13> name_field{};
    t.memory().read_block(dta + 0x1E, name_field);
    std::array<uint8_t, 13> expected{};
    std::copy_n(name, std::strlen(name), expected.begin());
    EXPECT_EQ(name_field, expected) << "the name, then zeros to the end of the field";
  }
}

TEST_F(DirectorySearch, HiddenEntriesNeedTheirBit) {
  ASSERT_FALSE(t.call(0x4301, "EXIST.TXT", Regs().cx(0x22)).carry());
  if (t.call(0x4300, "EXIST.TXT").cx != 0x22) GTEST_SKIP() << "this file system keeps no DOS attributes";
  // 0x22 has the hidden bit 0x02, which mask 0x00 rejects and mask 0x02 admits; bit 0x20 plays no
  // part in the choice.
  EXPECT_EQ(all("EXIST.*", 0x00), std::vector<std::string>{});
  EXPECT_EQ(all("EXIST.*", 0x02), std::vector<std::string>{"EXIST.TXT"});
  EXPECT_EQ(t.memory().read8(dta + 0x15), 0x22);
}

TEST_F(DirectorySearch, TheEntryCarriesSizeAttributesAndStamp) {
  ASSERT_FALSE(first("LONGFI~1.SID").carry());
  EXPECT_EQ(t.memory().read32(dta + 0x1A), 5u);
  EXPECT_EQ(t.memory().read8(dta + 0x15), 0x20);
  const Registers open = t.call(0x3D00, "LONGFI~1.SID");
  const Registers stamp = t.call(0x5700, Regs().bx(open.ax));
  EXPECT_EQ(t.memory().read16(dta + 0x16), stamp.cx);
  EXPECT_EQ(t.memory().read16(dta + 0x18), stamp.dx);
}

TEST_F(DirectorySearch, TransferAreaIsSetAndGiven) {
  const Registers regs = t.call(0x2F00);
  EXPECT_EQ(regs.es, dta.segment);
  EXPECT_EQ(regs.bx, dta.offset);
}

TEST_F(DirectorySearch, SearchGoesOnFromACopyOfTheArea) {
  ASSERT_FALSE(first("*.*", 0).carry());
  // The name starts at 0x1E, or 30, and takes 13 bytes, so 43 bytes hold both the search state and
  // the entry.
  std::array<uint8_t, 43> copy{};
  t.memory().read_block(dta, copy);
  t.call(0x1A00, Regs().dx(machine::transfer_area::answer.offset));
  t.memory().write_block(machine::transfer_area::answer, copy);
  // The search number and position come from the current area, so the copy resumes at position 1,
  // after EXIST.TXT.
  ASSERT_FALSE(t.call(0x4F00).carry());
  EXPECT_EQ(t.memory().read_string(machine::transfer_area::answer + 0x1E, 13), "LONGFILE.SID");
}

}  // namespace
}  // namespace search_functions_test
}  // namespace platform::dos
