// The long-filename functions (71xxh) on a small host tree: their registers, the long
// names kept as written, and the 7100h answer where there are no long names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos/dos_time.h"
#include "testing/faulty_calls.h"
#include "testing/stamp_fixture.h"
#include "testing/test_machine.h"

namespace platform::dos {
namespace long_name_functions_test {
namespace {

using machine::Registers;

// "My Tune.sid", EXIST.TXT, READONLY.TXT and "Long Directory" holding "Inner File.txt".
void lay_tree(const TestMachine& t) {
  t.write_file("My Tune.sid", "PSID");
  t.write_file("EXIST.TXT", "abc");
  t.write_file("READONLY.TXT", "ro");
  // The file is written before it is marked, so the tree is laid without writing to a read-only
  // file.
  t.make_read_only("READONLY.TXT");
  // The file inside keeps "Long Directory" from being empty, which is what the rmdir row in the
  // table relies on to be refused.
  t.write_file("Long Directory/Inner File.txt", "in");
}

struct Call {
  // The defaults let a table row give only what its function reads. A rename row passes {} for the
  // registers to reach the second name.
  Call(uint16_t function, std::string first = {}, Registers given = {}, std::string other = {})
      : ax(function), name(std::move(first)), regs(given), second(std::move(other)) {}
  uint16_t ax;
  std::string name;    // DS:DX, and DS:SI (offset 0 of the transfer area)
  Registers regs;
  std::string second;  // ES:DI
};

// The empty strings choose the overload: without a first name the registers go in as given, as the
// 7147h row with DX = 25 needs, and a second name counts only when there is a first.
Registers make_call(TestMachine& t, const Call& call) {
  if (call.name.empty()) return t.call(call.ax, call.regs);
  return call.second.empty() ? t.call(call.ax, call.name, call.regs)
                             : t.call(call.ax, call.name, call.second, call.regs);
}

// BX and DX as open_request takes them apart. The default 12h is access 2 (read and write) with
// sharing 10h; callers pass 20h for read access with sharing 20h, or 412h to add the 400h bit that
// makes DI an alias number.
Regs open_action(uint16_t action, uint16_t access = 0x12) { return std::move(Regs().bx(access).dx(action)); }

// The answer is AX after success, or the error. CX is compared only in rows that give it.
struct Row {
  const char* what;
  Call call;
  Answer answer;
  std::optional<uint16_t> cx = std::nullopt;
};

// A successful open answers 5, the first handle after DOS's five standard ones, and CX tells what
// was done: 1 opened, 2 created, 3 replaced. Functions with no result leave AX as it was called,
// so a delete answers 7141h. Action 3 asks to open and to replace at once, which open_request
// refuses with invalid_function. In the 7147h row DL = 25 means drive index 24, Y:, which the
// machine does not have.
const Row rows[] = {
    {"open a long name with blanks", {0x716C, "My Tune.sid", open_action(1)}, 5, 1},
    {"the same name in other case", {0x716C, "MY TUNE.SID", open_action(1)}, 5, 1},
    {"the same file by its alias", {0x716C, "MYTUNE~1.SID", open_action(1)}, 5, 1},
    {"create-new of an existing name", {0x716C, "my tune.sid", open_action(0x10)}, DosError::file_exists},
    {"replace an existing file", {0x716C, "EXIST.TXT", open_action(0x12)}, 5, 3},
    {"open or create a missing one", {0x716C, "Fresh File.txt", open_action(0x11)}, 5, 2},
    {"open a missing file", {0x716C, "Missing.txt", open_action(1)}, DosError::file_not_found},
    {"open in a missing directory", {0x716C, "No Dir\\x.txt", open_action(1)}, DosError::path_not_found},
    {"open a directory", {0x716C, "Long Directory", open_action(1)}, DosError::access_denied},
    {"write open of a read-only file", {0x716C, "READONLY.TXT", open_action(1)}, DosError::access_denied},
    {"read open of a read-only file", {0x716C, "READONLY.TXT", open_action(1, 0x20)}, 5, 1},
    {"replace a read-only file", {0x716C, "READONLY.TXT", open_action(0x12)}, DosError::access_denied},
    {"create a name with a wildcard", {0x716C, "a*b.txt", open_action(0x10)}, DosError::path_not_found},
    {"an action that is none", {0x716C, "EXIST.TXT", open_action(3)}, DosError::invalid_function},
    {"delete a missing file", {0x7141, "Missing.txt"}, DosError::file_not_found},
    {"delete in a missing directory", {0x7141, "No Dir\\Missing.txt"}, DosError::path_not_found},
    {"delete a read-only file", {0x7141, "READONLY.TXT"}, DosError::access_denied},
    {"delete a long name", {0x7141, "my tune.sid"}, 0x7141},
    {"mkdir an existing directory", {0x7139, "long directory"}, DosError::access_denied},
    {"mkdir a long name", {0x7139, "New Folder"}, 0x7139},
    {"rmdir a non-empty directory", {0x713A, "Long Directory"}, DosError::access_denied},
    {"chdir to a missing directory", {0x713B, "No Dir"}, DosError::path_not_found},
    {"attributes of a long name", {0x7143, "My Tune.sid", Regs().bx(0)}, 0x20, 0x20},
    {"attributes of a long directory", {0x7143, "Long Directory", Regs().bx(0)}, 0x10, 0x10},
    {"attributes of a missing file", {0x7143, "Missing.txt", Regs().bx(0)}, DosError::file_not_found},
    {"an attribute function that is not there", {0x7143, "EXIST.TXT", Regs().bx(9)}, DosError::invalid_function},
    {"rename onto an existing name", {0x7156, "My Tune.sid", {}, "EXIST.TXT"}, DosError::access_denied},
    {"rename across directories", {0x7156, "My Tune.sid", {}, "Long Directory\\Moved Tune.sid"}, 0x7156},
    {"current directory of a missing drive", {0x7147, "", Regs().dx(25)}, DosError::invalid_drive},
    {"an unknown long-name function", {0x71F0}, Answer::unsupported()},
};

TEST(LongNameFunctions, AnswerAsWindows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new machine and tree for each row, because rows delete, rename and create files, and the
    // expected handle 5 holds only while no earlier row has left a file open.
    TestMachine t;
    lay_tree(t);
    const Registers after = make_call(t, row.call);
    EXPECT_EQ(Answer::of(after), row.answer);
    if (row.cx) {
      EXPECT_EQ(after.cx, *row.cx);
    }
  }
}

TEST(LongNameFunctions, CreateKeepsTheCaseAndRenameMoves) {
  TestMachine t;
  lay_tree(t);
  // Action 10h alone only creates: it would fail if the name existed, so success with CX = 2 means
  // a new entry.
  const Registers created = t.call(0x716C, "Mixed Case.Txt", open_action(0x10));
  ASSERT_FALSE(created.carry());
  EXPECT_EQ(created.cx, 2);
  // This looks at the host's tree, not through DOS, so it shows the spelling that was really
  // stored.
  EXPECT_TRUE(t.exists("Mixed Case.Txt"));
  // The target directory is spelled in lower case. Reading the file back under "Long Directory"
  // shows that the existing directory was matched and the name after it kept as written.
  ASSERT_FALSE(t.call(0x7156, "My Tune.sid", "long directory\\Moved Tune.sid").carry());
  EXPECT_EQ(t.read_file("Long Directory/Moved Tune.sid"), "PSID");
  EXPECT_FALSE(t.exists("My Tune.sid"));
  // Ignoring case, the new name matches the file being renamed. That must not count as renaming
  // onto an existing name, which the table shows refused with access_denied.
  ASSERT_FALSE(t.call(0x7156, "exist.txt", "Exist.txt").carry()) << "a change of case only";
  EXPECT_EQ(t.read_file("Exist.txt"), "abc");
}

// A long name holds at most 255 characters and a path at most 260, drive and all: a create
// on each side of each limit.
TEST(LongNameFunctions, ANameOf255AndAPathOf260AreTheLongest) {
  // With 200 characters here, "C:\" and one backslash make 204, so a file name of 56 gives a path
  // of 260 and one of 57 gives 261. Those names are far below 255, so only the path limit can
  // refuse them. The other way round, a name of 256 in the root makes a path of 259, so only the
  // name limit can refuse it.
  const std::string directory(200, 'd');
  const struct {
    const char* what;
    std::string name;
    std::optional<DosError> error;
  } limits[] = {
      {"a name of 255", std::string(255, 'n'), std::nullopt},
      {"a name of 256", std::string(256, 'n'), DosError::path_not_found},
      {"a path of 260", "C:\\" + directory + "\\" + std::string(56, 'f'), std::nullopt},
      {"a path of 261", "C:\\" + directory + "\\" + std::string(57, 'f'), DosError::path_not_found},
  };
  for (const auto& row : limits) {
    SCOPED_TRACE(row.what);
    TestMachine t;
    // The directory is made for the rows that do not use it too, so that the count of entries
    // below starts from one in each row.
    t.make_directory(directory);
    const Registers created = t.call(0x716C, row.name, open_action(0x10));
    EXPECT_EQ(error_of(created), row.error);
    if (!created.carry()) t.call(0x3E00, Regs().bx(created.ax));
    // Counts everything below the root: the directory alone after a refused create, one more after
    // a successful one. A refusal must leave no file behind.
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(t.root()), {}), row.error ? 1 : 2);
  }
}

