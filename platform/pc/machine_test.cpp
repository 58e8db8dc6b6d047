// The machine as a program meets it: the prefix, the interrupt entries and the end of the
// program.
#include "platform/pc/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/faulty_calls.h"
#include "testing/test_machine.h"

namespace platform::pc {
namespace machine_test {
namespace {

using machine::Registers;

// The strings of the environment block, the empty string that ends them, a word, and the
// program's path.
std::string program_path_in(const machine::RealMemory& memory) {
  machine::FarPtr at{memory.read16({machine::psp_segment, 0x2C}), 0};
  while (memory.read8(at) != 0) at = at + static_cast<uint16_t>(memory.read_string(at).size() + 1);
  return memory.read_string(at + 3);
}

TEST(Machine, PrefixHoldsTheCommandTailAndTheProgramPath) {
  TestMachineOptions options;
  options.arguments = {"my tune.sid", "3"};
  TestMachine t(options);
  const machine::RealMemory& memory = t.memory();
  const machine::FarPtr tail{machine::psp_segment, 0x80};
  const std::string expected = " \"my tune.sid\" 3";
  EXPECT_EQ(memory.read8(tail), expected.size());
  EXPECT_EQ(memory.read_string(tail + 1, expected.size()), expected);
  EXPECT_EQ(memory.read8(tail + static_cast<uint16_t>(1 + expected.size())), 0x0D);
  const uint16_t environment = memory.read16({machine::psp_segment, 0x2C});
  EXPECT_EQ(environment, machine::environment_segment);
  EXPECT_EQ(program_path_in(memory), "C:\\VELKO.EXE");
}

// A path that the host is asked for reaches the prefix only when the program reads it.
TEST(Machine, AProgramPathAskedOfTheHostIsAskedOnceWhenTheProgramReadsIt) {
  static int asked = 0;
  TestMachine t;
  machine::MachineConfig config = t.config();
  config.program_path = machine::ProgramPath([] {
    ++asked;
    return std::string("/usr/bin/velko");
  });
  Machine machine(config, t.console());
  EXPECT_EQ(asked, 0);
  machine.place_program_path();
  machine.place_program_path();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(program_path_in(machine.memory()), "C:\\usr\\bin\\velko");
}

// An argument that could not name its file as written comes as the DOS path that the
// kernel resolves, relative where it was relative; every other keeps the plain rule.
TEST(Machine, AnArgumentNamingAHostFileTheCodePageCannotShowComesAsItsDosPath) {
  TestMachine t;
  for (const char* name : {"Søren – Tune.sid", "Long Dir/Søren – Tune.sid", "☺.sid", "\x01.sid", "Long Dir/?.sid",
                           "Long Dir/a\"b.sid"}) {
    t.write_file(name, "");
  }
  const std::string absolute = t.host("Long Dir/Søren – Tune.sid").native();
  struct Row {
    std::string argument;
    std::string word;  // in the tail
    bool long_names = true;
  };
  const Row rows[] = {
      {"Søren – Tune.sid", "S_REN_~1.SID"},
      {"Long Dir/Søren – Tune.sid", "\"Long Dir\\S_REN_~1.SID\""},
      {"Long Dir/Søren – Tune.sid", "LONGDI~1\\S_REN_~1.SID", false},
      {"./Long Dir/../Søren – Tune.sid", "\".\\Long Dir\\..\\S_REN_~1.SID\""},
      {absolute, "\"C:\\Long Dir\\S_REN_~1.SID\""},
      {"☺.sid", "_~2.SID"},
      {"\x01.sid", "_~1.SID"},
      {"Gone – Tune.sid", "\"Gone ? Tune.sid\""},
      {"Søren – Tune.sid/x", "\"S?ren ? Tune.sid/x\""},
      {"/nowhere/ø", "/nowhere/?"},
      {"Long Dir/?.sid", "\"Long Dir\\_~1.SID\""},
      {"Long Dir/a\"b.sid", "\"Long Dir\\A_B~1.SID\""},
      {"\"Long Dir/x.sid\"", "\"Long Dir/x.sid\""},
      {"C:\\Long Dir\\x.sid", "\"C:\\Long Dir\\x.sid\""},
  };
  for (const Row& row : rows) {
    machine::MachineConfig config = t.config();
    config.arguments = {row.argument, "2"};
    config.long_names = row.long_names;
    const Machine machine(config, t.console());
    const machine::FarPtr tail{machine::psp_segment, 0x80};
    EXPECT_EQ(machine.memory().read_string(tail + 1, machine.memory().read8(tail)), ' ' + row.word + " 2")
        << row.argument;
  }
}

// Only an argument that names a host entry pays for the listing of its directory: a DOS
// path, the user's own quoting and a name that is gone are passed as written for the price
// of one status each.
TEST(Machine, AnArgumentThatNamesNoHostEntryListsNoDirectory) {
  TestMachineOptions options;
  options.arguments = {"C:\\Tunes\\x.sid", "\"my tune.sid\"", "gone ø.sid", "Tunes/*.sid", "2"};
  TestMachine t(options);
  EXPECT_EQ(t.machine().directory_work().listings, 0u);
}

TEST(Machine, EndOfProgramUnwindsToRunWithTheExitCodeAndClosesFiles) {
  TestMachine t;
  uint16_t handle = 0;
  const int code = t.machine().run([&] {
    handle = t.call(0x3C00, "LEFT.TXT").ax;
    t.memory().write_string(machine::transfer_area::data, "abc");
    Registers regs;
    regs.bx = handle;
    regs.cx = 3;
    regs.dx = machine::transfer_area::data.offset;
    t.call(0x4000, regs);
    t.call(0x4C07);
    ADD_FAILURE() << "4Ch returned";
  });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(t.read_file("LEFT.TXT"), "abc");
  Registers regs;
  regs.bx = handle;
  EXPECT_TRUE(t.call(0x3E00, regs).carry()) << "the handle was closed at the end";
  EXPECT_EQ(t.machine().run([] {}), 0);
}

// A machine that ends its process at 4Ch calls its end with the code once the files the
// program left open are synced and closed, while every frame of the program still stands.
TEST(Machine, EndOfProgramEndsTheProcessWhereTheProgramStandsOnceItsFilesAreClosed) {
  struct Ended {};
  struct Seen {
    int code = -1;
    std::vector<std::string> last_calls;
    bool frame_standing = false;
  };
  static Seen seen;
  static host::FaultyCalls calls;
  static bool frame_standing = false;
  TestMachineOptions options;
  options.host_calls = &calls;
  TestMachine t(options);
  machine::MachineConfig config = t.config();
  config.end_process = [](int code) {
    seen.code = code;
    for (size_t i = calls.recorded().size() - 2; i < calls.recorded().size(); ++i) {
      seen.last_calls.emplace_back(host::name_of(calls.recorded()[i].call));
    }
    seen.frame_standing = frame_standing;
    throw Ended{};
  };
  Machine machine(config, t.console());
  const auto call = [&machine](uint16_t ax, Registers regs = {}) {
    regs.ax = ax;
    regs.ds = machine::transfer_area::segment;
    machine.int21(regs);
    return regs;
  };
  EXPECT_THROW(machine.run([&] {
    struct Frame {
      Frame() { frame_standing = true; }
      ~Frame() { frame_standing = false; }
    } frame;
    machine.memory().write_string(machine::transfer_area::first_name, "LEFT.TXT");
    Registers regs;
    regs.bx = call(0x3C00).ax;
    machine.memory().write_string(machine::transfer_area::data, "abc");
    regs.cx = 3;
    regs.dx = machine::transfer_area::data.offset;
    call(0x4000, regs);
    call(0x4C07);
  }), Ended);
  EXPECT_EQ(seen.code, 7);
  EXPECT_EQ(seen.last_calls, (std::vector<std::string>{"fdatasync", "close"}));
  EXPECT_TRUE(seen.frame_standing) << "the program's frames were unwound before the end";
  EXPECT_EQ(t.read_file("LEFT.TXT"), "abc");
}

TEST(Machine, WindowsQueryAnswersTheConfiguredVersionOrNothing) {
  struct Row {
    std::optional<uint16_t> version;
    uint16_t ax, bx;
  };
  for (const Row& row : {Row{0x0400, 0x0000, 0x0400}, Row{0x0395, 0x0000, 0x0395}, Row{std::nullopt, 0x160A, 0x1234}}) {
    TestMachineOptions options;
    options.windows_version = row.version;
    TestMachine t(options);
    Registers regs;
    regs.ax = 0x160A;
    regs.bx = 0x1234;
    t.machine().int2f(regs);
    EXPECT_EQ(regs.ax, row.ax);
    EXPECT_EQ(regs.bx, row.bx);
  }
}

TEST(Machine, OtherInterruptsAndUnknownFunctions) {
  TestMachine t;
  Registers regs;
  regs.ax = 0x1234;
  const Registers before = regs;
  t.machine().interrupt(0x10, regs);
  EXPECT_EQ(regs, before);
  EXPECT_EQ(error_of(t.call(0x6500)), dos::DosError::invalid_function);
  EXPECT_EQ(Answer::of(t.call(0x71FF)), Answer::unsupported());
}

TEST(Machine, PlainDosAnswersEveryLongNameCallWith7100AndLeavesTheRest) {
  TestMachine t(TestMachineOptions::plain_dos());
  t.write_file("FILE.TXT", "x");
  Registers regs;
  regs.bx = 0x1111;
  regs.cx = 0x2222;
  regs.si = 0;
  const Registers after = t.call(0x716C, "FILE.TXT", regs);
  EXPECT_EQ(Answer::of(after), Answer::unsupported());
  EXPECT_EQ(after.bx, 0x1111);
  EXPECT_EQ(after.cx, 0x2222);
  EXPECT_FALSE(t.call(0x3D00, "FILE.TXT").carry());
}

}  // namespace
}  // namespace machine_test
}  // namespace platform::pc
