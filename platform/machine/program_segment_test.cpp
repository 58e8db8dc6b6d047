/*
 * Checks how host arguments and paths become the bytes that a DOS program finds in memory. The
 * first tests compare plain strings and pin quoting, code page conversion, path lookup and the cut
 * of the tail. The fixture tests write a prefix and an environment block into memory and read them
 * back at their offsets, each with a fresh memory of its own.
 */
#include "platform/machine/program_segment.h"

#include <gtest/gtest.h>

#include "platform/pc/machine.h"

namespace platform::machine {
namespace program_segment_test {
namespace {

using Arguments = std::vector<std::string>;

TEST(CommandTail, IsWhatACommandInterpreterPasses) {
  const std::pair<Arguments, std::string_view> rows[] = {
      {{}, ""},
      {{"my tune.sid", "3"}, " \"my tune.sid\" 3"},
      {{"\"my tune\".sid", "3"}, " \"my tune\".sid 3"},  // the user's own quoting passes
      {{"say\"hi"}, " say\"hi"},
      {{"x\ty"}, " x\ty"},                              // only the blank needs quotes
      {{"Ölfaß.sid"}, " \x99lfa\xE1.sid"},
      {{"a€b c.sid"}, " \"a?b c.sid\""},
      // A tail has no form for an empty word that keeps the later words in their places.
      {{"", "3"}, ""},
      {{"x.sid", ""}, " x.sid"},
      {{"x.sid", "", "3"}, " x.sid"},
  };
  for (const auto& [arguments, expected] : rows) {
    // With no lookup given, a character outside the code page falls back to "?", and a blank
    // beside it still brings the quotes.
    EXPECT_EQ(command_tail_for(arguments), expected) << expected;
  }
}

TEST(CommandTail, AnArgumentThatCannotNameAFileAsWrittenPassesAsItsDosPath) {
  std::vector<std::string> asked;
  const ArgumentPath dos_path = [&asked](const std::string& argument) -> std::optional<std::string> {
    // Recorded before the answer is chosen, so misses count too and the order of lookups can be
    // compared.
    asked.push_back(argument);
    if (argument == "Søren – Tune.sid") return "S_REN_~1.SID";
    if (argument == "Long Dir/ø.sid") return "Long Dir\\_~1.SID";
    if (argument == "\x01.sid") return "_~1.SID";
    if (argument == "a\"b.sid") return "A_B~1.SID";
    if (argument == "d?r/*.sid") return "D_R~1\\_~1.SID";
    return std::nullopt;
  };
  // Quoting follows the looked-up path: the blank in "Long Dir\_~1.SID" brings quotes, while
  // "S_REN_~1.SID" has lost its blanks and needs none.
  EXPECT_EQ(command_tail_for({"Søren – Tune.sid", "2", "Long Dir/ø.sid", "\x01.sid", "gone ø.sid", "Ölfaß.sid"}, dos_path),
            " S_REN_~1.SID 2 \"Long Dir\\_~1.SID\" _~1.SID \"gone ?.sid\" \x99lfa\xE1.sid");
  EXPECT_EQ(asked, (Arguments{"Søren – Tune.sid", "Long Dir/ø.sid", "\x01.sid", "gone ø.sid"}))
      << "an argument that names a file as written is not looked up";
  // A host name holding a character that no long name holds is looked up too; the user's
  // own DOS quoting and DOS paths name no host entry and pass as written.
  asked.clear();
  EXPECT_EQ(command_tail_for({"a\"b.sid", "d?r/*.sid", "\"my tune.sid\"", "C:\\dir\\x.sid", "*.sid", "dir/x.sid"}, dos_path),
            " A_B~1.SID D_R~1\\_~1.SID \"my tune.sid\" C:\\dir\\x.sid *.sid dir/x.sid");
  // "dir/x.sid" is absent because a slash separates host components, and both parts can stand as
  // written; a backslash or colon inside a component asks for a lookup.
  EXPECT_EQ(asked, (Arguments{"a\"b.sid", "d?r/*.sid", "\"my tune.sid\"", "C:\\dir\\x.sid", "*.sid"}));
  // The cut falls on the looked-up path: one blank and 125 of its 130 characters.
  EXPECT_EQ(command_tail_for({std::string(130, 'x') + "ø"}, [](const std::string&) { return std::string(130, 'Y'); }),
            ' ' + std::string(125, 'Y'));
}

TEST(CommandTail, IsCutAt126CodePageCharacters) {
  EXPECT_EQ(command_tail_for({std::string(200, 'a')}), ' ' + std::string(125, 'a'));
  // "é" takes two bytes in UTF-8 but one in the tail.
  std::string accents;
  for (int i = 0; i < 130; ++i) accents += "é";
  // The 260 bytes of input become 130 codes before the cut; cutting the UTF-8 first would leave 62
  // whole characters and half of another.
  EXPECT_EQ(command_tail_for({accents}), ' ' + std::string(125, '\x82'));
}

TEST(DosPath, NamesTheHostPathOnDriveC) {
  const std::pair<std::string_view, std::string_view> rows[] = {
      {"/usr/local/bin/velko", "C:\\usr\\local\\bin\\velko"},
      {"/", "C:\\"},
      {"/Mixed Case/Velko", "C:\\Mixed Case\\Velko"},
      {"/home/jürgen/velko", "C:\\home\\j\x81rgen\\velko"},
      {"/opt/€/velko", "C:\\opt\\?\\velko"},
      {"//usr//bin/velko", "C:\\usr\\bin\\velko"},
  };
  for (const auto& [host, expected] : rows) EXPECT_EQ(dos_path_for(host), expected) << host;
}

class ProgramPrefix : public ::testing::Test {
 protected:
  std::string bytes_at(FarPtr at, size_t count) const {
    std::string out(count, '\0');
    memory.read_block(at, {reinterpret_cast<uint8_t*>(out.data()), count});
    return out;
  }