TEST(LongNameFunctions, ClearingReadOnlyWithArchiveAllowsWriting) {
  // BL = 1 sets the attributes from CX. 20h is archive without the read-only bit, so the file must
  // become writable again.
  TestMachine t;
  lay_tree(t);
  EXPECT_FALSE(t.call(0x7143, "READONLY.TXT", Regs().bx(1).cx(0x20)).carry());
  EXPECT_EQ(t.call(0x7143, "READONLY.TXT", Regs().bx(0)).cx, 0x20);
  // The same call on the untouched tree is refused with access_denied in the table, so success
  // here comes from the attribute change.
  EXPECT_FALSE(t.call(0x716C, "READONLY.TXT", open_action(1)).carry());
}

// DL stays 0, which stands for the current drive. 7147h and the classic 4700h both take the
// answer's address in DS:SI, so one helper serves both.
std::string current_directory(TestMachine& t, uint16_t ax = 0x7147) {
  const Registers regs = t.call(ax, Regs().si(machine::transfer_area::answer.offset));
  EXPECT_FALSE(regs.carry());
  return t.answer();
}

TEST(LongNameFunctions, CurrentDirectoryHasNoDriveAndNoLeadingBackslash) {
  TestMachine t;
  lay_tree(t);
  // In the root the answer is an empty string. The junk makes sure that the call wrote it, and
  // that the area was not merely empty beforehand.
  t.memory().write_string(machine::transfer_area::answer, "junk");
  EXPECT_EQ(current_directory(t), "");
  ASSERT_FALSE(t.call(0x713B, "long directory").carry());
  // The directory was entered in lower case, but the answer has the spelling that the host holds.
  EXPECT_EQ(current_directory(t), "Long Directory");
  EXPECT_EQ(current_directory(t, 0x4700), "LONGDI~1");
  // The file exists only in "Long Directory", so a bare name opens it only if 713Bh moved the
  // directory that names are resolved against.
  EXPECT_FALSE(t.call(0x716C, "Inner File.txt", open_action(1)).carry());
}

