// The report's lines made from a header and a size, without a machine: the whole report in
// order, then a table of the value rules.
#include "inspector/report_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace inspector {
namespace report_lines_test {
namespace {

using Bytes = std::vector<uint8_t>;

// A text field of `size` bytes holding the text, then bytes 0.
Bytes text(std::string_view s, size_t size) {
  // The field starts as zeros, so shorter text is padded with 0 and longer text is cut by the min
  // below: 32 letters in a field of 30 lose the last two, and no ending 0 is left.
  Bytes field(size, 0);
  std::copy_n(s.begin(), std::min(s.size(), size), field.begin());
  return field;
}

// Puts the bytes into the field, which they fill exactly.
void set(PsidHeader& header, Field field, const Bytes& bytes) {
  // The sizes are compared before the copy, since extra bytes would be written past the field's
  // end and too few would leave old bytes in its tail. ASSERT_EQ leaves this function only; the
  // calling test runs on, marked as failed.
  ASSERT_EQ(bytes.size(), header.field(field).size());
  std::copy(bytes.begin(), bytes.end(), header.field(field).begin());
}

// The header of a version 2 file of five tunes, as a file of 128 bytes holds it.
PsidHeader version_2() {
  // Addresses are stored high byte first, so 0x10, 0x03 is 1003. The data offset 0x7C is 124, and
  // the expected music size takes off two bytes more: a file of 128 bytes gives 128 - 126 = 2.
  PsidHeader header;
  set(header, Field::header_version, {2});
  set(header, Field::data_offset, {0x7C});
  set(header, Field::load_address, {0x00, 0x00});
  set(header, Field::init_address, {0x10, 0x00});
  set(header, Field::play_address, {0x10, 0x03});
  set(header, Field::number_of_tunes, {5});
  set(header, Field::default_tune, {1});
  set(header, Field::speed, {0x00, 0x00, 0x00, 0x00});
  set(header, Field::music_title, text("Test title", 30));
  set(header, Field::music_author, text("Test author", 30));
  set(header, Field::copyright_comments, text("2026 Test owner", 32));
  return header;
}

// Only the version and the data offset differ from version_2. 0x76 is 118, and the expected music
// sizes take off just that: 4214 bytes give 4096, and 118 bytes give 0.
PsidHeader version_1() {
  PsidHeader header = version_2();
  set(header, Field::header_version, {1});
  set(header, Field::data_offset, {0x76});
  return header;
}

// The header comes by value, so a change reaches this copy alone and no case can affect the base
// header of another.
template <typename Change>
PsidHeader changed(PsidHeader header, Change change) {
  change(header);
  return header;
}

// The text must be no longer than the width, because the subtraction is unsigned and would wrap
// round to a huge count. For "A  B" and a width of 30 it adds 26 blanks.
std::string padded(std::string_view s, size_t width) { return std::string(s) + std::string(width - s.size(), ' '); }

// 0x0A shows that a leading zero is kept, and 0xF0 that the high digit comes first.
TEST(HexByte, GivesTwoUpperCaseDigits) {
  EXPECT_EQ(HexByte(0x00), "00");
  EXPECT_EQ(HexByte(0x0A), "0A");
  EXPECT_EQ(HexByte(0x7C), "7C");
  EXPECT_EQ(HexByte(0xF0), "F0");
  EXPECT_EQ(HexByte(0xFF), "FF");
}

// The text fields keep their padding as blanks, so every value has its field's width.
TEST(ReportLines, GivesTheFourteenLabelledLinesInOrder) {
  const std::vector<std::pair<std::string_view, std::string>> expected = {
      {" SID file name: ", "tune.sid"},
      {" SID header version: ", "2 (newer)"},
      {" Data offset: ", "7C (should be 7C for header version 2)"},
      {" Speed: ", "00000000h"},
      {" SID file size: ", "128 bytes"},
      {" Music data size: ", "2 bytes"},
      {" Load address: ", "0000 (or 1000)"},
      {" Init address: ", "1000"},
      {" Play address: ", "1003"},
      {" Music title: ", padded("Test title", 30)},
      {" Music author(s): ", padded("Test author", 30)},
      {" Copyright/comments: ", padded("2026 Test owner", 32)},
      {" Number of tunes: ", "5"},
      {" Current default tune: ", "1"},
  };
  // ReportLine has no comparison of its own, so its members are copied into pairs, which have one.
  // Comparing whole lists also catches a missing, extra or moved line.
  std::vector<std::pair<std::string_view, std::string>> lines;
  for (const ReportLine& line : report_lines({"tune.sid", version_2(), 128})) lines.push_back({line.label, line.value});
  EXPECT_EQ(lines, expected);
}

// A case lists only the labels it checks. The source keeps the file name as a view, here of string
// literals that last for the whole run.
struct ValueCase {
  const char* what;
  ReportSource source;
  std::vector<std::pair<std::string_view, std::string>> lines;  // label, value
};

std::string value_of(const std::vector<ReportLine>& lines, std::string_view label) {
  for (const ReportLine& line : lines) {
    if (line.label == label) return line.value;
  }
  // ADD_FAILURE marks the test as failed without returning, because this function must still give
  // a string to its caller.
  ADD_FAILURE() << "no line " << label;
  return {};
}

// The sizes pin down one rule: version 1 takes 118 bytes off the file size, every other version in
// the table 126. The data offset plays no part: version 255 keeps 0x76 yet gives 128 - 126 = 2.
// The result is signed and not held at 0, so a file of 4 bytes gives -122.
TEST(ReportLines, ValuesFollowTheirRules) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  const ValueCase cases[] = {
      {"version 1 of 4214 bytes", {"tune.sid", version_1(), 4214},
       {{" SID header version: ", "1 (older)"},
        {" Data offset: ", "76 (should be 76 for header version 1)"},
        {" SID file size: ", "4214 bytes"},
        {" Music data size: ", "4096 bytes"}}},
      {"version 2 of 4222 bytes", {"tune.sid", version_2(), 4222},
       {{" SID file size: ", "4222 bytes"}, {" Music data size: ", "4096 bytes"}}},
      {"version 0", {"tune.sid", changed(version_2(), [](PsidHeader& h) { set(h, Field::header_version, {0}); }), 128},
       {{" SID header version: ", "0 (should be 1 or 2!)"},
        {" Data offset: ", "7C (header version number seems incorrect)"},
        {" Music data size: ", "2 bytes"}}},
      {"version 3", {"tune.sid", changed(version_2(), [](PsidHeader& h) { set(h, Field::header_version, {3}); }), 128},
       {{" SID header version: ", "3 (should be 1 or 2!)"},
        {" Data offset: ", "7C (header version number seems incorrect)"},
        {" Music data size: ", "2 bytes"}}},
      {"version 255", {"tune.sid", changed(version_1(), [](PsidHeader& h) { set(h, Field::header_version, {255}); }), 128},
       {{" SID header version: ", "255 (should be 1 or 2!)"},
        {" Data offset: ", "76 (header version number seems incorrect)"},
        {" Music data size: ", "2 bytes"}}},
      {"the data offset comment depends on the version alone",
       {"tune.sid", changed(version_2(), [](PsidHeader& h) { set(h, Field::data_offset, {0x20}); }), 128},
       {{" Data offset: ", "20 (should be 7C for header version 2)"}}},
      {"addresses and speed in the order of their bytes",
       {"tune.sid", changed(version_2(), [](PsidHeader& h) {
          set(h, Field::load_address, {0x12, 0x34});
          set(h, Field::init_address, {0x56, 0x78});
          set(h, Field::play_address, {0x9A, 0xBC});
          set(h, Field::speed, {0xFE, 0xDC, 0xBA, 0x98});
        }), 128},
       {{" Load address: ", "1234 (or 5678)"},
        {" Init address: ", "5678"},
        {" Play address: ", "9ABC"},
        {" Speed: ", "FEDCBA98h"}}},
      {"speed", {"tune.sid", changed(version_2(), [](PsidHeader& h) { set(h, Field::speed, {0x00, 0x00, 0x00, 0x01}); }), 128},
       {{" Speed: ", "00000001h"}}},
      {"no tunes, the last default tune",
       {"tune.sid", changed(version_2(), [](PsidHeader& h) {
          set(h, Field::number_of_tunes, {0});
          set(h, Field::default_tune, {255});
        }), 128},
       {{" Number of tunes: ", "0"}, {" Current default tune: ", "255"}}},
      {"version 1 without data", {"tune.sid", version_1(), 118},
       {{" SID file size: ", "118 bytes"}, {" Music data size: ", "0 bytes"}}},
      {"version 2 smaller than its header", {"tune.sid", version_2(), 120},
       {{" Music data size: ", "-6 bytes"}}},
      {"the largest size", {"tune.sid", version_2(), 2147483647},
       {{" SID file size: ", "2147483647 bytes"}, {" Music data size: ", "2147483521 bytes"}}},
      {"padding shows as blanks",
       {"tune.sid", changed(version_2(), [](PsidHeader& h) {
          // Built by hand, since a literal passed to the text helper would end at its first 0. The
          // bytes are A, 0, 0xFF, B and 26 more of 0xFF; both 0 and 0xFF become blanks, while 0xFE
          // in the next case stays.
          Bytes title(30, 0xFF);
          title[0] = 'A';
          title[1] = 0x00;
          title[3] = 'B';
          set(h, Field::music_title, title);
        }), 128},
       {{" Music title: ", padded("A  B", 30)}}},
      // The console acts on bell, backspace, line feed and return; the report passes them on.
      {"every other byte as it is",
       {"tune.sid", changed(version_2(), [](PsidHeader& h) {
          set(h, Field::music_author, text("\x07\x08\x0A\x0D\x01\x7F\x80\xFE", 30));
        }), 128},
       {{" Music author(s): ", padded("\x07\x08\x0A\x0D\x01\x7F\x80\xFE", 30)}}},
      {"full text fields",
       {"tune.sid", changed(version_2(), [&letters](PsidHeader& h) {
          set(h, Field::music_title, text(letters, 30));
          set(h, Field::music_author, text(letters, 30));
          set(h, Field::copyright_comments, text(letters, 32));
        }), 128},
       {{" Music title: ", letters.substr(0, 30)},
        {" Music author(s): ", letters.substr(0, 30)},
        {" Copyright/comments: ", letters}}},
      {"the name as given", {"C:\\SIDs\\My Tune.sid", version_2(), 128},
       {{" SID file name: ", "C:\\SIDs\\My Tune.sid"}}},
      {"a header of zeros", {"tune.sid", PsidHeader{}, 4},
       {{" SID header version: ", "0 (should be 1 or 2!)"},
        {" Data offset: ", "00 (header version number seems incorrect)"},
        {" Load address: ", "0000 (or 0000)"},
        {" Music data size: ", "-122 bytes"},
        {" Copyright/comments: ", padded("", 32)},
        {" Number of tunes: ", "0"}}},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ReportLine> lines = report_lines(c.source);
    // EXPECT_EQ goes on after a mismatch, so one run reports every wrong value, each with its case
    // from the trace and its label.
    for (const auto& [label, value] : c.lines) EXPECT_EQ(value_of(lines, label), value) << label;
  }
}

}  // namespace
}  // namespace report_lines_test
}  // namespace inspector
