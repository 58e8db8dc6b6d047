// The classic INT 21h functions on a small host tree, row by row as DOS answers them.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "testing/test_machine.h"

namespace platform::dos {
namespace classic_functions_test {
namespace {

using machine::Registers;

// EXIST.TXT "abc", READONLY.TXT, UPPER.TXT, "A B.TXT", LONGFILE.SID and LongFileName.sid,
// DIR1 holding INNER.TXT, EMPTYDIR, a FIFO named PIPE, and symbolic links LINK.TXT to
// EXIST.TXT and PIPELINK to PIPE.
void lay_tree(const TestMachine& t) {
  t.write_file("EXIST.TXT", "abc");
  t.write_file("READONLY.TXT", "ro");
  // This comes after the write, since a file without write permission could not be filled with the
  // helper's text by an ordinary user.
  t.make_read_only("READONLY.TXT");
  t.write_file("UPPER.TXT", "up");
  t.write_file("A B.TXT", "blank");
  // LONGFILE.SID is exactly what LONGFILENAME.SID becomes when cut to 8.3, while LongFileName.sid
  // is reached by its alias LONGFI~1.SID. The two texts differ in content and in length (5 and 4
  // bytes), so a read tells which file was opened.
  t.write_file("LONGFILE.SID", "short");
  t.write_file("LongFileName.sid", "long");
  t.write_file("DIR1/INNER.TXT", "in");
  t.make_directory("EMPTYDIR");
  // A failing ASSERT here leaves only lay_tree, not the test that called it, so the test would go
  // on without the FIFO and the links.
  ASSERT_EQ(::mkfifo(t.host("PIPE").c_str(), 0666), 0);
  // The link targets are relative, so they resolve beside the links wherever the host tree lies.
  std::filesystem::create_symlink("EXIST.TXT", t.host("LINK.TXT"));
  std::filesystem::create_symlink("PIPE", t.host("PIPELINK"));
}

// One INT 21h call written as data. The trailing defaults let a row give just AX and a name. For a
// call without a name, dx goes into the registers as it is: 47h with 25 asks for drive index 24,
// which is not mapped.
struct Call {
  Call(uint16_t function, std::string first = {}, std::string other = {}, uint16_t count = 0, uint16_t data = 0)
      : ax(function), name(std::move(first)), second(std::move(other)), cx(count), dx(data) {}
  uint16_t ax;
  std::string name;
  std::string second;  // ES:DI, when the call takes a second name
  uint16_t cx, dx;
};

// An empty name means that the call takes none, and an empty second name that it takes one. A row
// therefore cannot pass an empty string as a name to DOS; it would be made as a call with
// registers alone.
Registers make_call(TestMachine& t, const Call& call) {
  Registers regs;
  regs.cx = call.cx;
  regs.dx = call.dx;
  if (call.name.empty()) return t.call(call.ax, regs);
  return call.second.empty() ? t.call(call.ax, call.name, regs) : t.call(call.ax, call.name, call.second, regs);
}

// The calls in before prepare the state and must succeed; only the last call is compared. Its
// answer is either the AX of a success or the DOS error of a failure.
struct Row {
  const char* what;
  std::vector<Call> before;
  Call call;
  Answer answer;
};

// Handles 0 to 4 are taken from the start, so the first file opened on a new machine gets 5.
constexpr uint16_t first_file = 5;

// Functions that return nothing in AX leave it as it was, so their success is written as the
// call's own number, as 0x3A00 for an rmdir. The attribute answers are bits: 0x20 archive, 0x10
// directory, and 0x21 is archive with read-only (0x01).
const Row rows[] = {
    {"open an existing file", {}, {0x3D02, "EXIST.TXT"}, first_file},
    {"open a missing file", {}, {0x3D02, "MISSING.TXT"}, DosError::file_not_found},
    {"open in a missing directory", {}, {0x3D02, "NODIR\\X.TXT"}, DosError::path_not_found},
    {"open a directory", {}, {0x3D02, "DIR1"}, DosError::access_denied},
    {"open a directory to read", {}, {0x3D00, "DIR1"}, DosError::access_denied},
    {"open a FIFO", {}, {0x3D00, "PIPE"}, DosError::access_denied},
    {"open a link to a file", {}, {0x3D02, "LINK.TXT"}, first_file},
    {"open a link to a FIFO", {}, {0x3D01, "PIPELINK"}, DosError::access_denied},
    {"a blank inside a name is kept", {}, {0x3D02, "A B.TXT"}, DosError::file_not_found},
    {"a blank before the dot pads", {}, {0x3D02, "EXIST .TXT"}, first_file},
    {"a long name is cut to 8.3", {}, {0x3D02, "LONGFILENAME.SID"}, first_file},
    {"lower case is upper-cased", {}, {0x3D02, "upper.txt"}, first_file},
    {"slashes separate too", {}, {0x3D00, "/DIR1/INNER.TXT"}, first_file},
    {"a path with a drive and dots", {}, {0x3D00, "C:DIR1\\..\\DIR1\\.\\INNER.TXT"}, first_file},
    {"\"..\" at the root stays there", {}, {0x3D00, "..\\..\\EXIST.TXT"}, first_file},
    {"a drive with nothing behind it", {}, {0x3D00, "Q:\\EXIST.TXT"}, DosError::invalid_drive},
    {"an access code DOS lacks", {}, {0x3D03, "EXIST.TXT"}, DosError::invalid_access_code},
    {"open read-only to write", {}, {0x3D02, "READONLY.TXT"}, DosError::access_denied},
    {"open read-only to read", {}, {0x3D00, "READONLY.TXT"}, first_file},
    {"a long name reached by its alias", {}, {0x3D00, "LONGFI~1.SID"}, first_file},
    {"create over a read-only file", {}, {0x3C00, "READONLY.TXT"}, DosError::access_denied},
    {"create over a directory", {}, {0x3C00, "DIR1"}, DosError::access_denied},
    {"create over a FIFO", {}, {0x3C00, "PIPE"}, DosError::access_denied},
    {"create a new file", {}, {0x3C00, "NEW.TXT"}, first_file},
    {"create a name DOS cannot hold", {}, {0x3C00, "A?B.TXT"}, DosError::path_not_found},
    {"delete a missing file", {}, {0x4100, "MISSING.TXT"}, DosError::file_not_found},
    {"delete in a missing directory", {}, {0x4100, "NODIR\\X.TXT"}, DosError::path_not_found},
    {"delete a read-only file", {}, {0x4100, "READONLY.TXT"}, DosError::access_denied},
    {"delete a directory", {}, {0x4100, "DIR1"}, DosError::access_denied},
    {"mkdir an existing directory", {}, {0x3900, "DIR1"}, DosError::access_denied},
    {"mkdir where a file has the name", {}, {0x3900, "EXIST.TXT"}, DosError::access_denied},
    {"mkdir in a missing directory", {}, {0x3900, "NODIR\\NEW"}, DosError::path_not_found},
    {"rmdir a non-empty directory", {}, {0x3A00, "DIR1"}, DosError::access_denied},
    {"rmdir the current directory as .", {{0x3B00, "EMPTYDIR"}}, {0x3A00, "."}, DosError::current_directory},
    {"rmdir the current directory by name", {{0x3B00, "EMPTYDIR"}}, {0x3A00, "\\EMPTYDIR"}, DosError::current_directory},
    {"rmdir a missing directory", {}, {0x3A00, "NODIR"}, DosError::path_not_found},
    {"rmdir an empty directory", {}, {0x3A00, "EMPTYDIR"}, 0x3A00},
    {"chdir to a missing directory", {}, {0x3B00, "NODIR"}, DosError::path_not_found},
    {"chdir to a file", {}, {0x3B00, "EXIST.TXT"}, DosError::path_not_found},
    {"chdir leaves AX", {}, {0x3B00, "DIR1"}, 0x3B00},
    {"rename onto an existing name", {}, {0x5600, "EXIST.TXT", "UPPER.TXT"}, DosError::access_denied},
    {"rename across directories", {}, {0x5600, "EXIST.TXT", "DIR1\\MOVED.TXT"}, 0x5600},
    {"rename a missing file", {}, {0x5600, "MISSING.TXT", "OTHER.TXT"}, DosError::file_not_found},
    {"rename a read-only file", {}, {0x5600, "READONLY.TXT", "RO2.TXT"}, 0x5600},
    {"attributes of a missing file", {}, {0x4300, "MISSING.TXT"}, DosError::file_not_found},
    {"attributes of a file", {}, {0x4300, "EXIST.TXT"}, 0x20},
    {"attributes of a directory", {}, {0x4300, "DIR1"}, 0x10},
    {"attributes of a read-only file", {}, {0x4300, "READONLY.TXT"}, 0x21},
    {"set attributes of a missing file", {}, {0x4301, "MISSING.TXT", "", 0x20}, DosError::file_not_found},
    {"set the directory bit", {}, {0x4301, "EXIST.TXT", "", 0x10}, DosError::access_denied},
    {"current directory of C:", {}, {0x4700}, 0x0100},
    {"current directory of a missing drive", {}, {0x4700, "", "", 0, 25}, DosError::invalid_drive},
    {"an unknown function", {}, {0x6C00}, DosError::invalid_function},
};

// Each row gets a new machine and a new tree, so no row sees the files or handles of another and
// the expected handle stays 5 in whatever order the rows stand.
TEST(ClassicFunctions, AnswerAsDos) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TestMachine t;
    lay_tree(t);
    // A failed preparation ends the whole test, with the rows after it, while a wrong answer below
    // is reported and the next row still runs.
    for (const Call& call : row.before) ASSERT_FALSE(make_call(t, call).carry());
    EXPECT_EQ(Answer::of(make_call(t, row.call)), row.answer);
  }
}

// Opens a name and gives the handle.
uint16_t open(TestMachine& t, std::string_view name, uint16_t ax = 0x3D02) {
  // The check is an EXPECT because ASSERT cannot be used in a function that returns a value. After
  // a failed open the result is the error code in AX, not a handle, so later failures in the same
  // test may only follow from this one.
  const Registers regs = t.call(ax, name);
  EXPECT_FALSE(regs.carry()) << name;
  return regs.ax;
}

// Serves both 3Fh (read) and 40h (write), which take the same registers and return the bytes moved
// in AX. Reads and writes share one data area, so what a read brought must be checked before the
// next transfer overwrites it.
Registers transfer(TestMachine& t, uint16_t ax, uint16_t handle, uint16_t count) {
  Registers regs;
  regs.bx = handle;
  regs.cx = count;
  regs.dx = machine::transfer_area::data.offset;
  return t.call(ax, regs);
}

// DOS takes the offset as a signed 32-bit number in CX:DX: -18 is FFFFFFEEh, so CX is FFFFh and DX
// is FFEEh. The origin in AL is 0 for the start, 1 for the current position and 2 for the end. The
// new position comes back in DX:AX; for the small files here AX holds all of it.
Registers seek(TestMachine& t, uint16_t handle, uint8_t origin, int32_t offset) {
  Registers regs;
  regs.ax = static_cast<uint16_t>(0x4200 | origin);
  regs.bx = handle;
  regs.cx = static_cast<uint16_t>(static_cast<uint32_t>(offset) >> 16);
  regs.dx = static_cast<uint16_t>(offset);
  return t.call(regs);
}

TEST(ClassicFunctions, OpenFindsTheFileMeant) {
  TestMachine t;
  lay_tree(t);
  // The name typed equals LongFileName.sid but for its case, yet the classic call must cut it
  // first and so open LONGFILE.SID.
  const uint16_t cut = open(t, "LONGFILENAME.SID", 0x3D00);
  EXPECT_EQ(transfer(t, 0x3F00, cut, 10).ax, 5);
  EXPECT_EQ(t.memory().read_string(machine::transfer_area::data, 5), "short");
  const uint16_t alias = open(t, "LONGFI~1.SID", 0x3D00);
  EXPECT_EQ(transfer(t, 0x3F00, alias, 10).ax, 4);
  EXPECT_EQ(t.memory().read_string(machine::transfer_area::data, 4), "long");
}

TEST(ClassicFunctions, ReadStopsAtTheEndAndWriteNeedsWriteAccess) {
  TestMachine t;
  lay_tree(t);
  const uint16_t handle = open(t, "EXIST.TXT", 0x3D00);
  // Four bytes are asked for and three are there, so the count is short without an error. The next
  // read gives 0, which is how DOS reports the end of the file.
  EXPECT_EQ(transfer(t, 0x3F00, handle, 4).ax, 3);
  EXPECT_EQ(transfer(t, 0x3F00, handle, 4).ax, 0);
  const Registers write = transfer(t, 0x4000, handle, 1);
  EXPECT_EQ(error_of(write), DosError::access_denied);
  const uint16_t writer = open(t, "UPPER.TXT", 0x3D01);
  const Registers read = transfer(t, 0x3F00, writer, 1);
  EXPECT_EQ(error_of(read), DosError::access_denied);
}

TEST(ClassicFunctions, OneByteWrittenAtOffset17ChangesOnlyThatByte) {
  TestMachine t;
  // The file is 4 + 26 = 30 bytes long, so offset 17 lies inside the run of 01h bytes and the
  // write must neither lengthen the file nor cut it off behind the changed byte.
  const std::string original = "PSID" + std::string(26, '\x01');
  t.write_file("TUNE.SID", original);
  const uint16_t handle = open(t, "TUNE.SID");
  EXPECT_EQ(seek(t, handle, 0, 17).ax, 17);
  t.memory().write8(machine::transfer_area::data, 0x07);
  EXPECT_EQ(transfer(t, 0x4000, handle, 1).ax, 1);
  EXPECT_FALSE(t.call(0x3E00, Regs().bx(handle)).carry());
  std::string expected = original;
  expected[17] = '\x07';
  EXPECT_EQ(t.read_file("TUNE.SID"), expected);
}

TEST(ClassicFunctions, SeekPastTheEndThenWriteGrowsTheFile) {
  TestMachine t;
  lay_tree(t);
  const uint16_t handle = open(t, "EXIST.TXT");
  // A seek may go past the end and by itself changes nothing in the file's three bytes. The one
  // byte then written at 17 makes the size 18.
  const Registers at = seek(t, handle, 0, 17);
  EXPECT_FALSE(at.carry());
  EXPECT_EQ(at.ax, 0x11);
  EXPECT_EQ(at.dx, 0);
  EXPECT_EQ(transfer(t, 0x4000, handle, 1).ax, 1);
  // Seeking by 0 from the end gives the size. Going back 18 from there lands exactly on 0, the
  // lowest position allowed, so one more step back must be refused and must not move the pointer.
  EXPECT_EQ(seek(t, handle, 2, 0).ax, 18);
  EXPECT_EQ(seek(t, handle, 1, -18).ax, 0);
  EXPECT_EQ(error_of(seek(t, handle, 1, -1)), DosError::negative_seek);
  EXPECT_EQ(seek(t, handle, 1, 0).ax, 0) << "the pointer stayed";
  t.call(0x3E00, Regs().bx(handle));
  EXPECT_EQ(t.read_file("EXIST.TXT").size(), 18u);
  // 19 is the highest handle a program has here, and nothing was opened on it.
  const Registers bad = seek(t, 19, 0, 0);
  EXPECT_EQ(error_of(bad), DosError::invalid_handle);
}

// Each handle has its own file pointer: a read moves it by what was read, and a write of
// no bytes cuts the file there.
TEST(ClassicFunctions, EachHandleKeepsItsOwnPointer) {
  TestMachine t;
  t.write_file("DATA.TXT", "0123456789");
  const uint16_t reader = open(t, "DATA.TXT", 0x3D00);
  const uint16_t writer = open(t, "DATA.TXT", 0x3D02);
  EXPECT_EQ(transfer(t, 0x3F00, reader, 4).ax, 4);
  EXPECT_EQ(seek(t, writer, 0, 6).ax, 6);
  // The writer's seek to 6 must not disturb the reader, which goes on from 4 and ends at 7.
  EXPECT_EQ(transfer(t, 0x3F00, reader, 3).ax, 3);
  EXPECT_EQ(t.memory().read_string(machine::transfer_area::data, 3), "456");
  // The writer still stands at 6, so writing no bytes cuts the file from ten bytes to six.
  EXPECT_EQ(transfer(t, 0x4000, writer, 0).ax, 0);
  EXPECT_EQ(t.read_file("DATA.TXT"), "012345");
  EXPECT_EQ(transfer(t, 0x3F00, reader, 3).ax, 0) << "the reader's pointer lies past the new end";
  // A read past the end leaves the pointer at 7 instead of pulling it back to the new end.
  EXPECT_EQ(seek(t, reader, 1, 0).ax, 7);
  // Two back from the new end of 6 is 4, so of the nine bytes asked for next only "45" can come.
  EXPECT_EQ(seek(t, reader, 2, -2).ax, 4);
  EXPECT_EQ(transfer(t, 0x3F00, reader, 9).ax, 2);
  EXPECT_EQ(t.memory().read_string(machine::transfer_area::data, 2), "45");
}

TEST(ClassicFunctions, CloseTwiceAndNoHandleLeft) {
  TestMachine t;
  lay_tree(t);
  const uint16_t handle = open(t, "EXIST.TXT", 0x3D00);
  EXPECT_FALSE(t.call(0x3E00, Regs().bx(handle)).carry());
  const Registers again = t.call(0x3E00, Regs().bx(handle));
  EXPECT_EQ(error_of(again), DosError::invalid_handle);
  // The handle closed above is free again, so exactly fifteen opens fit, on handles 5 to 19. The
  // one after them finds no handle left.
  for (int i = 5; i < 20; ++i) open(t, "EXIST.TXT", 0x3D00);
  const Registers full = t.call(0x3D00, "EXIST.TXT");
  EXPECT_EQ(error_of(full), DosError::too_many_open_files);
}

TEST(ClassicFunctions, ClearingReadOnlyLetsAWriteOpenSucceed) {
  TestMachine t;
  lay_tree(t);
  // 0x20 lacks the read-only bit 0x01, so setting it clears read-only; 0x21 below sets that bit on
  // a file that was writable.
  EXPECT_FALSE(t.call(0x4301, "READONLY.TXT", Regs().cx(0x20)).carry());
  EXPECT_EQ(t.call(0x4300, "READONLY.TXT").cx, 0x20);
  EXPECT_FALSE(t.call(0x3D02, "READONLY.TXT").carry());
  EXPECT_FALSE(t.call(0x4301, "EXIST.TXT", Regs().cx(0x21)).carry());
  EXPECT_EQ(error_of(t.call(0x3D02, "EXIST.TXT")), DosError::access_denied);
  EXPECT_EQ(error_of(t.call(0x4100, "EXIST.TXT")), DosError::access_denied);
  struct stat st {};
  // The host's own mode is looked at as well, since the attribute must reach the file itself and
  // not just the answers DOS gives.
  ASSERT_EQ(::stat(t.host("EXIST.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u) << "read-only takes every write permission away";
}

TEST(ClassicFunctions, CreateEmptiesAnExistingFileAndNamesItInUpperCase) {
  TestMachine t;
  lay_tree(t);
  // The lower-case name must find EXIST.TXT and empty it. A second file named in lower case would
  // leave the old text in place and fail the check below.
  const uint16_t handle = open(t, "exist.txt", 0x3C00);
  t.call(0x3E00, Regs().bx(handle));
  EXPECT_EQ(t.read_file("EXIST.TXT"), "");
  open(t, "new.txt", 0x3C00);
  EXPECT_TRUE(t.exists("NEW.TXT"));
}

TEST(ClassicFunctions, RenameMovesTheFileAndCurrentDirectoryFollowsChdir) {
  TestMachine t;
  lay_tree(t);
  // The move comes before the change of directory because its names are relative to the root; the
  // file then lies in DIR1 for the open by its bare name.
  ASSERT_FALSE(t.call(0x5600, "EXIST.TXT", "DIR1\\MOVED.TXT").carry());
  EXPECT_FALSE(t.exists("EXIST.TXT"));
  EXPECT_EQ(t.read_file("DIR1/MOVED.TXT"), "abc");
  ASSERT_FALSE(t.call(0x3B00, "dir1").carry());
  // DL stays 0, which asks for the current drive, and SI points at the area that the answer is
  // read from. That answer has neither drive nor leading backslash.
  Registers regs;
  regs.si = machine::transfer_area::answer.offset;
  EXPECT_FALSE(t.call(0x4700, regs).carry());
  EXPECT_EQ(t.answer(), "DIR1");
  EXPECT_FALSE(t.call(0x3D00, "MOVED.TXT").carry()) << "relative to the new directory";
  EXPECT_EQ(error_of(t.call(0x5600, "\\DIR1", "\\DIR2")), DosError::access_denied) << "the current directory is in use";
}

TEST(ClassicFunctions, DrivesAreSelectedOnlyWhenMapped) {
  TestMachineOptions options;
  options.extra_drives = {{'D', true}};
  TestMachine t(options);
  // Drives count from 0 for A:, so 2 is C: and 3 is D:.
  EXPECT_EQ(t.call(0x1900).al(), 2);
  // 0Eh answers with the number of drives whether or not the one asked for exists, so a refused
  // selection shows only when 19h is asked afterwards.
  EXPECT_EQ(t.call(0x0E00, Regs().dx(25)).al(), 26);
  EXPECT_EQ(t.call(0x1900).al(), 2) << "no drive Z: to select";
  t.call(0x0E00, Regs().dx(3));
  EXPECT_EQ(t.call(0x1900).al(), 3);
  // The name has no drive, so where the file appears on the host proves that D: really became the
  // current one.
  EXPECT_FALSE(t.call(0x3C00, "ON-D.TXT").carry());
  EXPECT_TRUE(std::filesystem::exists(t.drive_root('D') / "ON-D.TXT"));
  EXPECT_EQ(error_of(t.call(0x5600, "D:ON-D.TXT", "C:\\ON-C.TXT")), DosError::not_same_device);
}

TEST(ClassicFunctions, ConsoleHandlesReadALineAndWrite) {
  TestMachineOptions options;
  options.keys = "hello\r";
  TestMachine t(options);
  // A console read takes in a whole line, here "hello" with CR LF, seven bytes. The first read
  // takes three of them and the remaining four wait for the next.
  EXPECT_EQ(transfer(t, 0x3F00, 0, 3).ax, 3);
  EXPECT_EQ(t.memory().read_string(machine::transfer_area::data, 3), "hel");
  EXPECT_EQ(transfer(t, 0x3F00, 0, 10).ax, 4);
  EXPECT_EQ(t.memory().read_string(machine::transfer_area::data, 4), "lo\r\n");
  t.memory().write_string(machine::transfer_area::data, "out");
  EXPECT_EQ(transfer(t, 0x4000, 1, 3).ax, 3);
  EXPECT_EQ(transfer(t, 0x4000, 4, 3).ax, 3);
  EXPECT_EQ(transfer(t, 0x3F00, 3, 3).ax, 0);
  EXPECT_NE(t.console().screen().row_text(1).find("out"), std::string::npos);
  // Bit 7 of the device word tells a device from a file. For a file the low bits hold the drive,
  // so 0x42 is drive 2 with bit 6, which stays set until the file is written to.
  EXPECT_EQ(t.call(0x4400, Regs().bx(1)).dx & 0x80, 0x80) << "a device";
  const uint16_t handle = open(t, "F.TXT", 0x3C00);
  EXPECT_EQ(t.call(0x4400, Regs().bx(handle)).dx, 0x42) << "drive C:, not written";
}

// An open for writing holds the file against other programs, each on a machine of its own,
// as DOS file sharing does; the program itself may open its own file again, and the hold
// lasts while any of its handles is open.
TEST(ClassicFunctions, AWriterHoldsTheFileAgainstOtherPrograms) {
  TestMachine t;
  t.write_file("DATA.TXT", "0123456789");
  const std::unique_ptr<pc::Machine> other = t.another_machine();
  const auto other_call = [&other](uint16_t ax) {
    // The other machine has its own memory and registers, so the name and DS:DX are set up there
    // by hand.
    other->memory().write_string(machine::transfer_area::first_name, "DATA.TXT");
    Registers regs;
    regs.ax = ax;
    regs.ds = machine::transfer_area::first_name.segment;
    regs.dx = machine::transfer_area::first_name.offset;
    other->int21(regs);
    return regs;
  };
  const uint16_t first = open(t, "DATA.TXT", 0x3D02);
  const uint16_t again = open(t, "DATA.TXT", 0x3D01);
  // Create is tried along with the two write opens because it would empty the file; the refusal
  // has to come before the truncation.
  for (const uint16_t ax : {uint16_t{0x3D01}, uint16_t{0x3D02}, uint16_t{0x3C00}}) {
    const Registers refused = other_call(ax);
    EXPECT_EQ(error_of(refused), DosError::sharing_violation) << std::hex << ax;
  }
  EXPECT_EQ(t.read_file("DATA.TXT"), "0123456789") << "the refused create emptied nothing";
  EXPECT_FALSE(other_call(0x3D00).carry()) << "a reader is let in";
  EXPECT_FALSE(t.call(0x3E00, Regs().bx(first)).carry());
  // Closing the first handle must not release the file while the second is open, so the hold
  // cannot be dropped at just any close.
  EXPECT_TRUE(other_call(0x3D02).carry()) << "the second handle still holds the file";
  EXPECT_FALSE(t.call(0x3E00, Regs().bx(again)).carry());
  EXPECT_FALSE(other_call(0x3D02).carry());
}

// A FIFO, a character device (by a link to /dev/null) and a socket named as files: every
// open, classic or long-name, for reading or writing, is refused with 5 and returns at once.
// Should an open wait on the FIFO after all, a watchdog opens its other end after two
// seconds, so that the test fails instead of hanging.
TEST(ClassicFunctions, OnlyRegularFilesAreOpenedAndNothingIsWaitedOn) {
  TestMachine t;
  ASSERT_EQ(::mkfifo(t.host("PIPE").c_str(), 0666), 0);
  std::filesystem::create_symlink("/dev/null", t.host("DEVICE"));
  // The socket is never listened on; bind alone makes the entry in the file system.
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = t.host("SOCKET").native();
  // The comparison is strict so that a zero byte, from the cleared structure, remains behind the
  // path.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  std::atomic<bool> done = false;
  // From here until the join, checks must not leave the test early: destroying a thread that was
  // not joined ends the whole process. The loop below therefore uses EXPECT alone.
  std::thread watchdog([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done) return;
    // Opened for both reading and writing, the FIFO gets both ends at once, which frees an open
    // waiting for either a reader or a writer. O_NONBLOCK keeps the watchdog from waiting itself.
    const int other_end = ::open(t.host("PIPE").c_str(), O_RDWR | O_NONBLOCK);
    if (other_end >= 0) ::close(other_end);
  });
  const auto started = std::chrono::steady_clock::now();
  const struct {
    uint16_t ax;
    Registers regs;
  } opens[] = {
      {0x3D00, {}}, {0x3D01, {}}, {0x3D02, {}}, {0x3C00, {}},
      {0x716C, Regs().bx(0x20).dx(1)}, {0x716C, Regs().bx(0x12).dx(1)}, {0x716C, Regs().bx(0x12).dx(0x12)},
  };
  for (const char* name : {"PIPE", "DEVICE", "SOCKET"}) {
    for (const auto& open : opens) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(open.ax) + " BX " + std::to_string(open.regs.bx));
      const Registers after = t.call(open.ax, name, open.regs);
      EXPECT_EQ(error_of(after), DosError::access_denied);
    }
  }
  // The time is taken before the join, so the watchdog's last sleep does not count.
  const auto took = std::chrono::steady_clock::now() - started;
  // Set before the join, which would otherwise last until the two seconds are over. The join must
  // come before the test returns, since the thread uses its locals by reference.
  done = true;
  watchdog.join();
  ::close(listener);
  // The limit lies below the watchdog's two seconds, so an open that it had to free shows up here
  // as too slow.
  EXPECT_LT(took, std::chrono::seconds(1)) << "an open waited";
}

}  // namespace
}  // namespace classic_functions_test
}  // namespace platform::dos