// CL picks the form: 0 full, 1 short, 2 long. A failed call is reported but does not stop the
// test, and the text returned is then whatever the answer area holds.
std::string path_form(TestMachine& t, uint8_t form, std::string_view name) {
  const Registers regs = t.call(0x7160, name, Regs().cx(form).di(machine::transfer_area::answer.offset));
  EXPECT_FALSE(regs.carry()) << name << " gave " << regs.ax;
  return t.answer();
}

TEST(LongNameFunctions, ShortAndLongPathsConvertBothWays) {
  TestMachine t;
  lay_tree(t);
  const std::string short_path = path_form(t, 1, "long directory\\inner file.txt");
  EXPECT_EQ(short_path, "C:\\LONGDI~1\\INNERF~1.TXT");
  EXPECT_FALSE(t.call(0x3D00, short_path).carry()) << "the classic functions accept the aliases";
  EXPECT_EQ(path_form(t, 2, short_path), "C:\\Long Directory\\Inner File.txt");
  // The full form works on the text alone: "Long Directory" is pushed and taken off again by "..",
  // "." is dropped, and x and y.txt remain although neither exists.
  EXPECT_EQ(path_form(t, 0, "Long Directory\\..\\x\\.\\y.txt"), "C:\\x\\y.txt");
  // The root has no components, so nothing follows the drive and its backslash.
  EXPECT_EQ(path_form(t, 2, "C:\\"), "C:\\");
  // Unlike the full form, the long form needs an existing entry. The call is made directly because
  // path_form expects success.
  const Registers missing =
      t.call(0x7160, "Long Directory\\None.txt", Regs().cx(2).di(machine::transfer_area::answer.offset));
  EXPECT_EQ(error_of(missing), DosError::file_not_found);
}

