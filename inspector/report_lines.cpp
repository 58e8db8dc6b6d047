// The fourteen labelled lines of the header report and the rule of each value.
#include "inspector/report_lines.h"

namespace inspector {
namespace {

// Where the music data begins for a version-1 header and, by the report's rule, for every
// other version: 126, although a version-2 header takes 124 bytes.
constexpr int32_t version_1_header_size = static_cast<int32_t>(header_end(1));
constexpr int32_t later_header_size = 126;

std::string hex_bytes(std::span<const uint8_t> bytes) {
  std::string text;
  for (uint8_t byte : bytes) text += HexByte(byte);
  return text;
}

// Every byte is one character; 0 and 255, the usual padding, show as blanks.
std::string text_field(std::span<const uint8_t> bytes) {
  std::string text;
  for (uint8_t byte : bytes) text += (byte == 0 || byte == 255) ? ' ' : static_cast<char>(byte);
  return text;
}

std::string_view version_comment(uint16_t version) {
  if (version == 1) return " (older)";
  if (version == 2) return " (newer)";
  return " (should be 1 or 2!)";
}

std::string_view data_offset_comment(uint16_t version) {
  if (version == 1) return " (should be 76 for header version 1)";
  if (version == 2) return " (should be 7C for header version 2)";
  return " (header version number seems incorrect)";
}

std::string bytes_count(int64_t count) { return std::to_string(count) + " bytes"; }

int32_t header_size(uint16_t version) { return version == 1 ? version_1_header_size : later_header_size; }

uint16_t version_of(const ReportSource& s) { return s.header.number(Field::header_version); }

constexpr ReportRow rows[] = {
    {" SID file name: ", [](const ReportSource& s) { return std::string(s.sid_filename); }},
    {" SID header version: ",
     [](const ReportSource& s) {
       return std::to_string(version_of(s)) + std::string(version_comment(version_of(s)));
     }},
    {" Data offset: ",
     [](const ReportSource& s) {
       return hex_bytes(s.header.field(Field::data_offset)) + std::string(data_offset_comment(version_of(s)));
     }},
    {" Speed: ", [](const ReportSource& s) { return hex_bytes(s.header.field(Field::speed)) + "h"; }},
    {" SID file size: ", [](const ReportSource& s) { return bytes_count(s.file_size); }},
    // Not limited at zero: a file smaller than its header gives a negative size.
    {" Music data size: ",
     [](const ReportSource& s) { return bytes_count(int64_t{s.file_size} - header_size(version_of(s))); }},
    // The parentheses repeat the init address; that is the report's rule, not a slip.
    {" Load address: ",
     [](const ReportSource& s) {
       return hex_bytes(s.header.field(Field::load_address)) + " (or " +
              hex_bytes(s.header.field(Field::init_address)) + ")";
     }},
    {" Init address: ", [](const ReportSource& s) { return hex_bytes(s.header.field(Field::init_address)); }},
    {" Play address: ", [](const ReportSource& s) { return hex_bytes(s.header.field(Field::play_address)); }},
    {" Music title: ", [](const ReportSource& s) { return text_field(s.header.field(Field::music_title)); }},
    {" Music author(s): ", [](const ReportSource& s) { return text_field(s.header.field(Field::music_author)); }},
    {" Copyright/comments: ",
     [](const ReportSource& s) { return text_field(s.header.field(Field::copyright_comments)); }},
    {" Number of tunes: ",
     [](const ReportSource& s) { return std::to_string(s.header.number(Field::number_of_tunes)); }},
    {" Current default tune: ",
     [](const ReportSource& s) { return std::to_string(s.header.number(Field::default_tune)); }},
};

}  // namespace

std::string HexByte(uint8_t value) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  return {digits[value >> 4], digits[value & 0x0F]};
}

std::span<const ReportRow> report_rows() { return rows; }

std::vector<ReportLine> report_lines(const ReportSource& source) {
  std::vector<ReportLine> lines;
  for (const ReportRow& row : rows) lines.push_back({row.label, row.value(source)});
  return lines;
}

}  // namespace inspector
