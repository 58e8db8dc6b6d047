// The header report end to end, Velko run in process: the open and its two error messages,
// disk errors after the open, the report lines on the screen with their colours, short and
// huge files, and a table over real PSID files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "platform/dos/dos_error.h"
#include "testing/velko_run_fixture.h"

namespace app {
namespace psid_report_run_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

class PsidReportRun : public VelkoRun {
 protected:
  // The run ended at the file with this message in light red after an empty line, and
  // showed no line of the report.
  void expect_refusal(const std::string& message) const {
    const int r = row_of(message);
    EXPECT_EQ(row(r), message);
    expect_colour(r, 0, static_cast<int>(message.size()), 12);
    EXPECT_EQ(row(r - 1), "");
    EXPECT_EQ(row(r + 1), "");
    EXPECT_FALSE(shows_report());
  }
};

TEST_F(PsidReportRun, WritesTheFifteenLinesBelowTheBanner) {
  write_file("tune.sid", psid_image());
  run({"tune.sid"}, "\r");
  const char* report[][2] = {
      {"", ""},
      {" SID file name: ", "tune.sid"},
      {" SID header version: ", "2 (newer)"},
      {" Data offset: ", "7C (should be 7C for header version 2)"},
      {" Speed: ", "00000000h"},
      {" SID file size: ", "128 bytes"},
      {" Music data size: ", "2 bytes"},
      {" Load address: ", "0000 (or 1000)"},
      {" Init address: ", "1000"},
      {" Play address: ", "1003"},
      {" Music title: ", "Test title"},
      {" Music author(s): ", "Test author"},
      {" Copyright/comments: ", "2026 Test owner"},
      {" Number of tunes: ", "5"},
      {" Current default tune: ", "1"},
  };
  constexpr int below_banner = 3;
  const int end = below_banner + static_cast<int>(std::size(report));
  for (int r = below_banner; r < end; ++r) {
    const std::string label = report[r - below_banner][0];
    const std::string value = report[r - below_banner][1];
    EXPECT_EQ(row(r), label + value) << "row " << r;
    if (!label.empty()) {
      EXPECT_EQ(report_value(label), value);
    }
  }
  // The tune prompt's empty line follows at once.
  EXPECT_EQ(row(end), "");
  EXPECT_EQ(row_of(tune_prompt), end + 1);
}

// Title and author show 30 of their 32 bytes, the copyright text all 32, each written in
// full in the value colour even where it is padding.
TEST_F(PsidReportRun, TextFieldsHaveWidths30And30And32) {
  const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  Bytes image = patched(psid_image(), 22, bytes_of(full + full + full));
  write_file("full.sid", image);
  run({"full.sid"}, "\r");
  EXPECT_EQ(report_value(" Music title: "), full.substr(0, 30));
  EXPECT_EQ(report_value(" Music author(s): "), full.substr(0, 30));
  EXPECT_EQ(report_value(" Copyright/comments: "), full);

  write_file("empty.sid", patched(psid_image(), 22, Bytes(96, 0)));
  run({"empty.sid"}, "\r");
  struct Field {
    std::string_view label;
    int width;
  };
  const Field fields[] = {{" Music title: ", 30}, {" Music author(s): ", 30}, {" Copyright/comments: ", 32}};
  for (const Field& f : fields) {
    const int r = row_of(f.label);
    const int from = static_cast<int>(f.label.size());
    expect_colour(r, from, from + f.width, 13);
    EXPECT_EQ(attribute(r, from + f.width), on_black(7)) << f.label;
  }
}

TEST_F(PsidReportRun, FileThatIsNoPsidFileIsLeftAlone) {
  const std::pair<const char*, Bytes> cases[] = {
      {"3 bytes", bytes_of("PSI")},
      {"lower case", patched(psid_image(), 0, bytes_of("psid"))},
      {"last letter", patched(psid_image(), 3, bytes_of("d"))},
      {"RSID", patched(psid_image(), 0, bytes_of("RSID"))},
      {"empty", {}},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    write_file("odd.sid", bytes);
    run({"odd.sid", "1"});
    expect_refusal(" Now hold on! File \"odd.sid\" doesn't seem to be a PSID file!");
    EXPECT_EQ(read_file("odd.sid"), bytes);
  }
}

TEST_F(PsidReportRun, FileThatCannotBeOpenedGivesTheDiskError) {
  run({"missing.sid", "1"});
  expect_refusal(" Oops, there was a disk error! File \"missing.sid\" may not exist!");
  EXPECT_TRUE(std::filesystem::is_empty(root()));
}

// A name of more than 79 characters does not fit the file record, and its first 79 can be
// another file's whole name: the run ends at the disk error with the name as it was given,
// and neither an attribute call nor an open reaches that other file.
TEST_F(PsidReportRun, NameLongerThan79CharactersIsNeverCutToAnotherFile) {
  const std::string cut(79, 'n');
  const std::string given = cut + "x";
  write_file(cut, psid_image());
  namespace fs = std::filesystem;
  fs::permissions(root() / cut, fs::perms::owner_write, fs::perm_options::remove);  // the attribute change would clear it
  const std::pair<std::vector<std::string>, std::string> runs[] = {
      {{given, "3"}, ""},        // as the argument
      {{}, given + "\r3\r"},     // typed at the prompt
  };
  for (const auto& [arguments, keys] : runs) {
    SCOPED_TRACE(arguments.empty() ? "typed" : "argument");
    run(arguments, keys);
    const std::string message = " Oops, there was a disk error! File \"" + given + "\" may not exist!";
    const int r = row_of(" Oops");
    EXPECT_EQ(rows(r, 2), message);
    EXPECT_FALSE(shows_report());
    for (const platform::machine::Registers& call : dos_calls()) {
      EXPECT_NE(call.ax & 0xFF00, 0x3D00);
      EXPECT_NE(call.ax, 0x716C);
      EXPECT_NE(call.ax, 0x7143);
      EXPECT_NE(call.ax & 0xFF00, 0x4300);
    }
    EXPECT_EQ(read_file(cut), psid_image());
    EXPECT_EQ(fs::status(root() / cut).permissions() & fs::perms::owner_write, fs::perms::none);
  }
}

// A seek, read or size that DOS fails after the open ends the run with the disk error
// before any report line, so that no value is shown that was not read: not a failed read
// taken for a file that is no PSID file, a size of 0, or the tune count read from the
// wrong offset, which would reject a valid tune.
TEST_F(PsidReportRun, DiskErrorAfterTheOpenEndsTheRunBeforeTheReport) {
  const auto failing = [](uint16_t ax) {
    platform::InterruptFault fault;
    fault.ax = ax;
    fault.ax_mask = 0xFFFF;
    fault.code = code_of(DosError::read_fault);
    return fault;
  };
  write_file("tune.sid", psid_image());
  run({"tune.sid", "2"});
  std::optional<uint32_t> tune_count_seek;
  for (uint32_t i = 0; i < dos_calls().size(); ++i) {
    if (dos_calls()[i].ax == 0x4200 && dos_calls()[i].dx == 15) tune_count_seek = i;
  }
  ASSERT_TRUE(tune_count_seek.has_value());
  platform::InterruptFault seek = failing(0x4200);
  seek.call_index = tune_count_seek;

  const std::pair<const char*, platform::InterruptFault> cases[] = {
      {"the identifier's read", failing(0x3F00)},
      {"the size", failing(0x4202)},
      {"the seek to the tune count", seek},
  };
  for (const auto& [what, fault] : cases) {
    SCOPED_TRACE(what);
    write_file("tune.sid", psid_image());
    run({"tune.sid", "2"}, "", {fault});
    expect_refusal(" Oops, there was a disk error! File \"tune.sid\" may not exist!");
    EXPECT_EQ(read_file("tune.sid"), psid_image());
  }
}

TEST_F(PsidReportRun, ReadOnlyFileKeepsOnlyTheArchiveAttributeAlsoWhenCancelled) {
  write_file("locked.sid", psid_image());
  set_dos_attributes("locked.sid", 0x07);  // read-only, hidden, system
  run({"locked.sid"}, "\r");
  EXPECT_EQ(report_value(" SID file name: "), "locked.sid");
  EXPECT_EQ(row(row_of(" No changes?")), " No changes? Well, so be it. Bye!");
  EXPECT_EQ(dos_attributes("locked.sid"), 0x20);
  EXPECT_EQ(read_file("locked.sid"), psid_image());
}

// A file that ends inside the header: what lies beyond the end reads as bytes 0, and the
// sizes tell the truth.
TEST_F(PsidReportRun, ShortFileShowsBytesBeyondItsEndAsZero) {
  Bytes image = psid_image();
  image[19] = 0xAB;
  image.resize(20);
  write_file("short.sid", image);
  run({"short.sid"}, "\r");
  EXPECT_EQ(report_value(" Speed: "), "00AB0000h");
  EXPECT_EQ(report_value(" SID file size: "), "20 bytes");
  EXPECT_EQ(report_value(" Music data size: "), "-106 bytes");
  EXPECT_EQ(report_value(" Music title: "), "");
  expect_colour(row_of(" Music title: "), 14, 44, 13);
  EXPECT_EQ(report_value(" Number of tunes: "), "5");

  write_file("tiny.sid", bytes_of("PSID"));
  run({"tiny.sid"}, "\r");
  EXPECT_EQ(report_value(" SID header version: "), "0 (should be 1 or 2!)");
  EXPECT_EQ(report_value(" Load address: "), "0000 (or 0000)");
  EXPECT_EQ(report_value(" Number of tunes: "), "0");
  EXPECT_EQ(report_value(" Current default tune: "), "0");
}

// A DOS program holds sizes in 32 signed bits: a file of 2 GiB or more is refused when it
// is opened, and one byte less still works. The files are sparse, so they cost no disk.
TEST_F(PsidReportRun, FilesOf2GiBAndMoreAreRefusedWhenOpened) {
  const auto head_of = [this](const std::string& name) {
    std::ifstream in(root() / name, std::ios::binary);
    Bytes head(psid_image().size());
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    return head;
  };
  constexpr uintmax_t gib = uintmax_t{1} << 30;
  const uintmax_t refused[] = {2 * gib, 4 * gib, 5 * gib};
  for (const uintmax_t size : refused) {
    SCOPED_TRACE(size);
    write_file("big.sid", psid_image());
    std::filesystem::resize_file(root() / "big.sid", size);
    run({"big.sid", "2"});
    expect_refusal(" Oops, there was a disk error! File \"big.sid\" may not exist!");
    EXPECT_EQ(head_of("big.sid"), psid_image());
    EXPECT_EQ(std::filesystem::file_size(root() / "big.sid"), size);
  }
  write_file("big.sid", psid_image());
  std::filesystem::resize_file(root() / "big.sid", 2 * gib - 1);
  run({"big.sid", "2"});
  EXPECT_EQ(report_value(" SID file size: "), "2147483647 bytes");
  EXPECT_EQ(report_value(" Music data size: "), "2147483521 bytes");
  EXPECT_EQ(head_of("big.sid")[17], 2);
  EXPECT_EQ(std::filesystem::file_size(root() / "big.sid"), 2 * gib - 1);
}

struct RealFile {
  const char* name;
  const char* version;  // empty: not a PSID file
  const char* speed;
  const char* tunes;
  const char* default_tune;
};

TEST_F(PsidReportRun, RealFilesReportTheirHeaders) {
  const std::filesystem::path sids = VELKO_SIDS_DIR;
  if (!std::filesystem::is_directory(sids)) GTEST_SKIP() << "no " << sids;
  const RealFile files[] = {
      {"basicram-v1.sid", "1 (older)", nullptr, "1", "1"},
      {"Monty_on_the_Run.sid", "2 (newer)", nullptr, "3", "1"},
      {"Robocop_3.sid", "2 (newer)", nullptr, "17", "1"},
      {"Masters_of_Time.sid", "2 (newer)", nullptr, "1", "0"},
      {"Qix.sid", "2 (newer)", nullptr, "11", "11"},
      {"X-Out.sid", "2 (newer)", nullptr, "43", "1"},
      {"Magicians_Ball.sid", "2 (newer)", "000007FFh", "11", "1"},
      {"test.sid", "2 (newer)", nullptr, "3", "2"},
      {"Bojojoing.sid", "2 (newer)", "00000003h", "2", "2"},
      {"D1_+_81_wave_test.sid", "2 (newer)", "FFFFFFFFh", "1", "1"},
      {"4_Ever_Young_2SID.sid", "3 (should be 1 or 2!)", "00000007h", "3", "1"},
      {"Fratres_Arvo_Paert_2SID.sid", "3 (should be 1 or 2!)", nullptr, "2", "1"},
      {"Hope_3SID.sid", "4 (should be 1 or 2!)", nullptr, "1", "1"},
      {"Randomly_generated_music_BASIC.sid", "", nullptr, nullptr, nullptr},
      {"darwin.sid", "", nullptr, nullptr, nullptr},
      {"monty.sid", "", nullptr, nullptr, nullptr},
  };
  for (const RealFile& file : files) {
    SCOPED_TRACE(file.name);
    // A copy, as the open sets the file's attributes.
    std::filesystem::copy_file(sids / file.name, root() / file.name);
    std::filesystem::permissions(root() / file.name, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    const Bytes original = read_file(file.name);
    run({file.name}, "\r");
    if (*file.version == '\0') {
      EXPECT_EQ(rows(row_of(" Now hold on!"), 2), std::string(" Now hold on! File \"") + file.name +
                             "\" doesn't seem to be a PSID file!");
      continue;
    }
    EXPECT_EQ(report_value(" SID header version: "), file.version);
    if (file.speed) {
      EXPECT_EQ(report_value(" Speed: "), file.speed);
    }
    EXPECT_EQ(report_value(" SID file size: "), std::to_string(original.size()) + " bytes");
    EXPECT_EQ(report_value(" Number of tunes: "), file.tunes);
    EXPECT_EQ(report_value(" Current default tune: "), file.default_tune);
    EXPECT_EQ(read_file(file.name), original);
  }
}

}  // namespace
}  // namespace psid_report_run_test
}  // namespace app