TEST(LongNameFunctions, AnAliasNumberIsGivenWhenFree) {
  TestMachine t;
  // This file takes the alias LONGER~1.TXT, which the last create below asks for in vain.
  t.write_file("Longer Name One.txt", "");
  // 412h is the default access 12h with 400h added, so DI = 5 asks for the alias ending in ~5.
  const Registers created = t.call(0x716C, "Longer Name Two.txt", open_action(0x10, 0x412).di(5));
  ASSERT_FALSE(created.carry());
  EXPECT_EQ(path_form(t, 1, "Longer Name Two.txt"), "C:\\LONGER~5.TXT");
  // DI = 1 is only a wish: the create still succeeds when the number is taken, and the alias gets
  // the free number 2.
  EXPECT_FALSE(t.call(0x716C, "Longer Name Three.txt", open_action(0x10, 0x412).di(1)).carry());
  EXPECT_EQ(path_form(t, 1, "Longer Name Three.txt"), "C:\\LONGER~2.TXT") << "~1 was taken";
}

// The tests that use this store a file's own name in it, so the bytes read tell which entry a name
// reached. The 32 bytes asked for are more than the longest of those names.
std::string first_bytes(TestMachine& t, std::string_view name) {
  const Registers opened = t.call(0x716C, name, open_action(1, 0x20));
  EXPECT_FALSE(opened.carry()) << name;
  const uint16_t count = t.call(0x3F00, Regs().bx(opened.ax).cx(32).dx(machine::transfer_area::data.offset)).ax;
  // Closing the file keeps handles from piling up over the loops and leaves it free to be deleted.
  t.call(0x3E00, Regs().bx(opened.ax));
  return t.memory().read_string(machine::transfer_area::data, count);
}

// The entry of the same bytes comes first, then one equal ignoring case in sorted order.
// Code 7Fh is the picture ⌂ in a long name, never a raw DEL on the host.
TEST(LongNameFunctions, ANameReachesTheEntryOfTheSameBytesFirst) {
  TestMachine t;
  // The host must tell case apart here, since abc.txt and ABC.TXT are two files. The file with the
  // raw DEL byte is a decoy that the last case must not reach.
  for (const char* name : {"abc.txt", "ABC.TXT", "x\x7F.txt", "x⌂.txt"}) t.write_file(name, name);
  // "Abc.Txt" equals neither entry byte for byte. Of the two that match ignoring case, ABC.TXT
  // sorts first because 'A' (41h) is below 'a' (61h).
  const std::pair<const char*, const char*> cases[] = {
      {"abc.txt", "abc.txt"}, {"ABC.TXT", "ABC.TXT"}, {"Abc.Txt", "ABC.TXT"}, {"x\x7F.txt", "x⌂.txt"}};
  for (const auto& [name, reached] : cases) EXPECT_EQ(first_bytes(t, name), reached) << name;
}

// Beta's alias is the same whether it is asked for before or after Alpha, found by its long
// name alone, is deleted.
TEST(LongNameFunctions, AnAliasDoesNotDependOnWhenItIsFirstAskedFor) {
  for (const bool asked_first : {true, false}) {
    SCOPED_TRACE(asked_first ? "asked first" : "asked after the delete");
    TestMachine t;
    // Both names shorten to LONGFI, so only the number tells their aliases apart: Alpha sorts
    // first and has 1, which leaves 2 for Beta.
    for (const char* name : {"Longfile Alpha.sid", "Longfile Beta.sid"}) t.write_file("Sub/" + std::string(name), name);
    if (asked_first) {
      EXPECT_EQ(path_form(t, 1, "Sub\\Longfile Beta.sid"), "C:\\SUB\\LONGFI~2.SID");
    }
    EXPECT_EQ(first_bytes(t, "Sub\\Longfile Beta.sid"), "Longfile Beta.sid");
    ASSERT_FALSE(t.call(0x7141, "Sub\\Longfile Alpha.sid").carry());
    // With Alpha gone, a number worked out afresh from the remaining names would be 1. Beta must
    // keep 2, even when this is the first time its alias is asked for.
    EXPECT_EQ(path_form(t, 1, "Sub\\Longfile Beta.sid"), "C:\\SUB\\LONGFI~2.SID");
  }
}