  RealMemory memory;
  const FarPtr tail_at{psp_segment, 0x80};
};

TEST_F(ProgramPrefix, HoldsTheTailAndTheEnvironmentBlock) {
  write_program_prefix(memory, " \"my tune.sid\" 3", "C:\\usr\\bin\\velko");

  EXPECT_EQ(bytes_at(tail_at, 18), "\x10 \"my tune.sid\" 3\r");
  EXPECT_EQ(memory.read16({psp_segment, 0x2C}), environment_segment);
  // The length is explicit because the literal holds zero bytes: 22 characters, two zeros, the
  // word 1 with its low byte first, then the path at offset 26.
  const std::string block("COMSPEC=C:\\COMMAND.COM\0\0\x01\0C:\\usr\\bin\\velko\0", 43);
  EXPECT_EQ(bytes_at({environment_segment, 0}, block.size()), block);
}

TEST_F(ProgramPrefix, EmptyTailIsACarriageReturnAlone) {
  write_program_prefix(memory, "", "C:\\VELKO.EXE");
  EXPECT_EQ(bytes_at(tail_at, 2), std::string("\0\r", 2));
}

TEST_F(ProgramPrefix, StaysInsideItsAreas) {
  const FarPtr behind_prefix{psp_segment, 0x100};
  // A marker on the first byte past the prefix: the tail's 128 bytes, 80h to FFh, end right before
  // it.
  memory.write8(behind_prefix, 0xAA);
  const std::string long_path = "C:\\" + std::string(5000, 'x');

  write_program_prefix(memory, std::string(300, 't'), long_path);

  EXPECT_EQ(memory.read8(tail_at), 126);
  EXPECT_EQ(memory.read8(tail_at + 127), '\r');
  EXPECT_EQ(memory.read8(behind_prefix), 0xAA);
  // The path is cut where the block meets the prefix, and the prefix is unharmed.
  EXPECT_EQ(memory.read16({psp_segment, 0x2C}), environment_segment);
  EXPECT_EQ(memory.read8(tail_at + 1), 't');
  const std::string path = memory.read_string({environment_segment, 26});
  EXPECT_EQ(long_path.substr(0, path.size()), path);
  // The path's closing zero is the last byte before the prefix, at 16 bytes to a segment step.
  // This also rules out an empty path, which the comparison above would accept.
  EXPECT_EQ(26 + path.size() + 1, size_t{psp_segment - environment_segment} * 16);
}

}  // namespace
}  // namespace program_segment_test
}  // namespace platform::machine