TEST(LongNameFunctions, NoLongNamesAnswer7100AndClassicCallsStillWork) {
  // The flag beside the drive letter says whether the drive has long names. On this machine C:
  // keeps them, so its 7100h answers must come from the drive named in the path, not from the
  // current one.
  TestMachineOptions no_long_drive;
  no_long_drive.extra_drives = {{'D', false}};
  TestMachineOptions no_long_c;
  no_long_c.c_long_names = false;
  for (const auto& [options, prefix] : {std::pair{TestMachineOptions::plain_dos(), ""},
                                        std::pair{no_long_drive, "D:"}, std::pair{no_long_c, ""}}) {
    TestMachine t(options);
    // The directory is made on the host, because 7139h is among the calls expected to be refused
    // here.
    std::filesystem::create_directories(t.drive_root(prefix[0] == 'D' ? 'D' : 'C') / "SUB");
    const std::string name = std::string(prefix) + "\\SUB";
    for (const uint16_t ax : {uint16_t{0x7139}, uint16_t{0x713B}, uint16_t{0x7141}, uint16_t{0x7143},
                              uint16_t{0x716C}, uint16_t{0x7160}}) {
      // 716Ch gets a valid action, so that a wrong action could not be the reason for the answer.
      const Registers regs = t.call(ax, name, ax == 0x716C ? Registers(open_action(1)) : Registers{});
      EXPECT_EQ(Answer::of(regs), Answer::unsupported()) << std::hex << ax;
    }
    // The same path that 713Bh has just refused works with the classic call. It becomes the
    // current directory of its drive, so the file below is created inside SUB.
    EXPECT_FALSE(t.call(0x3B00, name).carry());
    EXPECT_FALSE(t.call(0x3C00, std::string(prefix) + "FILE.TXT").carry());
  }
}

TEST(LongNameFunctions, HandleCallsFollowTheDriveOfTheHandle) {
  TestMachineOptions options;
  options.extra_drives = {{'D', false}};
  TestMachine t(options);
  const uint16_t on_c = t.call(0x3C00, "C.TXT").ax;
  const uint16_t on_d = t.call(0x3C00, "D:D.TXT").ax;
  const Regs info = std::move(Regs().dx(machine::transfer_area::record.offset));
  EXPECT_FALSE(t.call(0x71A6, Regs(info).bx(on_c)).carry());
  // The current drive C: has long names, so this answer can come only from the drive of the
  // handle's file.
  EXPECT_EQ(Answer::of(t.call(0x71A6, Regs(info).bx(on_d))), Answer::unsupported());
  // Handle 17 is not open and goes by the current drive. C: passes the long-name check, and only
  // then is the handle itself refused.
  EXPECT_EQ(error_of(t.call(0x71A6, Regs(info).bx(17))), DosError::invalid_handle);
}

// Where a call names no drive (71A7h, and 71A6h on a standard device or a handle that is not
// open), the current drive decides, as it does for a name without a drive letter; a file's
// handle follows the drive of its file.
TEST(LongNameFunctions, CallsWithoutADriveFollowTheCurrentDrive) {
  TestMachineOptions options;
  options.c_long_names = false;
  options.extra_drives = {{'D', true}};
  TestMachine t(options);
  const uint16_t on_d = t.call(0x3C00, "D:D.TXT").ax;
  const uint16_t record = machine::transfer_area::record.offset, answer = machine::transfer_area::answer.offset;
  // Only the success of the conversion is checked, so the eight bytes at SI need not hold a
  // particular time.
  const Regs to_stamp = std::move(Regs().bx(0).si(record));
  // This direction can fail on a date or time that DOS cannot hold, so it is given a real stamp.
  const Regs to_file_time = std::move(Regs().bx(1).cx(longname::stamp_clock).dx(longname::stamp_date).di(answer));
  struct DriveRow {
    const char* what;
    char current;  // the current drive
    uint16_t ax;
    Registers regs;
    Answer answer;
  };
  // Handle 1 is standard output, a device. With C: current the drive check answers first with
  // 7100h; with D: current the call gets past it and refuses the device with invalid_function. The
  // file on D: succeeds although C: is current.
  const DriveRow drive_rows[] = {
      {"a device on a drive without long names", 'C', 0x71A6, Regs().bx(1).dx(record), Answer::unsupported()},
      {"a handle not open there", 'C', 0x71A6, Regs().bx(17).dx(record), Answer::unsupported()},
      {"a file on a drive with long names", 'C', 0x71A6, Regs().bx(on_d).dx(record), uint16_t{0x71A6}},
      {"file time to DOS time there", 'C', 0x71A7, to_stamp, Answer::unsupported()},
      {"DOS time to file time there", 'C', 0x71A7, to_file_time, Answer::unsupported()},
      {"a device on a drive with long names", 'D', 0x71A6, Regs().bx(1).dx(record), DosError::invalid_function},
      {"a handle not open there", 'D', 0x71A6, Regs().bx(17).dx(record), DosError::invalid_handle},
      {"file time to DOS time there", 'D', 0x71A7, to_stamp, uint16_t{0x71A7}},
      {"DOS time to file time there", 'D', 0x71A7, to_file_time, uint16_t{0x71A7}},
  };
  for (const DriveRow& row : drive_rows) {
    SCOPED_TRACE(row.what + std::string(" (") + row.current + ":)");
    // Function 0Eh counts drives from 0 = A:, so 'D' gives 3. Function 19h then confirms the
    // change, without which the rows would test the wrong drive.
    t.call(0x0E00, Regs().dx(static_cast<uint16_t>(row.current - 'A')));
    ASSERT_EQ(t.call(0x1900).al(), row.current - 'A');
    EXPECT_EQ(Answer::of(t.call(row.ax, row.regs)), row.answer);
  }
}

// 71A6h gives the host's birth time as the creation time (04h) where the file system keeps
// one, and the last write at 14h: a file written back to 2001 after its birth shows both.
// Where the file system keeps none, the last write stands in.
TEST(LongNameFunctions, InformationByHandleGivesTheBirthAsCreationTime) {
  // The times come back through references because a gtest ASSERT can only be used in a function
  // that returns void.
  const auto file_times = [](TestMachine& t, uint64_t& created, uint64_t& written) {
    const uint16_t handle = t.call(0x716C, "Old Tune.sid", open_action(1, 0x20)).ax;
    ASSERT_FALSE(t.call(0x71A6, Regs().bx(handle).dx(machine::transfer_area::record.offset)).carry());
    // A file time is stored as two 32-bit halves, the low one first. The high half is widened
    // before the shift, which would otherwise be done in 32 bits.
    const auto time_at = [&t](uint16_t offset) {
      return t.memory().read32(machine::transfer_area::record + offset) |
             (uint64_t{t.memory().read32(machine::transfer_area::record + offset + 4)} << 32);
    };
    created = time_at(0x04);
    written = time_at(0x14);
  };
  const timespec last_write{978'350'400, 0};  // 1 January 2001, 12:00 UTC
  const auto lay_file = [&last_write](const TestMachine& t) {
    t.write_file("Old Tune.sid", "PSID");
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
    // modification time. The birth time cannot be set this way, so the two drift apart.
    const timespec times[2] = {{0, UTIME_OMIT}, last_write};
    ASSERT_EQ(::utimensat(AT_FDCWD, t.host("Old Tune.sid").c_str(), times, 0), 0);
  };

  TestMachine t;
  lay_file(t);
  struct statx born {};
  // statx can succeed without filling in the birth time, so the returned mask has to be checked as
  // well.
  if (::statx(AT_FDCWD, t.host("Old Tune.sid").c_str(), 0, STATX_BTIME, &born) != 0 ||
      (born.stx_mask & STATX_BTIME) == 0) {
    GTEST_SKIP() << "the file system here keeps no birth times";
  }
  uint64_t created = 0, written = 0;
  file_times(t, created, written);
  EXPECT_EQ(written, dos_time::file_time_for(last_write));
  EXPECT_EQ(created, dos_time::file_time_for({born.stx_btime.tv_sec, born.stx_btime.tv_nsec}));
  // Guards the two checks above: if both times were equal, swapped fields would go unnoticed.
  EXPECT_NE(created, written);

  // Declared before the machine that holds a pointer to it, so that it is destroyed after it.
  host::FaultyCalls calls;
  host::HostCallFault no_birth;
  no_birth.call = host::HostCall::birth_time;
  no_birth.times = 0;
  no_birth.error = ENODATA;
  calls.inject(no_birth);
  TestMachineOptions options;
  options.host_calls = &calls;
  TestMachine without(options);
  lay_file(without);
  file_times(without, created, written);
  EXPECT_EQ(created, written);
  // Equal times alone could also mean that neither was filled in; this ties both to the write of
  // 2001.
  EXPECT_EQ(written, dos_time::file_time_for(last_write));
}

}  // namespace
}  // namespace long_name_functions_test
}  // namespace platform::dos
